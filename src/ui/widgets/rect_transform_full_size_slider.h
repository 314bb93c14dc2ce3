#pragma once

#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_events.h"
#include "foundation/prelude.h"

namespace Ostwick::UI {

/// A carousel of pages of one width, which is dragged, coasts, and snaps to the nearest page.
/// It listens to presses only to keep them from the objects above it.
class RectTransformFullSizeSlider final : public Scriptlet, public IPressListener, public IDragListener {
public:
    /// In pages: 0 is the first.
    float Progress() const { return _progress; }
    /// Jumps there in the next physics step.
    void SetProgress(float progress);

    void ChangePosition(float offset);
    void ChangePositionByProgress(float progress);
    void UpdateItemPositions();

    void OnDragStart(const PointerEvent& /*event*/) override { _isDragging = true; }
    void OnDrag(const PointerEvent& event) override;
    void OnDragEnd(const PointerEvent& /*event*/) override { _isDragging = false; }

private:
    /// The container's anchored x with the first page in the middle, how far left it can go from there, and for how
    /// many pages that is.
    struct Travel {
        float start = 0;
        float length = 0;
        float pages = 0;
    };

    static const Registration registered;

    void Awake() override;
    void OnDisable() override { _isDragging = false; }
    void FixedUpdate() override;

    Travel MeasureTravel() const;

    Ref<HorizontalLayoutGroup> _container;
    float _progress = 0;
    /// The speed of snapping, and the velocity below which it begins.
    float _autoMovementSpeed = 0;
    float _velocityMovementSpeed = 0;
    /// Velocity lost per second.
    float _autoFadingVelocity = 0;
    float _zPositionForOtherItems = 0;

    Ref<RectTransform> _rt;
    /// Absent when the parent is no rectangle.
    Ref<RectTransform> _parentRt;
    Ref<RectTransform> _containerTr;
    bool _isDragging = false;
    int _childCount = 0;
    /// Pixels per drag event.
    float _currentVelocity = 0;
    Callback<> _setProgressAction;
};

} // namespace Ostwick::UI
