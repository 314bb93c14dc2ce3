/*
 * Checks the stages that place and aim a race camera, called directly and without a camera brain.
 * The shared fixture gives one virtual camera a single target to follow and look at; the tests
 * turn or move that target and compare the result with positions worked out by hand. The plain
 * follower and the reads of a rigidbody use objects of their own.
 */
#include "engine/physics/rigidbody.h"
#include "race/camera/camera_stages.h"
#include "race/camera/track_camera.h"
#include "support/engine_test.h"

namespace Karvo::Track {
namespace {

class CameraStages : public Zendra::Testing::EngineTest {
protected:
    CameraStages() { shot->follow = shot->lookAt = target; }

    Ref<Transform> target = GameObject::Create()->GetTransform();
    Ref<VirtualCamera> shot = GameObject::Create()->AddComponent<VirtualCamera>();
};

// The offset (0, 0, -10) takes the target's heading but not its pitch, even past the vertical. At
// a pitch of 170 the target's forward axis points to about z = -0.98, and the camera must still be
// at z = -10. A heading taken from that axis alone would put it in front of the bike.
TEST_F(CameraStages, TheTransposerTurnsWithABikeButDoesNotFlipWithIt) {
    const auto transposer = shot->GetGameObject()->AddComponent<TrackVistacamTransposer>();
    const std::pair<Vector3, Vector3> cases[] = {
        {{-80, 0, 0}, {0, 0, -10}}, {{170, 0, 0}, {0, 0, -10}}, {{0, 90, 0}, {-10, 0, 0}}, {{130, 90, 0}, {-10, 0, 0}}};
    for (const auto& [angles, expected] : cases) {
        target->SetEulerAngles(angles);
        EXPECT_LT(Vector3::Distance(transposer->GetTargetCameraPosition(Vector3::Up), expected), 1e-4f);
    }

    // The other bindings: the orientation on assignment is never captured, so it stays the identity.
    const std::tuple<BindingMode, Vector3, Vector3> others[] = {
        {BindingMode::LockToTargetOnAssign, {0, 90, 0}, {0, 0, -10}},
        {BindingMode::LockToTargetOnAssign, {-80, 0, 0}, {0, 0, -10}},
        {BindingMode::WorldSpace, {0, 90, 0}, {0, 0, -10}},
        {BindingMode::LockToTarget, {0, 90, 0}, {-10, 0, 0}},
    };
    for (const auto& [mode, angles, expected] : others) {
        transposer->bindingMode = mode;
        target->SetEulerAngles(angles);
        EXPECT_LT(Vector3::Distance(transposer->GetTargetCameraPosition(Vector3::Up), expected), 1e-4f)
            << static_cast<int>(mode) << " " << testing::PrintToString(angles);
    }
}

TEST_F(CameraStages, TheComposersOffsetTurnsWithTheCameraAndLooksAhead) {
    const auto composer = shot->GetGameObject()->AddComponent<VistacamRelativeComposer>();
    composer->trackedObjectOffset = Vector3::Forward;
    shot->GetTransform()->SetEulerAngles({0, 90, 0});
    // The target is turned differently from the camera to tell the two apart: the camera's 90
    // degrees carry forward to (1, 0, 0), the target's 180 would carry it to (0, 0, -1).
    target->SetEulerAngles({0, 180, 0});
    const Vector3 point = composer->GetLookAtPointAndSetTrackedPoint(Vector3::Zero, Vector3::Up, -1);
    EXPECT_TRUE(Vector3::Approximately(point, Vector3::Right));
    EXPECT_EQ(composer->TrackedPoint(), point);

    composer->trackedObjectOffset = Vector3::Zero;
    composer->lookAheadTime = 0.5f;
    composer->lookAheadIgnoresUp = true;
    // This update leaves a first sample at the origin. Moving to (1, 1, 0) in 0.25 s is a velocity
    // of (4, 4, 0), and half a second ahead adds (2, 2, 0). Without the upward part that gives (3,
    // 1, 0).
    shot->UpdateState(1, FrameSeconds);
    composer->GetLookAtPointAndSetTrackedPoint({1, 1, 0}, Vector3::Up, 0.25f);
    EXPECT_EQ(composer->TrackedPoint(), Vector3(3, 1, 0));
}

TEST_F(CameraStages, ThePlainFollowersStopWhenTheirTargetIsGone) {
    const auto mover = GameObject::Create()->AddComponent<TrackCamera>();
    mover->cameraTransform = mover->GetTransform();
    mover->target = target;
    mover->StartFollowNormal();
    target->SetPosition({4, 1, 50});
    Step();
    EXPECT_TRUE(Vector3::Approximately(mover->GetTransform()->Position(), {4, 4, -7.66261f}));

    const Routine following = mover->StartCoroutine(mover->C_CameraFollowRagdoll(target));
    // No step lies between the start and this check, so the routine has to move the camera in its
    // first part, before it first waits.
    EXPECT_GT(mover->GetTransform()->Position().z, -7);
    // Destroyed at once, so the target is already gone when the routine and the follower next run.
    DestroyImmediate(target->GetGameObject());
    Step();
    EXPECT_FALSE(following.IsRunning());
    EXPECT_FALSE(mover->GetComponent<RaceCameraNormalFollower>()->Enabled());
}

TEST_F(CameraStages, TheBodyReadsGiveTheBodysStateOrZero) {
    const auto bodyAt = [](Vector3 position, Vector3 velocity) {
        const Ref<GameObject> object = GameObject::Create();
        object->GetTransform()->SetPosition(position);
        object->AddComponent<Rigidbody>()->SetVelocity(velocity);
        return object;
    };
    const struct {
        const char* name;
        Ref<GameObject> object;
        Vector3 position;
        Vector3 velocity;
    } cases[] = {
        {"a body", bodyAt({3, 4, -5}, {1, -2, 6}), {3, 4, -5}, {1, -2, 6}},
        {"a body at rest", bodyAt({0, 7, 0}, Vector3::Zero), {0, 7, 0}, Vector3::Zero},
        {"no body", GameObject::Create(), Vector3::Zero, Vector3::Zero},
    };
    // Moved away from the origin, so that a read falling back to the object's transform would give
    // (8, 8, 8) instead of zero.
    cases[2].object->GetTransform()->SetPosition({8, 8, 8});
    for (const auto& [name, object, position, velocity] : cases) {
        EXPECT_EQ(TrackCamera::GetRigidbodyPosition(object), position) << name;
        EXPECT_EQ(TrackCamera::GetRigidbodyVelocity(object), velocity) << name;
    }
}

} // namespace
} // namespace Karvo::Track
