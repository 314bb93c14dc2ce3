/*
 * Builds small scenes, advances them by physics steps and compares the outcome with values worked
 * out by hand. Body makes a rigidbody of mass 2 that carries a sphere unless other components are
 * given, and Ground makes a slab whose top lies at height 0. Probe turns contact calls into short
 * texts, so a test can check which calls came and in what order. Many tests switch gravity off, so
 * that the applied forces alone explain the result.
 */
#include "engine/physics/physics.h"
#include "support/engine_test.h"

#include <fmt/format.h>

namespace Zendra {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The expected speeds and StepPhysics both rest on this length, so it has to match the engine's
// fixed step.
constexpr float stepSeconds = 0.02f;

/// Notes its contact calls, and may act inside them.
struct Probe final : Scriptlet, IContactListener {
    void OnCollisionEnter(const Collision& collision) override {
        entered = collision;
        Note("enter", collision.collider);
    }
    // Collisions and triggers share this counter, so a test using both kinds could not tell them
    // apart by it.
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision& collision) override { Note("exit", collision.collider); }
    void OnTriggerEnter(const Ref<Collider>& other) override { Note("in", other); }
    void OnTriggerStay(const Ref<Collider>&) override { ++stays; }
    void OnTriggerExit(const Ref<Collider>& other) override { Note("out", other); }

    void Note(std::string_view call, const Ref<Collider>& other) {
        calls.push_back(fmt::format("{} {}", call, other ? other->Name() : "destroyed"));
        // The callback is taken out before it runs, so contact calls that it causes in turn cannot
        // start it again. Most notes are made with none set, so calling an empty one must do
        // nothing.
        std::exchange(once, nullptr)();
    }

    std::vector<std::string> calls;
    int stays = 0;
    Collision entered;
    Callback<> once;
};

class PhysicsTest : public Testing::EngineTest {
protected:
    Ref<GameObject> Ground() {
        return Spawn(R"({"name": "Ground", "position": [0, -0.5, 0],
                         "components": [{"type": "Zendra.BoxCollider", "size": [100, 1, 100]}]})");
    }

    // The text is pasted into the component list after the rigidbody, so it may hold several
    // components separated by commas. Doubled braces are literal ones for fmt.
    Ref<Rigidbody> Body(Vector3 position, std::string_view components = R"({"type": "Zendra.SphereCollider"})") {
        return Spawn(fmt::format(R"({{"name": "Body", "position": [{}, {}, {}], "components": [
                                     {{"type": "Zendra.Rigidbody", "mass": 2, "angularDamping": 0}}, {}]}})",
                                 position.x, position.y, position.z, components))
            ->GetComponent<Rigidbody>();
    }

    static Ref<Probe> Listen(const Ref<GameObject>& object) { return object->AddComponent<Probe>(); }

    void StepPhysics(int steps = 1) {
        // Frames and physics steps do not coincide, so this runs frames until the fixed clock has
        // moved far enough. For 3 steps from 0 the mark is 0.05: the clock passes it at 0.06, and
        // the half step of margin absorbs rounding. It holds only while the fixed step equals
        // stepSeconds.
        const double end = Time::FixedNow() + (steps - 0.5) * stepSeconds;
        while (Time::FixedNow() < end)
            Step();
    }
};

MATCHER_P2(IsNear, expected, tolerance, "") {
    *result_listener << arg.ToString();
    return Vector3::Distance(arg, expected) <= tolerance;
}

