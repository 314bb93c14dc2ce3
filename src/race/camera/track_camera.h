#pragma once

#include "foundation/prelude.h"

// Camera movers that do without the camera rig.
namespace Karvo::Track {

/// Tracks its target's X and Y from the depth of the last reset. It disables itself when either transform is missing.
class RaceCameraNormalFollower final : public Scriptlet {
public:
    void ResetState() const;

    Ref<Transform> cameraTransform;
    Ref<Transform> targetTransform;
    float distance = 8;
    Vector3 direction = {0, 0.28734788f, -0.95782626f};
    Vector3 cameraAngles = {10, 15, 0};

private:
    void Update() override;
};

class TrackCamera final : public Scriptlet {
public:
    // Zero for an object without a body.
    static Vector3 GetRigidbodyVelocity(const Ref<GameObject>& object);
    static Vector3 GetRigidbodyPosition(const Ref<GameObject>& object);

    void StartFollowNormal();
    /// For the caller to start. It ends when the camera or the ragdoll is gone.
    Routine C_CameraFollowRagdoll(Ref<Transform> ragdoll);

    Ref<Transform> cameraTransform;
    Ref<Transform> target;

private:
    static const Registration registered;

    Ref<RaceCameraNormalFollower> _noramlFollower;
};

} // namespace Karvo::Track
