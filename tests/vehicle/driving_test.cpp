/*
 * Rides bikes over flat ground and checks the speed, position, pitch, sound and input data that
 * come out. A test sets `controls->held`, directly or through Hold; as frames are stepped, the
 * updater gathers the sources that carry its tag into the mounted bike, and the physics moves it.
 * DrivingTest runs its cases on a whole bike and on one assembled from slots, both mounted before
 * the body starts, while the BikeTest cases mount what they need themselves. Reported errors
 * collect until TakeFailures takes them out.
 */
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "net/data/vehicle_stats.h"
#include "support/allocations.h"
#include "vehicle/bike_test.h"
#include "vehicle/driving/character_collider.h"
#include "vehicle/driving/engine.h"

namespace Karvo::Vehicle {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr auto throttle = &VehicleInputData::forwardThrottle;

class DrivingTest : public BikeTest, public testing::WithParamInterface<const char*> {
protected:
    // Mount has to come first, as it is what sets `bike`. It also lets one second pass with no
    // control held, so the bike has time to settle before a test body begins.
    DrivingTest() {
        Mount(MakeBike(GetParam()));
        if (std::string_view(GetParam()) == "NewVehicle") {
            // As the race assembles it; the whole bike has its own in its template.
            const auto stats = New<Data::VehicleStats>();
            stats->Decode(JsonNode::Parse(Content::LoadNow("VehicleStats").Cast<TextAsset>()->text));
            bike->SetStats(stats);
        }
    }

    /// Degrees; positive with the nose up.
    float Pitch() const { return std::asin(bike->GetTransform()->Forward().y) * Math::Rad2Deg; }
};

INSTANTIATE_TEST_SUITE_P(Bikes, DrivingTest, testing::Values("Trial", "NewVehicle"),
                         [](const auto& info) { return info.param; });

// The second brake starts from the standstill that the first one left, without a new Mount.
// Passing a speed of 10 again therefore also shows that the joint on the rear wheel lets go under
// throttle.
TEST_P(DrivingTest, AcceleratesAndBrakesToALastingStop) {
    for (const auto brake : {&VehicleInputData::backwardThrotlle, &VehicleInputData::brake}) {
        Hold(throttle, 1, 3);
        EXPECT_GT(Speed(), 10);
        EXPECT_LT(Speed(), 13.5f);
        EXPECT_LT(std::abs(Pitch()), 10);

        Hold(brake, 1, 4);
        const Vector3 stop = Position();
        Hold(brake, 1, 2);
        EXPECT_LT(Vector3::Distance(Position(), stop), 0.01f);
        EXPECT_GT(bike->GetTransform()->Up().y, 0.95f);
        EXPECT_TRUE(bike->RearWheel()->GetComponent<FixedJoint>());
    }
}

TEST_P(DrivingTest, BackingLocksAStillWheelOnlyOnTheGround) {
    bike->GetTransform()->SetPositionAndRotation({0, 100, 0}, Quaternion::Euler(0, 90, 0));
    bike->GetComponentInParent<Vehicle>()->ResetForces();
    // Until the ground that it left has let go of it.
    StepSeconds(0.2f);
    Hold(&VehicleInputData::backwardThrotlle, 1, 0.5f);
    EXPECT_FALSE(bike->RearWheel()->GetComponent<FixedJoint>());
}

TEST_P(DrivingTest, TheBrakeHoldsOnASlope) {
    // Gravity is turned instead of the ground. Rotated by -15 degrees about Z, it keeps 0.97 of
    // its pull downwards and gains 0.26 towards -X, so a bike that faces +X stands as if headed
    // uphill.
    Physics::SetGravity(Quaternion::Euler(0, 0, -15) * Physics::Gravity());
    Hold(&VehicleInputData::backwardThrotlle, 1, 2);
    const Vector3 stop = Position();
    // StepSeconds leaves `held` alone, so the brake stays on for these two seconds. The Hold
    // further down clears it, and the bike rolls back.
    StepSeconds(2);
    EXPECT_LT(Vector3::Distance(Position(), stop), 0.01f);
    Hold(nullptr, 0, 1);
    EXPECT_LT(Speed(), -1);
}

TEST_P(DrivingTest, TiltsBothWaysInTheAir) {
    for (const float tilt : {-1.0f, 1.0f}) {
        bike->GetTransform()->SetPositionAndRotation({0, 100, 0}, Quaternion::Euler(0, 90, 0));
        bike->GetComponentInParent<Vehicle>()->ResetForces();
        // Long enough to pass 25 degrees, too short to turn over.
        Hold(&VehicleInputData::tilt, tilt, 0.4f);
        // A tilt of -1 lifts the nose and 1 lowers it, so the factor -tilt makes both results
        // positive. Pitch comes from an arcsine and folds back past 90 degrees, so a bike that
        // went over would read a smaller angle.
        EXPECT_GT(Pitch() * -tilt, 25);
    }
}

TEST_P(DrivingTest, TurnsOverQuicklyInTheAirAndPullsAWheelie) {
    for (const float tilt : {-1.0f, 1.0f}) {
        bike->GetTransform()->SetPositionAndRotation({0, 100, 0}, Quaternion::Euler(0, 90, 0));
        bike->GetComponentInParent<Vehicle>()->ResetForces();
        const Quaternion level = bike->GetTransform()->Rotation();
        Hold(&VehicleInputData::tilt, tilt, 0.5f);
        // Unlike Pitch, this angle has no sign and grows up to 180 degrees, so one limit serves
        // both directions even past the vertical.
        EXPECT_GT(Quaternion::Angle(level, bike->GetTransform()->Rotation()), 45) << "tilt " << tilt;
    }

    Mount(bike->GetComponentInParent<Vehicle>());
    Hold(throttle, 1, 1.5f);
    // Set directly, since Hold would clear the throttle that has to stay on with it.
    controls->held.tilt = -1;
    float highest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        Step();
        highest = std::max(highest, Pitch());
    }
    EXPECT_GT(highest, 10) << "the front wheel lifts";
}