TEST_F(PhysicsTest, EachForceModeScalesAsItShould) {
    Physics::SetGravity({});
    // A mass of 2 and an inertia of 0.2.
    const struct {
        ForceMode mode;
        float speed;
        float spin;
    } cases[] = {{ForceMode::Force, 0.01f, 0.1f},
                 {ForceMode::Acceleration, 0.02f, 0.02f},
                 {ForceMode::Impulse, 0.5f, 5},
                 {ForceMode::VelocityChange, 1, 1}};
    for (const auto& [mode, speed, spin] : cases) {
        const auto body = Body({});
        body->AddForce(Vector3::Right, mode);
        body->AddTorque(Vector3::Up, mode);
        // Three steps are run although the table allows for one: a force must act in a single step
        // and then be forgotten, or the speed would be 0.03.
        StepPhysics(3);
        EXPECT_THAT(body->Velocity(), IsNear(Vector3::Right * speed, 1e-5f));
        EXPECT_THAT(body->AngularVelocity(), IsNear(Vector3::Up * spin, 1e-4f));
        DestroyImmediate(body->GetGameObject());
    }

    const auto body = Body({5, 0, 0});
    // At half the radius, half the strength is left: 8 * 0.5 / 2 gives a speed of 2 away from the
    // centre.
    body->AddExplosionForce(8, {}, 10, ForceMode::Impulse);
    // Acting 0.5 above the centre, the impulse adds 1 / 2 to the forward speed and a spin of 0.5 /
    // 0.2 = 2.5 about X. Impulses show in the velocity at once, without a step.
    body->AddForceAtPosition(Vector3::Forward, {5, 0.5f, 0}, ForceMode::Impulse);
    EXPECT_THAT(body->Velocity(), IsNear(Vector3(2, 0, 0.5f), 1e-5f));
    EXPECT_THAT(body->AngularVelocity(), IsNear(Vector3(2.5f, 0, 0), 1e-4f));
}

TEST_F(PhysicsTest, TurnsAboutItsCentreOfMassWithinItsLocksAndCap) {
    Physics::SetGravity({});
    const auto body = Body({}, R"({"type": "Zendra.BoxCollider", "center": [0, 2, 0]})");
    // Infinite inertia about X cancels that part of the torque and the lock cancels Y. Only Z is
    // left, where a spin of 100 is cut to the cap of 7.
    body->SetInertiaTensor({Math::Infinity, 1, 1});
    body->SetConstraints(BodyConstraints::FreezeRotationY | BodyConstraints::FreezePositionX);
    body->AddTorque({100, 100, 100}, ForceMode::Impulse);
    body->AddForce(Vector3::Right, ForceMode::Impulse);
    StepPhysics(20);
    EXPECT_THAT(body->AngularVelocity(), IsNear(Vector3(0, 0, 7), 1e-3f));
    EXPECT_THAT(body->WorldCenterOfMass(), IsNear(Vector3(0, 2, 0), 1e-3f));
    // The centre of mass stays put while the body's origin, 2 below it, swings round. After 0.4 s
    // at 7 it has turned 2.8 radians, which lifts the origin to about 3.9.
    EXPECT_GT(body->Position().y, 3);
}

TEST_F(PhysicsTest, AStackSleepsAndFallsWhenItsSupportGoes) {
    const auto ground = Ground();
    const auto lower = Body({0, 0.5f, 0}, R"({"type": "Zendra.BoxCollider"})");
    const auto upper = Body({0, 1.6f, 0}, R"({"type": "Zendra.CapsuleCollider", "direction": "X"})");
    const auto probe = Listen(lower->GetGameObject());
    StepSeconds(2);
    EXPECT_TRUE(lower->IsSleeping() && upper->IsSleeping());
    EXPECT_THAT(upper->Position(), IsNear(Vector3(0, 1.5f, 0), 0.02f));
    // Each contact is entered once in two seconds, so falling asleep must not end a contact or
    // begin it anew.
    EXPECT_THAT(probe->calls, ElementsAre("enter Ground", "enter Body"));

    // A sleeping stack has to be woken by this. Falling freely for 0.6 s covers about 1.8, which
    // takes the upper body well below 0.5.
    Destroy(ground);
    StepSeconds(0.6f);
    EXPECT_LT(upper->Position().y, 0.5f);
    // The ground no longer exists when the exit is told, so the call comes with an empty
    // reference.
    EXPECT_THAT(probe->calls, testing::Contains("exit destroyed"));
}

