#pragma once

#include "engine/ui/rect_transform.h"
#include "foundation/prelude.h"

namespace Ostwick::UI {

/// Flies its element to another one, taking on that one's size, and then removes itself.
class MovementToComponent final : public Scriptlet {
public:
    enum class MovementType { ByTime, BySpeed };

    MovementType movementType = MovementType::ByTime;
    /// World units per second.
    float movementSpeed = 0;
    float movementForSeconds = 0;
    Ref<RectTransform> target;
    Ref<RectTransform> rt;
    /// The parent for the flight; absent takes the target's.
    Ref<RectTransform> setParent;
    /// Nothing reads it.
    bool isStarted = false;
    float elapsedTime = 0;
    /// The local scale on arrival.
    Vector3 localScaleMoveAtScale = Vector3::One;
    bool isFinish = false;
    Vector3 targetPosition;
    /// Where the flight began, in the world.
    Vector3 position;
    Vector3 startSizeDelta;
    Vector3 targetSizeDelta;
    Vector3 startLocalScale;
    float movementProgress = 0;
    /// From the beginning to the target, in the plane.
    float distance = 0;

    /// Starts from where the element is, without a visible jump. `callback` runs on arrival.
    void Run(Callback<> callback);

private:
    static const Registration registered;

    void Awake() override { rt = RectTransform::Of(*this); }
    void FixedUpdate() override;

    // Each gives the next point, and sets the progress and `isFinish`.
    Vector2 AdvanceByTime();
    Vector2 AdvanceBySpeed();

    bool _isRunning = false;
    Callback<> _callback;
};

} // namespace Ostwick::UI