TEST_P(DrivingTest, JumpsAgainOnlyAfterRecovering) {
    controls->held.jump = true;
    int takeOffs = 0;
    float height = 0;
    for (int frame = 0; frame < 130; ++frame) {
        const bool wasLow = Position().y < 0.4f;
        Step();
        // Counts a crossing: below 0.4 before the step and at or above it after. Frames spent
        // higher up add nothing, so a long flight is one take-off.
        takeOffs += wasLow && Position().y >= 0.4f;
        height = std::max(height, Position().y);
    }
    EXPECT_EQ(takeOffs, 2);
    EXPECT_GT(height, 0.7f);

    // A jump that is cut short does not block the next.
    bike->GetGameObject()->SetActive(false);
    updater->listener = nullptr;
    // The bike is inactive here, hence the `true` in the lookup. Mount switches it on again and
    // ends by clearing the controls, so the jump has to be pressed after it.
    Mount(bike->GetComponentInParent<Vehicle>(true));
    controls->held.jump = true;
    EXPECT_TRUE(StepUntil([&] { return Position().y > 0.4f; }, 60));
}

TEST_P(DrivingTest, OnlyAContactAboveTheRidersWaistKills) {
    int deaths = 0;
    bike->died += [&] { ++deaths; };
    const auto obstacle = Spawn(R"({"components": [{"type": "Zendra.SphereCollider", "radius": 0.05}]})");
    const auto collider = bike->GetCharacterCollider()->GetComponent<SphereCollider>();
    // Puts the obstacle where its surface just meets the rider's collider on the given side: the
    // centres lie the collider's radius plus the obstacle's 0.05 apart. The count is returned and
    // set back to zero, so a touch answers for the deaths since the one before.
    const auto touch = [&](Vector3 side) {
        obstacle->GetTransform()->SetPosition(
            collider->GetTransform()->TransformPoint(collider->Center() + side * (collider->Radius() + 0.05f)));
        Step(3);
        return std::exchange(deaths, 0);
    };
    EXPECT_EQ(touch(Vector3::Down), 0);
    EXPECT_GT(touch(Vector3::Up), 0);
    // The count is not reset between here and the next touch, so the zero expected there covers
    // two things: Kill raises no `died` of its own, and a rider already killed reports no further
    // contact.
    bike->Kill();
    EXPECT_EQ(touch(Vector3::Up), 0);
    bike->Alive();
    EXPECT_GT(touch(Vector3::Up), 0);

    // Each point level with the waist or above it counts once.
    const Ref<Transform> waist = collider->GetTransform()->Find("Waist");
    const Vector3 level = waist->Position();
    // Handed straight to the listener, so the heights are exact and no physics step takes part.
    // The level point and the upper one count and the lower one does not, which makes 2. The upper
    // one counts although it names no other collider.
    Collision collision{.contacts = {{.point = level, .otherCollider = obstacle->GetComponent<SphereCollider>()},
                                     {.point = waist->TransformPoint(Vector3::Down)},
                                     {.point = waist->TransformPoint(Vector3::Up)}}};
    static_cast<IContactListener&>(*bike->GetCharacterCollider()).OnCollisionEnter(collision);
    EXPECT_EQ(deaths, 2);
}

