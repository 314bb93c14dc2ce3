#include "ui/layout/rect_transform_safe_area.h"

#include "engine/input/screen.h"

namespace Ostwick::UI {
namespace {

const StartupHook initialize(StartupPhase::BeforeSplashScreen, &RectTransformSafeArea::StaticInitialize);

Callback<>& ScreenChanged() {
    return *RectTransformSafeArea::OnResolutionOrOrientationChanged;
}

} // namespace

PerBoot<Callback<>> RectTransformSafeArea::OnResolutionOrOrientationChanged;
PerBoot<std::vector<Ref<RectTransformSafeArea>>> RectTransformSafeArea::helpers;
PerBoot<bool> RectTransformSafeArea::screenChangeVarsInitialized;
PerBoot<ScreenOrientation> RectTransformSafeArea::lastOrientation;
PerBoot<Vector2> RectTransformSafeArea::lastResolution;
PerBoot<Rect> RectTransformSafeArea::lastSafeArea;

const Registration RectTransformSafeArea::registered =
    Class<RectTransformSafeArea>("Ostwick.UI.RectTransformSafeArea")
        .State("canvas", &RectTransformSafeArea::_canvas)
        .State("rectTransform", &RectTransformSafeArea::_rectTransform)
        .State("safeAreaTransform", &RectTransformSafeArea::_safeAreaTransform)
        .Property("OnResolutionOrOrientationChanged", &ScreenChanged)
        .Method("StaticInitialize", &RectTransformSafeArea::StaticInitialize)
        .Method("ApplySafeArea", &RectTransformSafeArea::ApplySafeArea)
        .Method("OrientationChanged", &RectTransformSafeArea::OrientationChanged)
        .Method("SafeAreaChanged", &RectTransformSafeArea::SafeAreaChanged)
        .Method("ResolutionChanged", &RectTransformSafeArea::ResolutionChanged);

void RectTransformSafeArea::StaticInitialize() {
    helpers->clear();
    *screenChangeVarsInitialized = false;
    *lastOrientation = ScreenOrientation::Landscape;
    *lastResolution = Vector2::Zero;
    *lastSafeArea = Rect();
}

void RectTransformSafeArea::OrientationChanged() {
    *lastOrientation = Screen::Orientation();
    ResolutionChanged();
}

void RectTransformSafeArea::SafeAreaChanged() {
    *lastSafeArea = Screen::SafeArea();
    for (const Ref<RectTransformSafeArea>& helper : *helpers)
        helper->ApplySafeArea();
}

void RectTransformSafeArea::ResolutionChanged() {
    *lastResolution = Screen::Size();
    (*OnResolutionOrOrientationChanged)();
}

void RectTransformSafeArea::ApplySafeArea() {
    if (!_safeAreaTransform)
        return;
    const Vector2 pixels = _canvas->PixelRect().Size();
    const auto fraction = [&](Vector2 point) { return Vector2(point.x / pixels.x, point.y / pixels.y); };
    _safeAreaTransform->SetAnchorMin(fraction(Screen::SafeArea().Min()));
    _safeAreaTransform->SetAnchorMax(fraction(Screen::SafeArea().Max()));
}

void RectTransformSafeArea::Start() {
    if (std::ranges::find(*helpers, Ref(this)) == helpers->end())
        helpers->emplace_back(this);
    _canvas = GetComponentInParent<Canvas>();
    _rectTransform = GetTransform().As<RectTransform>();
    _safeAreaTransform = GetTransform().As<RectTransform>();
    if (!std::exchange(*screenChangeVarsInitialized, true)) {
        *lastOrientation = Screen::Orientation();
        *lastResolution = Screen::Size();
        *lastSafeArea = Screen::SafeArea();
    }
    ApplySafeArea();
}

void RectTransformSafeArea::Update() {
    if (helpers->empty() || helpers->front() != this)
        return;
    if (Screen::IsMobile() && Screen::Orientation() != *lastOrientation)
        OrientationChanged();
    if (Screen::SafeArea() != *lastSafeArea)
        SafeAreaChanged();
    if (Screen::Size() != *lastResolution)
        ResolutionChanged();
}

void RectTransformSafeArea::OnDestroy() {
    std::erase(*helpers, Ref(this));
}

} // namespace Ostwick::UI