TEST_F(PhysicsTest, ReportsEachColliderToItsObjectAndItsBody) {
    Physics::SetGravity({});
    const auto ground = Listen(Ground());
    const auto object = Spawn(R"({"position": [0, 0.6, 0], "components": [
        {"type": "Zendra.Rigidbody", "velocity": [0, -3, 0]}], "children": [
        {"name": "Left", "position": [-1, 0, 0], "components": [{"type": "Zendra.SphereCollider"}]},
        {"name": "Right", "position": [1, 0, 0], "components": [{"type": "Zendra.SphereCollider"}]}]})");
    // The listener beside the rigidbody hears of the contacts of both child colliders, two entries
    // and two exits. The one on Left hears only of its own.
    const auto whole = Listen(object);
    const auto left = Listen(object->GetTransform()->Find("Left")->GetGameObject());
    // The spheres start 0.1 above the ground and fall 0.06 a step, so they touch within these
    // steps. The upward velocity set afterwards ends the contacts.
    StepPhysics(3);
    object->GetComponent<Rigidbody>()->SetVelocity({0, 3, 0});
    StepPhysics(3);

    EXPECT_THAT(ground->calls, ElementsAre("enter Left", "enter Right", "exit Left", "exit Right"));
    EXPECT_EQ(whole->calls.size(), 4U);
    EXPECT_THAT(left->calls, ElementsAre("enter Ground", "exit Ground"));
    EXPECT_GT(left->stays, 0);
    // Relative velocity is the other side's minus the listener's own: 0 - (-3) = 3 upward. The
    // normal points toward the listener, so it is up for the sphere and down for the ground.
    EXPECT_THAT(left->entered.relativeVelocity, IsNear(Vector3(0, 3, 0), 1e-4f));
    EXPECT_THAT(left->entered.contacts.at(0).normal, IsNear(Vector3::Up, 1e-4f));
    EXPECT_THAT(left->entered.contacts.at(0).point, IsNear(Vector3::Left, 1e-3f));
    EXPECT_THAT(ground->entered.contacts.at(0).normal, IsNear(Vector3::Down, 1e-4f));
    // The touching collider sits on a child, but the collision names the rigidbody on its parent.
    EXPECT_EQ(ground->entered.rigidbody, object->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, TriggersAndSeparatedLayersLetBodiesThrough) {
    AddContent("PhysicsSettings", R"({"asset": {"type": "Zendra.PhysicsSettings", "gravity": [0, -20, 0],
        "separations": [{"layers": "Vehicle", "from": ["Water", "Detector"]}]}})");
    // The settings are added first and the engine restarted after, so that the gravity and the
    // layers apply before anything is spawned.
    Reboot();
    Ground()->SetLayer(LayerMask::RequireLayer("Water"));
    const auto volume = Listen(Spawn(R"({"name": "Volume", "position": [0, -4, 0],
        "components": [{"type": "Zendra.BoxCollider", "size": [3, 3, 3], "isTrigger": true}]})"));
    for (const char* shape : {"Sphere", "Box", "Capsule"}) {
        const auto body = Body({0, 1.5f, 0}, fmt::format(R"({{"type": "Zendra.{}Collider"}})", shape));
        body->GetGameObject()->SetLayer(LayerMask::RequireLayer("Vehicle"));
        const auto probe = Listen(body->GetGameObject());
        StepPhysics(50);
        // Fifty steps of 0.02 at a gravity of 20 give exactly 20, so neither the ground nor the
        // volume has slowed the body.
        EXPECT_NEAR(body->Velocity().y, -20, 0.01f) << shape;
        EXPECT_THAT(probe->calls, ElementsAre("in Volume", "out Volume")) << shape;
        // Taking the calls out leaves the list empty for the next shape, while the volume itself
        // stays.
        EXPECT_THAT(std::exchange(volume->calls, {}), ElementsAre("in Body", "out Body")) << shape;
        EXPECT_GT(probe->stays, 5);
    }
}