TEST_P(DrivingTest, TheEngineSoundsLoadedOnlyUnderThrottleOnTheGround) {
    const auto engine = bike->GetComponentInChildren<Engine>();
    EXPECT_EQ(engine->CurrentMode(), Engine::Mode::Idle);
    Hold(throttle, 1, 2.5f);
    EXPECT_EQ(engine->CurrentMode(), Engine::Mode::Throttle);
    EXPECT_GT(bike->RearWheel()->AudioVolume(), 0.6f);
    // The throttle is still held, so the return to idle comes from losing the ground alone.
    ground->SetActive(false);
    StepSeconds(0.2f);
    EXPECT_EQ(engine->CurrentMode(), Engine::Mode::Idle);
    EXPECT_EQ(bike->RearWheel()->AudioVolume(), 0);
}

TEST_F(BikeTest, TheEngineSoundGoesBackToTheLoopsBeginningOnceItReachesTheEnd) {
    // It starts right on the end of its loop: a source set to a time reads exactly that time until it is next heard.
    // Idle, it never seeks a throttle start, also when it picks a new pitch.
    const auto source = Spawn(R"({"components": [
        {"type": "Zendra.AudioSource", "clip": {"asset": "Engine@Clip"}, "loop": true},
        {"type": "Karvo.Vehicle.Engine", "_idleInit": 1.5, "_idleBegin": 0.25, "_idleEnd": 1.5, "_throttleInit": [0.9]}]})")
                            ->GetComponent<AudioSource>();
    Step();
    EXPECT_EQ(source->Time(), 0.25f);
    // The most that one frame plays, at the highest pitch that the engine picks.
    constexpr float mostInAFrame = 1.1f * FrameSeconds;
    int jumps = 0;
    for (int frame = 0; frame < 240; ++frame) {
        const float before = source->Time();
        Step();
        // The engine may notice the end of the loop after playing past it, so the time can exceed
        // 1.5 by less than one frame's worth. A bigger rise within a frame would be a seek
        // forward, such as one to the throttle start at 0.9.
        ASSERT_LT(source->Time(), 1.5f + mostInAFrame) << "frame " << frame;
        ASSERT_LE(source->Time(), before + mostInAFrame) << "frame " << frame;
        if (source->Time() < before) {
            ASSERT_GE(before, 1.5f) << "frame " << frame;
            ASSERT_EQ(source->Time(), 0.25f) << "frame " << frame;
            ++jumps;
        }
    }
    EXPECT_GE(jumps, 2);
}

#if __has_feature(address_sanitizer)
TEST_P(DrivingTest, TheInputTickAllocatesNothing) {
    // Half a second of riding lets whatever is made on first use exist before the count.
    // InvokeUpdate is then called by hand, so the rest of a frame stays out of it.
    Hold(throttle, 1, 0.5f);
    controls->held.tilt = 1;
    EXPECT_EQ(Testing::CountAllocations([&] { updater->InvokeUpdate(); }), 0);
}
#endif

TEST_F(BikeTest, ABikeIsSteppedAndTakesInputOnlyOnceItHasARearWheel) {
    // Woken before it is assembled, a modular bike has its frame body but no wheels, and its rebuild fails.
    const Ref<NewVehicle> vehicle = BareBike();
    // Mount activates the bike, which is what wakes it. Taking out the one report that this brings
    // leaves the list empty for the check after the throttle.
    Mount(vehicle);
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("in the slot \"Frame\""))) << "and no physics step failed";
    Hold(throttle, 1, 0.5f);
    EXPECT_FALSE(bike->vehicleInputData);
    EXPECT_THAT(TakeFailures(), IsEmpty());

    Assemble(vehicle);
    Mount(vehicle);
    Hold(throttle, 1, 2);
    EXPECT_TRUE(bike->vehicleInputData);
    EXPECT_GT(Speed(), 5);
}

