#pragma once

#include "engine/camera/camera.h"
#include "engine/ui/visual.h"

namespace Zendra {

enum class CanvasMode {
    /// Covers the screen, over all that the cameras draw.
    Overlay,
    /// Fills the view of its camera, at the plane distance. Without a camera it is an overlay.
    Camera,
    /// Stands in the scene like any other object.
    World,
};

/// Draws the visuals below it, in the order of the hierarchy, and lets the pointer hit them. Mode, camera and plane
/// distance count only on a root canvas, which has no other above it. Unless it stands in the world, a root canvas
/// sets its own pose and size.
class Canvas final : public Component {
public:
    /// The enabled canvases that are roots, in order of enabling.
    static std::vector<Ref<Canvas>> EnabledRoots();

    CanvasMode renderMode = CanvasMode::Overlay;
    /// For a canvas in the world, the camera that the pointer looks through; absent takes the main one.
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    /// A higher one is drawn over a lower one. A nested canvas has its own only with `overrideSorting`.
    int sortingOrder = 0;
    bool overrideSorting = false;

    /// The outermost canvas on its object or above.
    Ref<Canvas> Root() const;
    /// The root's mode, a camera canvas without a camera being an overlay.
    CanvasMode EffectiveMode() const;
    /// The camera that the pointer looks through; absent for an overlay.
    Ref<Camera> ViewCamera() const;
    /// The part of the screen that it covers.
    Rect PixelRect() const;
    /// Screen pixels for each unit of the root's rectangle.
    float ScaleFactor() const;
    /// The ray through a screen position, in the space of its elements; none when no camera shows it there.
    std::optional<Ray> PointerRay(Vector2 screenPosition) const;

    /// Brings a root's pose and size up to date. The engine does so on enabling and in every frame.
    void Fit();

private:
    void OnEnable() override;
    void OnDisable() override;
};

enum class CanvasScaling { ConstantPixels, ScaleWithScreen };

/// Chooses the scale factor of the root canvas on its object.
class CanvasScaler final : public Component {
public:
    CanvasScaling mode = CanvasScaling::ScaleWithScreen;
    /// For `ConstantPixels`.
    float scaleFactor = 1;
    Vector2 referenceResolution = {1280, 720};
    /// 0 keeps the canvas as wide as the reference, 1 as high; between them the two factors are blended.
    float matchHeight = 0.5f;

    float FactorFor(Vector2 pixelSize) const;
};

/// Where a screen position falls on the plane of an element of a canvas, in the element's space.
std::optional<Vector2> ScreenToLocal(const RectTransform& rect, Vector2 screenPosition);

} // namespace Zendra
