/*
 * Runs the race camera system in a small scene with a brain, a follow camera, a camera for crashes
 * and a trigger volume that owns a shot. The tests call the system directly or raise a racer's
 * callbacks, then step frames and look at which camera is live and where the eye stands. Teleports
 * share the follow camera's damping and the brain's default blend, which have to be back at their
 * normal values afterwards. The trigger works on the global time scale, which has to return to 1.
 */
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "race/camera/camera_stages.h"
#include "race/camera/track_camera_system.h"
#include "race/camera/track_camera_trigger.h"
#include "race/racer/racer.h"
#include "support/engine_test.h"
#include "vehicle/assembly/vehicle.h"
#include "vehicle/rider/character.h"

namespace Karvo::Track {
namespace {

/// The scene brings the brain and the follow camera; the system clones only the dead one.
class RaceCamera : public Zendra::Testing::EngineTest {
protected:
    RaceCamera() {
        LoadScene(R"([
            {"name": "Eye", "components": [{"type": "Zendra.Camera"}, {"type": "Zendra.CameraBrain"},
                {"type": "Karvo.Track.Track3DCamera"}, {"type": "Karvo.Track.TrackCameraComponent"}]},
            {"name": "Follow", "components": [{"type": "Zendra.VirtualCamera"},
                {"type": "TrackVistacamTransposer", "bindingMode": "WorldSpace"},
                {"type": "Karvo.Track.VistacamVirtualCameraNormalFollow"}]},
            {"name": "Dead", "components": [{"type": "Zendra.VirtualCamera", "priority": 0}]},
            {"components": [{"type": "Karvo.Track.TrackCameraSystem", "deadFollowPrefab": {"object": "Dead"}}]},
            {"name": "Volume", "position": [0, 100, 0],
             "children": [{"name": "Shot", "components": [{"type": "Zendra.VirtualCamera", "priority": 20}]}],
             "components": [{"type": "Zendra.BoxCollider"},
                {"type": "Karvo.Track.Code.TrackCameraTrigger", "camera": {"object": "Volume/Shot"}, "timeScale": 0.25}]}
        ])");
        // The template leaves the scene, so the camera that goes live in a crash has to be the
        // system's clone. The template's priority is 0, while the crash test expects 1000 on the
        // live one.
        Destroy(SceneManager::FindObject("Dead"));
        system = TrackCameraSystem::instance();
        brain = SceneManager::FindComponent<CameraBrain>();
        body = SceneManager::FindComponent<TrackVistacamTransposer>();
        trigger = SceneManager::FindComponent<Code::TrackCameraTrigger>();
        Step();
    }

    static Ref<Transform> Point(Vector3 position) {
        const Ref<Transform> point = GameObject::Create()->GetTransform();
        point->SetPosition(position);
        return point;
    }
    // The brain sits on the same object as the camera, so its transform is where the picture is
    // taken from.
    Vector3 Eye() const { return brain->GetTransform()->Position(); }
    // The scene sets neither value, so these are the defaults that a teleport has to put back,
    // also when it fails.
    void ExpectSettingsRestored() const {
        EXPECT_EQ(body->damping, Vector3::One);
        EXPECT_EQ(brain->defaultBlend.style, BlendStyle::EaseInOut);
    }

