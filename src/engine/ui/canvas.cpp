/*
 * Places and sizes root canvases on the screen or in front of a camera, and turns screen positions
 * into rays towards their elements. Canvases stay in a shared list while enabled, and two frame
 * hooks call Fit on each, which acts only on roots that do not stand in the world. Root,
 * EffectiveMode, ViewCamera, PixelRect and ScaleFactor build on one another in that order, so a
 * nested canvas answers with its root's settings.
 */
#include "engine/ui/canvas.h"

#include "engine/core/hooks.h"
#include "engine/input/screen.h"

namespace Zendra {
namespace {

/// The pointer's ray starts this far in front of an overlay, so that it also meets elements which stand out from it.
constexpr float overlayDepth = 10'000;
constexpr float minScaleFactor = 0.01f;

PerBoot<std::vector<Ref<Canvas>>> enabledCanvases;

void FitAll() {
    // Walks the list itself and not a copy, so nothing that Fit calls may enable or disable a
    // canvas.
    for (const Ref<Canvas>& canvas : *enabledCanvases)
        canvas->Fit();
}

// Early, for the pointer and the frame calls after a change of the screen; and again when the cameras have moved.
const FrameHook fitToScreen(FramePhase::Input, &FitAll, -1);
const FrameHook fitToCameras(FramePhase::Draw, &FitAll, -1000);

const Registration registered[] = {
    Enum<CanvasMode>("Zendra.CanvasMode",
                     {{"Overlay", CanvasMode::Overlay}, {"Camera", CanvasMode::Camera}, {"World", CanvasMode::World}}),
    Enum<CanvasScaling>("Zendra.CanvasScaling", {{"ConstantPixels", CanvasScaling::ConstantPixels},
                                                 {"ScaleWithScreen", CanvasScaling::ScaleWithScreen}}),
    Class<Canvas>("Zendra.Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Property("pixelRect", &Canvas::PixelRect)
        .Property("scaleFactor", &Canvas::ScaleFactor),
    Class<CanvasScaler>("Zendra.CanvasScaler")
        .Field("mode", &CanvasScaler::mode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchHeight", &CanvasScaler::matchHeight),
};

} // namespace

std::vector<Ref<Canvas>> Canvas::EnabledRoots() {
    std::vector<Ref<Canvas>> roots = *enabledCanvases;
    // Root does not ask whether a canvas is enabled, so one below a disabled canvas is no root
    // either.
    std::erase_if(roots, [](const Ref<Canvas>& canvas) { return canvas->Root() != canvas; });
    return roots;
}

Ref<Canvas> Canvas::Root() const {
    // Asked for many times a frame, so it walks up without gathering every canvas above.
    Ref<Canvas> root;
    for (Ref<Transform> at = GetTransform(); at; at = at->Parent()) {
        if (Ref<Canvas> canvas = at->GetGameObject()->GetComponent<Canvas>())
            root = std::move(canvas);
    }
    return root;
}

CanvasMode Canvas::EffectiveMode() const {
    const Ref<Canvas> root = Root();
    return root->renderMode == CanvasMode::Camera && !root->worldCamera ? CanvasMode::Overlay : root->renderMode;
}

Ref<Camera> Canvas::ViewCamera() const {
    if (EffectiveMode() == CanvasMode::Overlay)
        return nullptr;
    // In camera mode the root has its own camera, or EffectiveMode would say overlay. The main one
    // therefore stands in only for a canvas in the world, and PixelRect relies on that.
    const Ref<Camera> own = Root()->worldCamera;
    return own ? own : Camera::Main();
}

Rect Canvas::PixelRect() const {
    return EffectiveMode() == CanvasMode::Camera ? ViewCamera()->PixelRect() : Rect(Vector2::Zero, Screen::Size());
}

float Canvas::ScaleFactor() const {
    const auto scaler = Root()->GetComponent<CanvasScaler>();
    const bool scales = scaler && scaler->Enabled() && EffectiveMode() != CanvasMode::World;
    return scales ? scaler->FactorFor(PixelRect().Size()) : 1;
}

std::optional<Ray> Canvas::PointerRay(Vector2 screenPosition) const {
    // Fit lays an overlay out in screen pixels, so the screen position serves directly as the
    // ray's x and y.
    if (EffectiveMode() == CanvasMode::Overlay)
        return Ray(Vector3(screenPosition, -overlayDepth), Vector3::Forward);
    const Ref<Camera> camera = ViewCamera();
    if (!camera || !camera->IsActiveAndEnabled() || camera->targetTexture)
        return std::nullopt;
    return camera->ScreenPointToRay(screenPosition);
}

void Canvas::Fit() {
    const auto rect = GetTransform().As<RectTransform>();
    if (!rect || Root() != this || renderMode == CanvasMode::World)
        return;
    const Rect pixels = PixelRect();
    const float factor = ScaleFactor();
    rect->SetPivot({0.5f, 0.5f});
    // For 1920 x 1080 pixels and a factor of 1.5 the rectangle becomes 1280 x 720, and the scale
    // set below makes it cover all the pixels again.
    rect->Resize(pixels.Size() / factor);

    float scale = factor;
    if (const Ref<Camera> camera = ViewCamera()) {
        const Transform& eye = *camera->GetTransform();
        rect->SetPositionAndRotation(eye.Position() + eye.Forward() * planeDistance, eye.Rotation());
        // Converts pixels to world units at the plane: a view 10 high over 1080 pixels gives 1.5 *
        // 10 / 1080, at which 720 units span 10. An empty view counts as one pixel high.
        scale *= camera->ViewHeightAt(planeDistance) / std::max(pixels.height, 1.0f);
    } else {
        rect->SetPositionAndRotation(Vector3(pixels.Center()), Quaternion::Identity);
    }
    // The parent's scale will be applied on top, so it is divided out, unless it is zero.
    const float inherited = rect->Parent() ? rect->Parent()->WorldScale().y : 1;
    rect->SetLocalScale(Vector3::One * (inherited != 0 ? scale / inherited : scale));
}

void Canvas::OnEnable() {
    enabledCanvases->emplace_back(this);
    Fit();
}

void Canvas::OnDisable() {
    std::erase(*enabledCanvases, Ref(this));
}

float CanvasScaler::FactorFor(Vector2 pixelSize) const {
    float factor = scaleFactor;
    if (mode == CanvasScaling::ScaleWithScreen) {
        const float match = Math::Clamp01(matchHeight);
        // Blends the two ratios as powers: 1920 x 720 against 1280 x 720 at a match of 0.5 gives
        // the square root of 1.5, about 1.22.
        factor = std::pow(pixelSize.x / referenceResolution.x, 1 - match) *
                 std::pow(pixelSize.y / referenceResolution.y, match);
    }
    // A reference size of zero can give infinity or NaN, which becomes 1. The lower bound keeps
    // Fit from dividing by zero when the pixel size is empty.
    return std::isfinite(factor) ? std::max(factor, minScaleFactor) : 1;
}

std::optional<Vector2> ScreenToLocal(const RectTransform& rect, Vector2 screenPosition) {
    const auto canvas = rect.GetComponentInParent<Canvas>(true);
    const auto ray = canvas ? canvas->PointerRay(screenPosition) : std::nullopt;
    return ray ? RayToLocal(rect, *ray) : std::nullopt;
}

} // namespace Zendra