TEST_F(PhysicsTest, AnythingMayBeDestroyedInsideAContactCall) {
    const auto floor = Listen(Ground());
    for (const char* victim : {"Zendra.Rigidbody", "Zendra.SphereCollider", "Zendra.ConfigurableJoint", ""}) {
        const auto object = Body({0, 0.6f, 0}, R"({"type": "Zendra.SphereCollider"},
            {"type": "Zendra.BoxCollider"}, {"type": "Zendra.ConfigurableJoint", "yMotion": "Free"})")
                                ->GetGameObject();
        // Stays the whole object unless a component's type matches, so one entry of the list
        // destroys everything together.
        Ref<EngineObject> doomed = object;
        for (const auto& component : object->Components()) {
            if (component->GetType().Name() == victim)
                doomed = component;
        }
        // Runs within the floor's next contact call. The query right after the destruction makes
        // the physics world answer while contacts are still being reported.
        floor->once = [doomed] {
            DestroyImmediate(doomed);
            Physics::OverlapSphere({}, 5);
        };
        StepSeconds(0.4f);
        // The reference turns false once its target is destroyed, which also proves that the
        // callback ran.
        EXPECT_FALSE(doomed) << victim;
        DestroyImmediate(object);
        StepPhysics();
    }
}

TEST_F(PhysicsTest, WhatIsNotFiniteNeverReachesTheSolver) {
    Ground();
    // This body rests against the one being abused, so bad values that got through could spread to
    // it by contact.
    const auto bystander = Body({0, 0.5f, 0});
    const auto body = Body({1, 0.5f, 0}, R"({"type": "Zendra.SphereCollider"}, {"type": "Zendra.HingeJoint",
        "useMotor": true, "spring": ["Infinity", "Infinity"]}, {"type": "Zendra.BoxCollider"})");
    const auto hinge = body->GetComponent<HingeJoint>();
    for (const float bad : {Math::Infinity, -Math::Infinity, std::nanf("")}) {
        const Vector3 vector = {bad, 1, 0};
        body->AddForce(vector);
        body->AddTorque(vector, ForceMode::Impulse);
        body->AddExplosionForce(bad, {}, 5);
        body->SetVelocity(vector);
        body->SetCenterOfMass(vector);
        body->SetPosition(vector);
        // Each of the six calls above must record one failure and carry on. Setting the gravity
        // throws instead.
        EXPECT_EQ(TakeFailures().size(), 6U);
        EXPECT_THROW(Physics::SetGravity(vector), RangeError);

        hinge->SetMotor({bad, bad});
        hinge->SetAnchor(vector);
        body->SetInertiaTensor(vector);
        body->linearDamping = bad;
        body->GetComponent<BoxCollider>()->SetSize(vector);
        // A finite value close to the top of float's range, so a check for infinity lets it pass,
        // but squaring it overflows.
        body->AddForce({3e38f, 0, 0});
        Log::Guard(nullptr, [&] { Time::SetFixedDeltaTime(bad); });
        TakeFailures();
        Step(5);
        // The normal step length is put back so that the next five steps run as usual and would
        // show any damage left behind.
        Time::SetFixedDeltaTime(stepSeconds);
        Step(5);
        for (const auto& each : {body, bystander})
            EXPECT_TRUE(each->Position().IsFinite() && each->Velocity().IsFinite() && each->Rotation().IsFinite());
    }
}

