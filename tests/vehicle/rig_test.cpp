/*
 * Spawns small scenes written as JSON, lets the simulation step and then checks where the
 * vehicle's helper components have put transforms, bodies and particles. Some tests place bare
 * objects at easy coordinates so the expected pose can be worked out by hand, while others mount a
 * whole bike and drive it through held input or an impulse. References a scene leaves out are set
 * through reflection before stepping, since the components act on them as time passes. Several
 * scenes also leave out a target, body or wheel on purpose, and an empty failure list afterwards
 * shows the component coped.
 */
#include "engine/render/particle_system.h"
#include "vehicle/bike_test.h"
#include "vehicle/racer_events.h"
#include "vehicle/rig/center_of_mass.h"

namespace Karvo::Vehicle {
namespace {

using testing::IsEmpty;

using RigTest = BikeTest;

TEST_F(RigTest, HelpersPointThePiecesAtTheirTargets) {
    // The root is turned by 90 degrees so that a helper confusing local with world axes gives a
    // wrong answer. The two nameless objects at the end have an Arm and a RotationY without a
    // target; they matter only to the failure check.
    const auto root = Spawn(R"({"name": "R", "rotation": [0, 90, 0],
        "components": [{"type": "Zendra.Rigidbody", "isKinematic": true}], "children": [
        {"name": "Target", "position": [0, 3, 0], "rotation": [30, 0, 0]},
        {"name": "LookAt", "components": [{"type": "Karvo.Vehicle.LookAt", "_target": {"object": "R/Target"}}]},
        {"name": "Limb"},
        {"position": [0, 3, 2], "rotation": [0, 90, 0], "components": [
            {"type": "Karvo.Vehicle.Arm", "target": {"object": "R/Target"}, "arm": {"object": "R/Limb"}}]},
        {"name": "Roll", "position": [4, 3, 0], "components": [
            {"type": "Karvo.Vehicle.RotationY", "target": {"object": "R/Target"}, "forward": {"object": "R"}}]},
        {"name": "Treadle", "components": [
            {"type": "Karvo.Vehicle.Treadle", "_targetRotation": {"object": "R/Target"}}]},
        {"name": "Spring", "components": [{"type": "Karvo.Vehicle.NewVehicle_RearDamper_SpringScalerComponent",
                                           "_begin": {"object": "R/Roll"}, "_end": {"object": "R/Target"}}]},
        {"name": "HalfSpring", "components": [{"type": "Karvo.Vehicle.NewVehicle_RearDamper_SpringScalerComponent",
                                               "_begin": {"object": "R/Roll"}}]},
        {"name": "Aid", "components": [{"type": "Karvo.Vehicle.DesignOnly"}]},
        {"name": "Up", "rotation": [0, 90, 0]},
        {"name": "LookAtUp", "components": [
            {"type": "Karvo.Vehicle.LookAt", "_target": {"object": "R/Target"}, "_up": {"object": "R/Up"}}]},
        {"components": [{"type": "Karvo.Vehicle.Arm", "arm": {"object": "R/Limb"}}]},
        {"components": [{"type": "Karvo.Vehicle.RotationY", "forward": {"object": "R"}}]}]})")
                          ->GetTransform();
    // It has no parent and stands at the world origin. The root's turn leaves a point on its own Y
    // axis in place, so the target is at world (0, 3, 0), straight up from here.
    const auto loose = Spawn(R"({"components": [{"type": "Karvo.Vehicle.LookAt"}]})")->GetComponent<Scriptlet>();
    loose->GetType().FindMember("_target")->Set(loose, root->Find("Target"));
    Step(3);
    // Compares local rotations, so the expected axes are written in the root's frame and its 90
    // degree turn drops out.
    const auto points = [&](const char* name, Vector3 forward, Vector3 up) {
        return Quaternion::Approximately(root->Find(name)->LocalRotation(), Quaternion::LookRotation(forward, up));
    };
    // With no up object, the up direction is the right of the body above it, which is plain Right
    // in the root's frame.
    EXPECT_TRUE(points("LookAt", Vector3::Up, Vector3::Right));
    // An up object of its own comes before the body's; without a parent, the world's right is the axle.
    EXPECT_TRUE(points("LookAtUp", Vector3::Up, Vector3::Back));
    EXPECT_TRUE(Quaternion::Approximately(loose->GetTransform()->Rotation(),
                                          Quaternion::LookRotation(Vector3::Up, Vector3::Right)));
    // The limb takes its forward from the arm's own object and its up from the line to the target.
    // The arm's yaw of 90 turns forward into Right, and from (0, 3, 2) to (0, 3, 0) the line runs
    // Back.
    EXPECT_TRUE(points("Limb", Vector3::Right, Vector3::Back));
    // Forward comes from the root, and up points from (4, 3, 0) to (0, 3, 0), which is Left.
    EXPECT_TRUE(points("Roll", Vector3::Forward, Vector3::Left));
    EXPECT_NEAR(root->Find("Treadle")->LocalEulerAngles().x, 30, 0.01f);
    // The length goes into the Z scale: Roll at (4, 3, 0) and Target at (0, 3, 0) are 4 apart.
    EXPECT_NEAR(root->Find("Spring")->LocalScale().z, 4, 1e-4f);
    // A spring missing one of its ends is left alone.
    EXPECT_EQ(root->Find("HalfSpring")->LocalPosition(), Vector3::Zero);
    EXPECT_FALSE(root->Find("Aid"));
    EXPECT_THAT(TakeFailures(), IsEmpty());
}

TEST_F(RigTest, AHandBecomesTheTargetOfTheActiveArmsOfItsBike) {
    // Spawned inactive so that the lobby call below comes before the bike first wakes.
    const auto bike = Spawn(R"({"name": "Bike", "active": false, "components": [
        {"type": "Zendra.Rigidbody", "isKinematic": true}, {"type": "Karvo.Vehicle.NewVehicle"}], "children": [
        {"name": "Limb"},
        {"name": "Arm", "rotation": [0, 90, 0], "components": [
            {"type": "Karvo.Vehicle.Arm", "arm": {"object": "Bike/Limb"}}]},
        {"name": "Spare", "active": false, "components": [{"type": "Karvo.Vehicle.Arm"}]},
        {"name": "Hand", "position": [0, 3, 0], "components": [{"type": "Karvo.Vehicle.SetTargetToArms"}]}]})");
    // So that it does not try to build itself.
    bike->GetComponent<NewVehicle>()->MakeForLobby();
    bike->SetActive(true);
    const auto loose = Spawn(R"({"name": "Loose", "children": [
        {"name": "Arm", "components": [{"type": "Karvo.Vehicle.Arm"}]},
        {"name": "Hand", "components": [{"type": "Karvo.Vehicle.SetTargetToArms"}]}]})");
    // Relies on the Arm being the last component listed on its object.
    const auto target = [](const Ref<Transform>& root, const char* name) {
        const Ref<Component> arm = root->Find(name)->GetGameObject()->Components().back();
        return arm->GetType().FindMember("Target")->Get(arm).As<Ref<Transform>>();
    };
    Step(2);
    const auto root = bike->GetTransform();
    EXPECT_EQ(target(root, "Arm"), root->Find("Hand"));
    EXPECT_FALSE(target(root, "Spare"));
    // There is a hand beside this arm but no vehicle above them, so nothing is handed over.
    EXPECT_FALSE(target(loose->GetTransform(), "Arm"));
    // Shows that the arm also uses the target it was given: Arm's yaw of 90 makes forward Right,
    // and the hand 3 above it makes up Up.
    EXPECT_TRUE(Quaternion::Approximately(root->Find("Limb")->Rotation(),
                                          Quaternion::LookRotation(Vector3::Right, Vector3::Up)));
}