TEST_F(BikeTest, SourcesOfTheUpdatersTagAddUp) {
    Mount(MakeBike("Trial"));
    const auto keyboard = Spawn(R"({"components": [
        {"type": "Karvo.Vehicle.KeyboardVehicleInput", "sourceTag": "LocalPlayer"}]})");
    // Enabling the keyboard has registered it already, so from here it counts twice: left gives -1
    // - 1 = -2 and down gives 1 + 1 = 2. The fixture's Controls assigns its data instead of
    // adding, which leaves the sum intact because it goes before the keyboard.
    VehicleInput::AddInputSource(keyboard->GetComponent<IVehicleInputSource>());
    Input::Feed(Input::KeyEvent{Key::LeftArrow, true});
    Input::Feed(Input::KeyEvent{Key::DownArrow, true});
    Step(2);
    // Kept for the checks below: the updater refills this same object, and sums such as -2 stay
    // unclamped in it.
    const Ref<VehicleInputData> input = bike->vehicleInputData;
    EXPECT_EQ(std::tuple(input->tilt, input->backwardThrotlle, input->brake), std::tuple(-2, 2, 0));

    updater->sourceTag = "StopInput";
    Step(2);
    EXPECT_EQ(input->tilt, 0);
    updater->sourceTag = "LocalPlayer";
    // Both registrations go when the keyboard is disabled. Enabling it again further down makes a
    // single one, so the keys, still pressed, then give -1 and 1.
    keyboard->SetActive(false);
    Step(2);
    EXPECT_EQ(input->tilt, 0);

    // Enabled without a listener, an updater looks for one on the object it was given.
    updater->listener = nullptr;
    updater->listenerGO = bike->GetGameObject();
    updater->SetEnabled(false);
    updater->SetEnabled(true);
    EXPECT_EQ(updater->listener, bike.Cast<IVehicleInputListener>());
    keyboard->SetActive(true);
    Step(2);
    EXPECT_EQ(std::tuple(input->tilt, input->backwardThrotlle), std::tuple(-1, 1));
}

TEST_F(BikeTest, EachHeldKeyAddsItsOwnInput) {
    const auto keyboard = Spawn(R"({"components": [
        {"type": "Karvo.Vehicle.KeyboardVehicleInput", "sourceTag": "LocalPlayer", "jumpKeyCode": "J"}]})");
    const auto source = keyboard->GetComponent<IVehicleInputSource>();
    struct Case {
        std::vector<Key> held;
        float tilt, forward, backward;
        bool jump;
    };
    const Case cases[] = {
        {{Key::LeftArrow}, -1, 0, 0, false},
        {{Key::RightArrow}, 1, 0, 0, false},
        {{Key::LeftArrow, Key::RightArrow}, 0, 0, 0, false},
        {{Key::UpArrow}, 0, 1, 0, false},
        {{Key::DownArrow}, 0, 0, 1, false},
        {{Key::J}, 0, 0, 0, true},
        {{Key::Space}, 0, 0, 0, false},
    };
    for (const Case& row : cases) {
        for (const Key key : row.held)
            Input::Feed(Input::KeyEvent{key, true});
        Step();
        const auto input = New<VehicleInputData>();
        // A value that was there before tells adding from assigning: the up arrow makes 0.5 + 1 =
        // 1.5, and the other rows leave 0.5.
        input->forwardThrottle = 0.5f;
        source->UpdateInput(input);
        EXPECT_EQ(std::tuple(input->tilt, input->forwardThrottle, input->backwardThrotlle, input->brake, input->jump),
                  std::tuple(row.tilt, row.forward + 0.5f, row.backward, 0.0f, row.jump))
            << testing::PrintToString(row.held);
        for (const Key key : row.held)
            Input::Feed(Input::KeyEvent{key, false});
        Step();
    }
}

TEST(VehicleInputDataTest, NormalizingClampsTheTiltToOneEitherWayAndTheRestToZeroToOne) {
    struct Case {
        VehicleInputData given;
        VehicleInputData normalized;
    };
    const auto input = [](float backward, float brake, float forward, bool jump, float tilt) {
        VehicleInputData data;
        data.backwardThrotlle = backward;
        data.brake = brake;
        data.forwardThrottle = forward;
        data.jump = jump;
        data.tilt = tilt;
        return data;
    };
    const Case cases[] = {
        {input(2, 3, 4, true, -2), input(1, 1, 1, true, -1)},
        {input(-1, -0.5f, -3, false, 2), input(0, 0, 0, false, 1)},
        {input(0.25f, 0.5f, 0.75f, true, -0.5f), input(0.25f, 0.5f, 0.75f, true, -0.5f)},
        {input(1, 0, 1, false, 0), input(1, 0, 1, false, 0)},
    };
    for (const Case& row : cases) {
        VehicleInputData data = row.given;
        data.Normalize();
        const auto fields = [](const VehicleInputData& d) {
            return std::tuple(d.backwardThrotlle, d.brake, d.forwardThrottle, d.jump, d.tilt);
        };
        EXPECT_EQ(fields(data), fields(row.normalized)) << testing::PrintToString(fields(row.given));
    }
}