TEST_F(PhysicsTest, NestedBodiesMoveOnTheirOwnButAreCarriedByCode) {
    const auto outer = Spawn(R"({"components": [{"type": "Zendra.Rigidbody"}], "children": [{"position": [0, 0, 1],
        "components": [{"type": "Zendra.Rigidbody", "useGravity": false}]}]})")
                           ->GetComponent<Rigidbody>();
    const auto inner = outer->GetTransform()->GetChild(0)->GetComponent<Rigidbody>();
    StepSeconds(1);
    // The parent has fallen for a second, but the child ignores gravity and must stay where it
    // was, though its transform hangs under the falling one.
    EXPECT_THAT(inner->Position(), IsNear(Vector3::Forward, 1e-4f));
    const float shown = outer->InterpolatedPose().position.y - outer->Position().y;
    // The shown pose lies between the last two steps and so trails the current one. At a fraction
    // of 0.25 it is three quarters of a step behind, and for a falling body that means higher.
    EXPECT_NEAR(shown, -outer->Velocity().y * stepSeconds * (1 - Time::FixedStepFraction()), 0.005f);

    outer->MoveRotation(Quaternion::Euler(0, 90, 0));
    StepPhysics(2);
    // A turn made by code does carry the child: a quarter turn about Y takes its offset from
    // forward to right, while its height stays the same.
    EXPECT_THAT(inner->Position(), IsNear(Vector3::Right, 1e-4f));
}

// Creation order and depth are at odds here: the future child is made first, and it gets its
// parent only after a step has run. An order of writing settled before that must be renewed.
TEST_F(PhysicsTest, ABodyPutUnderAnotherBetweenStepsIsStillWrittenAfterIt) {
    // The floating one comes first, and first among bodies of one depth.
    const auto inner = Body({0, 0, 1}, R"({"type": "Zendra.SphereCollider", "radius": 0.1})");
    inner->useGravity = false;
    const auto outer = Body({});
    StepPhysics(1);
    inner->GetTransform()->SetParent(outer->GetTransform());
    StepPhysics(5);
    // Without a real fall of the parent, the check on the child would show nothing.
    EXPECT_LT(outer->Position().y, -0.01f);
    // Written before the falling one, it would be carried down with it.
    EXPECT_THAT(inner->GetTransform()->Position(), IsNear(Vector3::Forward, 1e-4f));
}

TEST_F(PhysicsTest, AVelocityGivenWhileInactiveSurvivesAndDoesNotTunnel) {
    Spawn(R"({"components": [{"type": "Zendra.BoxCollider", "size": [10, 0.02, 10]}]})");
    const auto body = Body({0, 5, 0}, R"({"type": "Zendra.SphereCollider", "radius": 0.05})");
    body->GetGameObject()->SetActive(false);
    // At 150 a second the body covers 3 units a step, far more than the plate's thickness of 0.02,
    // so comparing only the positions between steps would miss it. It should rest at 0.01 + 0.05 =
    // 0.06.
    body->SetVelocity({0, -150, 0});
    StepPhysics(2);
    body->GetGameObject()->SetActive(true);
    StepPhysics(10);
    EXPECT_NEAR(body->Position().y, 0.06f, 0.03f);
}

TEST_F(PhysicsTest, SpringsHoldTheirLoadAtAnyStepLengthUpToTheirCapAndLimit) {
    const struct {
        float step;
        const char* drive;
        float height;
    } cases[] = {
        {0.02f, "[200, 40]", 0.1f - 0.0981f}, {0.004f, "[200, 40]", 0.1f - 0.0981f}, {0.02f, "[200, 40, 10]", -0.5f}};
    for (const auto& [step, drive, height] : cases) {
        Time::SetFixedDeltaTime(step);
        const auto body = Body({}, fmt::format(R"({{"type": "Zendra.ConfigurableJoint", "yMotion": 0.5, "yDrive": {},
            "targetPosition": [0, 0.1, 0]}})",
                                               drive));
        // The sideways part has to vanish, because the joint leaves only Y free.
        body->SetVelocity({3, -1, 0});
        StepSeconds(1.5f);
        EXPECT_THAT(body->Position(), IsNear(Vector3::Up * height, 1e-3f)) << drive;
    }
}