TEST_F(RigTest, PedalsTurnWithTheWheelAndThenCoast) {
    Mount(MakeBike("Trial"));
    // Pedals must be listed last in the JSON, because the wheel is set on the last component. The
    // result is null for pedals without a body, so that caller drops it.
    const auto fit = [&](bool withWheel, const char* pedalsObject) {
        const auto pedals = Spawn(pedalsObject);
        const Ref<Component> crank = pedals->Components().back();
        if (withWheel)
            crank->GetType().FindMember("_wheel")->Set(crank, bike->RearWheel());
        pedals->GetTransform()->SetParent(bike->GetTransform());
        return pedals->GetComponent<Rigidbody>();
    };
    const auto body = fit(true, R"({"position": [0, 9, 0], "components": [
        {"type": "Zendra.Rigidbody", "useGravity": false}, {"type": "Karvo.Vehicle.Pedals"}]})");
    // Pedals missing their wheel or their body do nothing.
    const auto unwired = fit(false, R"({"position": [0, 12, 0], "components": [
        {"type": "Zendra.Rigidbody", "useGravity": false, "angularDamping": 0, "angularVelocity": [0, 0, 2]},
        {"type": "Karvo.Vehicle.Pedals"}]})");
    fit(true, R"({"position": [0, 15, 0], "components": [{"type": "Karvo.Vehicle.Pedals"}]})");
    bike->Init();

    Hold(&VehicleInputData::forwardThrottle, 1, 1.5f);
    // The pedals turn at a fifth of the wheel's speed: a wheel at 20 would give 4, within 0.2.
    EXPECT_NEAR(body->AngularVelocity().z, bike->RearWheel()->AngularSpeed() / 5, 0.2f);
    Hold(nullptr, 0, 1.5f);
    EXPECT_LT(body->AngularVelocity().Magnitude(), 0.1f);
    // With no damping, the starting spin of 2 can change only if something drives or brakes this
    // body, so it must still be 2 after both holds.
    EXPECT_NEAR(unwired->AngularVelocity().z, 2, 1e-3f);
    EXPECT_THAT(TakeFailures(), IsEmpty());
}