TEST_F(BikeTest, AWheelTellsTheNormalOfWhatItTouches) {
    Mount(MakeBike("Trial"));
    const auto wheel = bike->RearWheel();
    ASSERT_TRUE(wheel->ContactNormal());
    EXPECT_LT(Vector3::Distance(*wheel->ContactNormal(), Vector3::Up), 1e-3f);

    bike->GetTransform()->SetPositionAndRotation({0, 100, 0}, Quaternion::Euler(0, 90, 0));
    bike->GetComponentInParent<Vehicle>()->ResetForces();
    Step(2);
    EXPECT_FALSE(wheel->ContactNormal());
}

TEST_F(BikeTest, AWheelWithASourceButNoSoundKeepsItSilent) {
    const auto source = Spawn(R"({"components": [{"type": "Zendra.Rigidbody", "useGravity": false},
        {"type": "Zendra.SphereCollider"}, {"type": "Zendra.AudioSource", "volume": 1}, {"type": "Karvo.Vehicle.Wheel"}]})")
                            ->GetComponent<AudioSource>();
    StepSeconds(0.5f);
    EXPECT_EQ(source->volume, 0);
    EXPECT_THAT(TakeFailures(), IsEmpty());
}

TEST_F(BikeTest, ABikeMissingItsRailFollowerOrItsRiderJointRidesWithoutErrors) {
    for (const char* missing : {"_rail", "_characterJoint"}) {
        SCOPED_TRACE(missing);
        Mount(MakeBike("Trial"));
        // Cleared through reflection once the bike is up, so it is the riding that meets the empty
        // reference and not the start.
        bike->GetType().FindMember(missing)->Set(bike, Value());
        Hold(throttle, 1, 0.5f);
        EXPECT_THAT(TakeFailures(), IsEmpty());
        DestroyImmediate(bike->GetGameObject());
    }
}

TEST_F(BikeTest, WithoutItsFrameOrTwoWheelsTheModelSwitchesItselfOff) {
    Mount(MakeBike("Trial"));
    const Member& frame = *bike->GetType().FindMember("_bike");
    const Ref<Rigidbody> body = bike->GetVehicle();
    const std::vector<Ref<Wheel>> wheels = bike->Wheels();
    ASSERT_GE(wheels.size(), 2u);
    struct Case {
        const char* name;
        bool withFrame;
        std::vector<Ref<Wheel>> wheels;
    };
    const Case cases[] = {
        {"no frame", false, wheels},
        {"one wheel", true, {wheels[0]}},
        {"a missing first wheel", true, {nullptr, wheels[1]}},
        {"a missing second wheel", true, {wheels[0], nullptr}},
    };
    for (const Case& row : cases) {
        frame.Set(bike, row.withFrame ? Value(body) : Value());
        bike->SetWheels(row.wheels);
        EXPECT_NO_THROW(bike->Init()) << row.name;
        EXPECT_FALSE(bike->Enabled()) << row.name;

        // With its parts back, Init switches the model on again. The next row thus starts from an
        // enabled model, and its own gap is what turns it off.
        frame.Set(bike, body);
        bike->SetWheels(wheels);
        bike->Init();
        EXPECT_TRUE(bike->Enabled()) << row.name;
    }
}

TEST_F(BikeTest, AWholeBikeTakesItsStatsAndItsViewFollows) {
    const auto vehicle =
        Finish(Vehicle::Create(JsonNode::Parse(R"({"key": "Trial", "stats": {"Velocity": 600, "Power": 85}})"), 1));
    EXPECT_FALSE(vehicle->DynamicObject()->ActiveSelf());
    Mount(vehicle);
    Hold(throttle, 1, 2);
    // 600 degrees a second are 10.47 radians, and times 0.3518735 that gives 3.68. The throttle
    // test passes 10 with the usual stats, so the ones given here have taken effect.
    EXPECT_NEAR(Speed(), 600 * Math::Deg2Rad * 0.3518735f, 0.25f);
    const auto shownWheel = vehicle->View()->GetTransform()->Find("Swingarm/RearWheel");
    EXPECT_LT(Vector3::Distance(shownWheel->Position(), bike->RearWheel()->GetTransform()->Position()), 1e-3f);

    vehicle->DestroyDynamic();
    Step(2);
    EXPECT_TRUE(!bike && vehicle->View());

    EXPECT_THROW(Finish(Vehicle::Create(std::string("Missing"), 1)), NullReferenceError);
    TakeFailures();
}

} // namespace
} // namespace Karvo::Vehicle
