/*
 * Runs a CameraBrain that moves the real camera between virtual shots, and checks the camera's
 * place or view after a number of frames. Shots compete by priority; a Transposer adds following
 * and a Composer adds aiming. The three tests take blending, following and aiming in turn, all
 * around one shared target.
 */
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/composer.h"
#include "engine/camera/transposer.h"
#include "support/engine_test.h"

namespace Zendra {
namespace {

class CameraRig : public Testing::EngineTest {
protected:
    Ref<VirtualCamera> AddShot(Vector3 position, int priority = 10) {
        const auto shot = GameObject::Create("Shot")->AddComponent<VirtualCamera>();
        shot->GetTransform()->SetPosition(position);
        shot->priority = priority;
        shot->follow = shot->lookAt = target;
        return shot;
    }
    Vector3 Eye() const { return camera->GetTransform()->Position(); }

    // Members are initialized in this order, and the brain is added to the camera's object, so
    // camera has to be declared before it.
    Ref<Transform> target = GameObject::Create()->GetTransform();
    Ref<Camera> camera = GameObject::Create()->AddComponent<Camera>();
    Ref<CameraBrain> brain = camera->GetGameObject()->AddComponent<CameraBrain>();
};

TEST_F(CameraRig, BlendsToTheHighestPriorityAndFromWhereABlendWasInterrupted) {
    AddShot({0, 0, 0});
    Step();
    const auto high = AddShot({10, 0, 0}, 20);
    AddShot({0, 99, 0}, 5);
    // Thirty frames are half of the blend, hence x = 5. The shot with priority 5 must not pull the
    // eye towards its y of 99.
    Step(30);
    EXPECT_NEAR(Eye().x, 5, 0.01f);

    // The way back has to begin at the 5 reached so far; starting from the abandoned shot would
    // make the eye jump to 10.
    high->GetGameObject()->SetActive(false);
    Step();
    EXPECT_NEAR(Eye().x, 5, 0.05f);
    Step(60);
    EXPECT_EQ(Eye(), Vector3::Zero);

    brain->customBlends = {{"", "Shot", {BlendStyle::Cut}}};
    high->GetGameObject()->SetActive(true);
    Step();
    EXPECT_EQ(Eye().x, 10);
}

TEST_F(CameraRig, TheTransposerStartsInPlaceDampsAndIsNeverPassed) {
    const auto shot = AddShot({50, 50, 50});
    shot->GetGameObject()->AddComponent<Transposer>();
    target->SetEulerAngles({30, 90, 0});
    Step();
    // The first frame ignores damping and the shot's own place. The eye goes 10 behind the
    // target's heading, which at 90 degrees is along negative x, and the target's pitch of 30 does
    // not lift it.
    EXPECT_LT(Vector3::Distance(Eye(), {-10, 0, 0}), 1e-4f);

    target->SetPosition({0, 1, 0});
    Step(60);
    // After one second a hundredth of the distance is still left.
    EXPECT_NEAR(Eye().y, 0.99f, 1e-3f);

    target->SetPosition({-30, 1, 0});
    Step();
    // The damped eye would only have got to about -12, in front of the target now at -30. It is
    // held 2 units behind the target instead.
    EXPECT_NEAR(Eye().x, -32, 1e-3f);
}

TEST_F(CameraRig, TheComposerHoldsItsTargetInsideTheZones) {
    const auto composer = AddShot({0, 0, -10})->GetGameObject()->AddComponent<Composer>();
    composer->deadZone = {0.2f, 0.2f};
    composer->softZone = {0.5f, 0.5f};
    const auto seenAt = [&](float x, int frames) {
        target->SetPosition({x, 0, 0});
        Step(frames);
        return camera->WorldToViewportPoint(target->Position()).x;
    };
    // The first frame centres the target at once, without damping.
    EXPECT_NEAR(seenAt(-3, 1), 0.5f, 1e-3f);
    const Quaternion before = camera->GetTransform()->Rotation();
    seenAt(-2, 10);
    // The target has moved but is still within the dead zone, so the camera must not turn.
    EXPECT_TRUE(Quaternion::Approximately(camera->GetTransform()->Rotation(), before));
    // A far jump is caught at the edge of the soft zone in one frame, 0.5 + 0.5 / 2 = 0.75, then
    // eased to the edge of the dead zone, 0.5 + 0.2 / 2 = 0.6, and no further.
    EXPECT_NEAR(seenAt(30, 1), 0.75f, 1e-3f);
    EXPECT_NEAR(seenAt(30, 90), 0.6f, 1e-3f);
}

} // namespace
} // namespace Zendra
