#pragma once

#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "foundation/prelude.h"

namespace Ostwick::UI {

/// Anchors a panel to the screen's safe area. Its parent is taken to cover the whole canvas.
class RectTransformSafeArea final : public Scriptlet {
public:
    /// Raised when the screen turns or changes its size.
    static PerBoot<Callback<>> OnResolutionOrOrientationChanged;

    static void StaticInitialize();
    static void OrientationChanged();
    static void SafeAreaChanged();
    static void ResolutionChanged();

    /// Does nothing before it has started.
    void ApplySafeArea();

private:
    static const Registration registered;

    /// In order of starting. The first watches the screen for all.
    static PerBoot<std::vector<Ref<RectTransformSafeArea>>> helpers;
    static PerBoot<bool> screenChangeVarsInitialized;
    static PerBoot<ScreenOrientation> lastOrientation;
    static PerBoot<Vector2> lastResolution;
    static PerBoot<Rect> lastSafeArea;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Ref<Canvas> _canvas;
    Ref<RectTransform> _rectTransform;
    /// The one that is fitted.
    Ref<RectTransform> _safeAreaTransform;
};

} // namespace Ostwick::UI