TEST_F(PhysicsTest, AHingeMotorDrivesFreewheelsAndBrakes) {
    const auto wheel = Body({}, R"({"type": "Zendra.HingeJoint", "axis": [0, 0, 1], "useMotor": true,
        "motor": {"targetVelocity": 180, "force": 10, "freeSpin": true}})");
    const auto hinge = wheel->GetComponent<HingeJoint>();
    StepPhysics(10);
    // A force of 10 over 0.2 s gives a spin of 2, as this body has no collider and turns with an
    // inertia of 1. Another 0.2 s would give 4, but the motor stops pushing at its target of 180
    // degrees, or pi, a second.
    EXPECT_THAT(wheel->AngularVelocity(), IsNear(Vector3::Forward * 2, 1e-3f));
    StepPhysics(10);
    EXPECT_NEAR(wheel->AngularVelocity().z, Math::Pi, 1e-3f);
    // Faster than the target: with free spin the motor must not slow the wheel.
    wheel->SetAngularVelocity({0, 0, 6});
    StepPhysics(10);
    EXPECT_NEAR(wheel->AngularVelocity().z, 6, 1e-3f);
    // A target of zero with unlimited force, and free spin left out, works as a brake that stops
    // the wheel within one step.
    hinge->SetMotor({0, Math::Infinity});
    StepPhysics();
    EXPECT_NEAR(wheel->AngularVelocity().z, 0, 1e-3f);

    hinge->SetMotor({-90, 10});
    hinge->limits = {-20, 45};
    const Quaternion rest = wheel->Rotation();
    // Connecting again makes the present rotation the joint's zero, so the limits count from rest.
    // The motor would turn the wheel by -90 degrees in a second, but the limit holds it at -20,
    // which reads as 340.
    hinge->SetConnectedBody(nullptr);
    StepSeconds(1);
    EXPECT_NEAR((rest.Inverse() * wheel->Rotation()).EulerAngles().z, 340, 0.1f);
}

TEST_F(PhysicsTest, QueriesSeeTheSceneAsItIsNow) {
    const auto ground = Ground();
    for (const char* shape : {"Sphere", "Box", "Capsule"}) {
        const auto object = Spawn(fmt::format(
            R"({{"layer": "UI", "scale": [2, 2, 2], "components": [{{"type": "Zendra.{}Collider"}}]}})", shape));
        const auto collider = object->GetComponent<Collider>();
        // No step runs between this move and the queries, so they must pick up the new position
        // themselves.
        object->GetTransform()->SetPosition({7, 3, 0});
        const auto hit = Physics::Raycast({{10'007, 3, 0}, Vector3::Left});
        ASSERT_TRUE(hit) << shape;
        EXPECT_EQ(hit->collider, collider);
        // Scaled by 2, each shape reaches 1 unit from its centre at 7, so its surface is at 8. The
        // ray starts some 10,000 units away, which tests precision over a long distance.
        EXPECT_THAT(hit->point, IsNear(Vector3(8, 3, 0), 0.01f)) << shape;
        EXPECT_THAT(hit->normal, IsNear(Vector3::Right, 0.02f)) << shape;
        // The surface is 2 units from the ray's start, just beyond the permitted 1.9.
        EXPECT_FALSE(Physics::Raycast({{10, 3, 0}, Vector3::Left}, 1.9f));
        // The mask leaves out the object's layer, so the ray passes through it and meets the
        // ground 9 below.
        EXPECT_EQ(Physics::Raycast({{7, 9, 0}, Vector3::Down}, Math::Infinity, LayerMask::Of(0))->distance, 9);

        EXPECT_THAT(Physics::OverlapSphere({9, 3, 0}, 0.9f), IsEmpty());
        EXPECT_THAT(Physics::OverlapSphere({9, 3, 0}, 1.1f), ElementsAre(collider));
        // The larger sphere reaches the ground as well, and the result must list the ground first.
        EXPECT_THAT(Physics::OverlapSphere({9, 3, 0}, 10), ElementsAre(ground->GetComponent<Collider>(), collider));
        // An inactive object must drop out of the queries, or it would be found along with the
        // next shape at the same place.
        object->SetActive(false);
    }
}

} // namespace
} // namespace Zendra