TEST_F(RigTest, TheCentreOfMassGoesToItsMarkerOnlyWithABodyAndAMarker) {
    // As on a bike, the marker sits inside a part.
    const auto marked = Spawn(R"({"name": "Marked", "position": [2, 1, 0], "rotation": [0, 90, 0], "components": [
        {"type": "Zendra.Rigidbody", "isKinematic": true},
        {"type": "Karvo.Vehicle.CenterOfMass", "_center": {"object": "Marked/Frame/Marker"}}], "children": [
        {"name": "Frame", "position": [0.5, 0, 0.2], "children": [{"name": "Marker", "position": [0, 0.3, -0.4]}]}]})");
    // An assembled bike hands its marker over only after the component has woken.
    const auto unmarked = Spawn(R"({"components": [
        {"type": "Zendra.Rigidbody", "isKinematic": true}, {"type": "Karvo.Vehicle.CenterOfMass"}]})");
    Spawn(R"({"name": "Bodiless", "components": [
        {"type": "Karvo.Vehicle.CenterOfMass", "_center": {"object": "Bodiless/Marker"}}], "children": [
        {"name": "Marker", "position": [0, 0.3, 0]}]})");
    // The offsets of Frame and Marker add up to (0.5, 0.3, -0.2) in the body's frame. The marker's
    // world position would be (1.8, 1.3, -0.5), so the object's position and turn must be taken
    // out. No step is run first.
    EXPECT_LT(Vector3::Distance(marked->GetComponent<Rigidbody>()->CenterOfMass(), {0.5f, 0.3f, -0.2f}), 1e-5f);
    EXPECT_EQ(unmarked->GetComponent<Rigidbody>()->CenterOfMass(), Vector3::Zero);
    EXPECT_THAT(TakeFailures(), IsEmpty());
}