    Ref<TrackCameraSystem> system;
    Ref<CameraBrain> brain;
    Ref<TrackVistacamTransposer> body;
    Ref<Code::TrackCameraTrigger> trigger;
};

TEST_F(RaceCamera, TeleportsTakeTurnsAndAFailedOneBlocksNoOther) {
    const Ref<Transform> target = Point({500, 0, 0});
    const Task<> first = system->TeleportCamera(Point({-500, 0, 0}));
    const Task<> second = system->TeleportCamera(target);
    // No frame has passed yet: the first teleport switches the damping off as soon as it is
    // called.
    EXPECT_EQ(body->damping, Vector3::Zero);
    Finish(first);
    // The second teleport has waited for its turn, so finishing the first must not have completed
    // it too.
    EXPECT_FALSE(second.IsCompleted());
    Finish(second);
    // The follow camera is bound to world space with an offset of (0, 0, -10), which puts it ten
    // units behind the target at x = 500.
    EXPECT_EQ(Eye(), Vector3(500, 0, -10));
    EXPECT_EQ(trigger->camera->lookAt, target);
    ExpectSettingsRestored();

    const Task<> failing = system->TeleportCamera(target);
    // The teleport is already under way when the trigger loses its camera, so it fails in a later
    // part, after it has changed the shared settings.
    const auto shot = std::exchange(trigger->camera, nullptr);
    EXPECT_THROW(Finish(failing), NullReferenceError);
    ExpectSettingsRestored();
    trigger->camera = shot;
    // If the failed teleport had kept its turn, this one would wait for it and not finish.
    Finish(system->TeleportCamera(target));
}

TEST_F(RaceCamera, HangsOverACrashAndReturnsToTheBike) {
    Content::Open(std::filesystem::path(KARVO_SOURCE_FOLDER) / "sample/content");
    const Ref<Racer> racer = Finish(Racer::Create("Sam", "", "Trial"));
    system->SetRacer(racer);
    // Before its first resurrection there is no ragdoll to hang over.
    const Ref<VirtualCamera> before = brain->LiveCamera();
    racer->playerCrashed();
    Step();
    EXPECT_EQ(brain->LiveCamera(), before);
    racer->Spawn(Point({40, 0, 0}), true);
    Finish(racer->TeleportCamera());
    const Ref<VirtualCamera> follow = brain->LiveCamera();
    EXPECT_EQ(follow->follow, racer->GetVehicle()->GetDynamic()->GetTransform());

    // Both positions are read before the next step: the eye before the crash, the ragdoll right
    // after it. The dead camera keeps the eye's x and z and hangs 5 above the ragdoll's root. An
    // eye at (40, 3, -10) over a root at height 1 would give (40, 6, -10).
    const Vector3 eye = Eye();
    racer->playerCrashed();
    const Vector3 ragdoll = racer->GetCharacter()->Ragdoll()->Root()->Position();
    Step();
    EXPECT_EQ(brain->LiveCamera()->priority, 1000);
    EXPECT_LT(Vector3::Distance(brain->LiveCamera()->State().position, {eye.x, ragdoll.y + 5, eye.z}), 1e-3f);

    racer->Resurrect();
    Step(3);
    EXPECT_EQ(brain->LiveCamera(), follow);
    // The return is a cut: after three frames a blend would still be running.
    EXPECT_FALSE(brain->IsBlending());

    // The racer outlives the system here, so the system has to take its handlers off all three
    // callbacks as it goes.
    DestroyImmediate(system);
    EXPECT_FALSE(racer->OnRessurected || racer->playerCrashed || racer->requestTeleportCamera);
}

TEST_F(RaceCamera, ATriggerSlowsTheGameOnlyWhileItHoldsARacer) {
    const auto object = Spawn(R"({"components": [{"type": "Karvo.Track.Racer"}, {"type": "Zendra.SphereCollider"},
        {"type": "Zendra.Rigidbody", "useGravity": false}]})");
    // The volume is centred at height 100, so a height of 0 is well outside it. The bodies have no
    // gravity and stay where they are put.
    const auto stay = [&](bool inside, int frames) {
        object->GetTransform()->SetPosition({0, inside ? 100.0f : 0, 0});
        Step(frames);
    };
    // Whatever is not a racer comes and goes unnoticed.
    const auto stranger = Spawn(R"({"position": [0, 100, 0], "components": [{"type": "Zendra.SphereCollider"},
        {"type": "Zendra.Rigidbody", "useGravity": false}]})");
    Step(45);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(trigger->camera->GetGameObject()->ActiveSelf());
    stay(true, 45);
    // The stranger leaves while the racer is still inside, which must not end the slow motion.
    stranger->GetTransform()->SetPosition({50, 0, 0});
    Step(5);
    EXPECT_NEAR(Time::TimeScale(), 0.25f, 0.01f);
    // The physics step shrinks with the time scale, at 0.25 to about 0.005 s, so the number of
    // physics steps per frame stays the same.
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), Time::TimeScale() * 0.02f);
    EXPECT_TRUE(trigger->camera->GetGameObject()->ActiveSelf());
    Finish(system->TeleportCamera(object->GetTransform()));
    Step(2);
    EXPECT_EQ(brain->LiveCamera(), trigger->camera);

    // Back inside while it eases out.
    stay(false, 20);
    stay(true, 90);
    EXPECT_NEAR(Time::TimeScale(), 0.25f, 0.01f);

    stay(false, 75);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_NE(brain->LiveCamera(), trigger->camera);

    stay(true, 45);
    // Destroyed while it holds the racer, and no frame follows: the trigger must restore both
    // times at once, or the game would stay slow.
    DestroyImmediate(trigger->GetGameObject());
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
}

} // namespace
} // namespace Karvo::Track
