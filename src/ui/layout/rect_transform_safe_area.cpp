#include "ui/layout/rect_transform_safe_area.h"

#include "engine/input/screen.h"

namespace Ostwick::UI {
namespace {

struct ScreenWatch {
    /// In order of starting. The first watches the screen for all.
    std::vector<Ref<RectTransformSafeArea>> helpers;
    bool screenChangeVarsInitialized = false;
    ScreenOrientation lastOrientation = ScreenOrientation::Landscape;
    Vector2 lastResolution;
    Rect lastSafeArea;
};

PerBoot<ScreenWatch> watch;
PerBoot<Callback<>> onScreenChanged;

const StartupHook initialize(StartupPhase::BeforeSplashScreen, &RectTransformSafeArea::StaticInitialize);

} // namespace

const Registration RectTransformSafeArea::registered =
    Class<RectTransformSafeArea>("Ostwick.UI.RectTransformSafeArea")
        .State("canvas", &RectTransformSafeArea::_canvas)
        .State("rectTransform", &RectTransformSafeArea::_rectTransform)
        .State("safeAreaTransform", &RectTransformSafeArea::_safeAreaTransform)
        .Property("OnResolutionOrOrientationChanged", &RectTransformSafeArea::OnResolutionOrOrientationChanged)
        .Method("ApplySafeArea", &RectTransformSafeArea::ApplySafeArea)
        .Method("OrientationChanged", &RectTransformSafeArea::OrientationChanged)
        .Method("SafeAreaChanged", &RectTransformSafeArea::SafeAreaChanged)
        .Method("ResolutionChanged", &RectTransformSafeArea::ResolutionChanged);

Callback<>& RectTransformSafeArea::OnResolutionOrOrientationChanged() {
    return *onScreenChanged;
}

void RectTransformSafeArea::StaticInitialize() {
    *watch = {};
}

void RectTransformSafeArea::OrientationChanged() {
    watch->lastOrientation = Screen::Orientation();
    ResolutionChanged();
}

void RectTransformSafeArea::SafeAreaChanged() {
    watch->lastSafeArea = Screen::SafeArea();
    for (const Ref<RectTransformSafeArea>& helper : watch->helpers)
        helper->ApplySafeArea();
}

void RectTransformSafeArea::ResolutionChanged() {
    watch->lastResolution = Screen::Size();
    OnResolutionOrOrientationChanged()();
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
    if (std::ranges::find(watch->helpers, Ref(this)) == watch->helpers.end())
        watch->helpers.emplace_back(this);
    _canvas = GetComponentInParent<Canvas>();
    _rectTransform = GetTransform().As<RectTransform>();
    _safeAreaTransform = GetTransform().As<RectTransform>();
    if (!std::exchange(watch->screenChangeVarsInitialized, true)) {
        watch->lastOrientation = Screen::Orientation();
        watch->lastResolution = Screen::Size();
        watch->lastSafeArea = Screen::SafeArea();
    }
    ApplySafeArea();
}

void RectTransformSafeArea::Update() {
    if (watch->helpers.empty() || watch->helpers.front() != this)
        return;
    if (Screen::IsMobile() && Screen::Orientation() != watch->lastOrientation)
        OrientationChanged();
    if (Screen::SafeArea() != watch->lastSafeArea)
        SafeAreaChanged();
    if (Screen::Size() != watch->lastResolution)
        ResolutionChanged();
}

void RectTransformSafeArea::OnDestroy() {
    std::erase(watch->helpers, Ref(this));
}

} // namespace Ostwick::UI