TEST_F(RigTest, TheRiderLooksBehindWhileRollingBack) {
    Mount(MakeBike("Trial"));
    const auto gaze = bike->GetTransform()->Find("IK_Head");
    EXPECT_GT(gaze->LocalPosition().z, 3);
    // The push is along world -X, backwards for this bike. As an impulse it changes the speed at
    // once, leaving the whole second for the gaze to swing from ahead to behind.
    bike->GetVehicle()->AddForce({-200, 0, 0}, ForceMode::Impulse);
    StepSeconds(1);
    EXPECT_LT(gaze->LocalPosition().z, -1);
}

TEST_F(RigTest, OnlyAScreamTurnsTheGazeToTheActiveCameraForASecond) {
    using enum Code::RacerEvents;
    const auto rider = Spawn(R"({"name": "Rider", "components": [{"type": "Zendra.Rigidbody", "isKinematic": true},
        {"type": "Karvo.Vehicle.Attraction", "_headIKPoint": {"object": "Rider/Gaze"},
         "_forwardPoint": {"object": "Rider/Ahead"}}], "children": [{"name": "Gaze"}, {"name": "Ahead", "position": [0, 0, 5]}]})");
    const auto gaze = rider->GetTransform()->Find("Gaze");
    const auto hear = [&](Code::RacerEvents event) {
        rider->GetComponent<Code::IRacerEventListener>()->OnRacerEvent(nullptr, nullptr, event);
    };
    // The camera stands at Z 0 and the point ahead at Z 5, so this and the Z > 3 checks cannot
    // both hold. The half unit of slack lets the gaze still be on its way.
    const auto atCamera = [&] { return Vector3::Distance(gaze->Position(), {0, 8, 0}) < 0.5f; };
    hear(Scream);
    StepSeconds(0.5f);
    EXPECT_GT(gaze->Position().z, 3) << "without a camera it looks ahead";
    Spawn(
        R"({"position": [0, 8, 0], "components": [{"type": "Zendra.Camera"}, {"type": "Packages.Quarnel.UI.ActiveCamera3D"}]})");
    // No new scream is needed: 0.9 seconds after the first one its second is still running, so the
    // gaze picks up the camera that has just appeared. One second later it is over.
    StepSeconds(0.4f);
    EXPECT_TRUE(atCamera());
    StepSeconds(1);
    EXPECT_GT(gaze->Position().z, 3);

    for (const Code::RacerEvents event : {Alive, Die, Spawned, Finish, Hurt, Grunt, Surprise})
        hear(event);
    StepSeconds(0.5f);
    EXPECT_GT(gaze->Position().z, 3) << "no other event makes it scream";

    // The second is ignored, so the first one's end does not cut the third one short.
    hear(Scream);
    // Counting from the first scream, the second comes at 0.8, inside the first one's span, and
    // the third at 1.1, after it. The third lasts until 2.1 and the check is at 2.0; an end left
    // over from the second, at 1.8, would already have turned the gaze away.
    StepSeconds(0.8f);
    hear(Scream);
    StepSeconds(0.3f);
    hear(Scream);
    StepSeconds(0.9f);
    EXPECT_TRUE(atCamera());
}

TEST_F(RigTest, WheelsRaiseDustOnlyAtSpeed) {
    Mount(MakeBike("Trial"));
    // Playing on enable is off, so the particles start only when told to.
    const auto dust = Spawn(R"({"name": "Dust", "components": [{"type": "Zendra.ParticleSystem", "playOnEnable": false},
        {"type": "Karvo.Track.Code.TrackParticleSystem", "dust": {"object": "Dust"}}]})")
                          ->GetComponent<ParticleSystem>();
    Hold(&VehicleInputData::forwardThrottle, 1, 0.5f);
    // The throttle has already been held for half a second here, so input alone does not raise
    // dust; the two checks bracket the moment the bike becomes fast enough.
    EXPECT_FALSE(dust->IsPlaying());
    StepSeconds(0.5f);
    EXPECT_TRUE(dust->IsPlaying());
}

} // namespace
} // namespace Karvo::Vehicle
