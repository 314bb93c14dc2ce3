#pragma once

#include "engine/ui/canvas.h"
#include "foundation/prelude.h"

namespace Ostwick::UI {

/// Anchors a panel to the screen's safe area. Its parent is taken to cover the whole canvas.
class RectTransformSafeArea final : public Scriptlet {
public:
    static Callback<>& OnResolutionOrOrientationChanged();

    static void StaticInitialize();
    static void OrientationChanged();
    static void SafeAreaChanged();
    static void ResolutionChanged();

    /// Does nothing before it has started.
    void ApplySafeArea();

private:
    static const Registration registered;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Ref<Canvas> _canvas;
    Ref<RectTransform> _rectTransform;
    /// The one that is fitted.
    Ref<RectTransform> _safeAreaTransform;
};

} // namespace Ostwick::UI
