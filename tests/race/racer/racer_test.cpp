/*
 * Runs a Racer through crashes, respawns, finishes, loading and conversion to a ghost on a small
 * simulated track. The fixture builds one Track with a rail and two check points; MakeRacer then
 * adds a racer with a seated rider, and tests move time on with Step and StepSeconds. Results are
 * read from the racer's flags and counters, from where its parts hang in the scene tree and from
 * the failures logged. Order matters: a kill counts only once Run was called, and a load must go
 * through the fixture's Finish(task) before its result is used, which is not the racer's own
 * Finish().
 */
#include "race/racer/racer.h"

#include "engine/audio/audio_source.h"
#include "engine/render/renderer.h"
#include "engine/scene/layer_mask.h"
#include "race/hud/ghost_name_view.h"
#include "race/racer/track_rail_follow.h"
#include "race/recording/record_scheme.h"
#include "race/track/track.h"
#include "vehicle/bike_test.h"
#include "vehicle/driving/character_collider.h"
#include "vehicle/rider/character.h"
#include "vehicle/rider/character_speaker.h"

namespace Karvo::Track {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Vehicle::Code::GhostNameView;
using Vehicle::Code::RacerEvents;

// Keeps the events in order of arrival. A test only adds it to the racer's own game object and
// registers it nowhere else, so it hears what happens after that moment and nothing of earlier
// spawns.
struct EventLog final : Scriptlet, Vehicle::Code::IRacerEventListener {
    void OnRacerEvent(const Ref<Track>& /*track*/, const Ref<Racer>& /*racer*/, RacerEvents e) override {
        heard.push_back(e);
    }

    std::vector<RacerEvents> heard;
};

class RacerTest : public Vehicle::BikeTest {
protected:
    // Auto start goes off before the Track component is made, so that a race begins when a test
    // calls Run. The rail spans x from -10 to 150 and so reaches past both check points, at 5 and
    // 100. Start's turn of 90 degrees about y brings its z axis onto x, the course of the rail.
    RacerTest() {
        Track::DisableAutoStart();
        const auto root = Spawn(R"({"name": "Track", "components": [{"type": "Karvo.Track.Track"}], "children": [
            {"name": "Rail", "components": [
                {"type": "Zendra.Spline", "points": [[-10, 0, 0], [50, 0, 0], [150, 0, 0]]},
                {"type": "Karvo.Track.TrackRail", "_spline": {"object": "Track/Rail"}}]},
            {"name": "Start", "position": [5, 0, 0], "rotation": [0, 90, 0],
             "components": [{"type": "Karvo.Track.TrackCheckPoint"}]},
            {"name": "End", "position": [100, 0, 0], "components": [{"type": "Karvo.Track.TrackCheckPoint"}]}]})");
        track = root->GetComponent<Track>();
        track->SetTrackRail(root->GetComponentInChildren<TrackRail>());
    }

    // The rail follower is put on the bike's body before the racer is made, and the racer has
    // joined the track before it is spawned. The racer returned is spawned but not yet racing, so
    // a test that wants a crash to count has to call Run first.
    Ref<Racer> MakeRacer(const std::string& bikeKey = "Trial") {
        const auto vehicle = MakeBike(bikeKey);
        vehicle->DynamicObject()->GetOrAddComponent<TrackRailFollow>();
        const auto racer = Racer::CreateFrom(Finish(Character::Character::Create("Sam", "", "", 1)), vehicle);
        Finish(track->AddRacer(racer));
        racer->Spawn(true);
        Step(3);
        return racer;
    }

    // Ghost tests need this content before they convert a racer. The transparent blending is the
    // mark by which they later recognise the ghost material on a renderer.
    void AddGhostContent() {
        AddContent("GhostMaterial", R"({"asset": {"type": "Zendra.Material", "blending": "Transparent"}})");
        AddContent("GhostNameView",
                   R"({"template": {"name": "Tag", "components": [{"type": "Karvo.Vehicle.Code.GhostNameView",
            "_iconImage": {"object": "Icon"}, "_nameText": {"object": "Name"}}], "children": [
            {"name": "Icon", "components": [{"type": "Zendra.Image"}]},
            {"name": "Name", "components": [{"type": "Zendra.Label"}]}]}})");
        GameObject::Create()->AddComponent<Vehicle::Code::BeforeGameLayerContainerComponent>();
    }

    // Exactly one of the ragdoll and the seated IK rig may be active, so false also means that the
    // rig is showing. The check runs on each call, but callers that combine this with the crashed
    // flag by && or || skip it when the flag already decides.
    static bool ShowsRagdoll(const Ref<Racer>& racer) {
        const bool ragdoll = racer->GetCharacter()->Ragdoll()->GetGameObject()->ActiveInHierarchy();
        EXPECT_NE(ragdoll, racer->GetCharacter()->GetRiderIK()->GetGameObject()->ActiveInHierarchy());
        return ragdoll;
    }

    Ref<Track> track;
};

TEST_F(RacerTest, ACrashCountsOnceAndRespawnsAfterFourSeconds) {
    const auto racer = MakeRacer();
    const auto body = racer->GetVehicle()->GetDynamic();
    racer->Spawn(false);
    // The body is set one unit above the check point: Start is at (5, 0, 0), the body at (5, 1,
    // 0).
    EXPECT_LT(Vector3::Distance(body->GetTransform()->Position(), {5, 1, 0}), 1e-4f);
    const auto events = racer->GetGameObject()->AddComponent<EventLog>();
    racer->Kill(true);
    EXPECT_FALSE(racer->crashed) << "it does not race yet";

    racer->Run();
    body->OnDied();
    // The second death comes while the racer is already crashed. It must add neither to the count
    // nor to the events, which the exact list below would reveal.
    body->OnDied();
    EXPECT_EQ(racer->crashes, 1);
    EXPECT_THAT(events->heard, ElementsAre(RacerEvents::Die, RacerEvents::Hurt));
    // The two waits bracket the delay: at 3.9 seconds the rider still lies there, at 4.2 the racer
    // is back.
    StepSeconds(3.9f);
    EXPECT_TRUE(racer->crashed && ShowsRagdoll(racer));
    StepSeconds(0.3f);
    EXPECT_FALSE(racer->crashed || ShowsRagdoll(racer));
    EXPECT_THAT(events->heard, Contains(RacerEvents::Alive));

    // The race starts over, and back on the bike a blow to the rider's head crashes it again.
    racer->Run();
    // The probe has radius 0.05, and its centre goes that far beyond the top of the head, measured
    // in the head's local space. At unit scale the two spheres just touch: a head of radius 0.1
    // would put the probe 0.15 above its centre.
    const auto head = body->GetCharacterCollider()->GetComponent<SphereCollider>();
    Spawn(R"({"components": [{"type": "Zendra.SphereCollider", "radius": 0.05}]})")
        ->GetTransform()
        ->SetPosition(head->GetTransform()->TransformPoint(head->Center() + Vector3::Up * (head->Radius() + 0.05f)));
    Step(3);
    EXPECT_TRUE(racer->crashed);
    // The count goes on from the first crash; neither the respawn nor the new Run resets it.
    EXPECT_EQ(racer->crashes, 2);
}

TEST_F(RacerTest, AKillInTheFrameItsBikeIsMadeThrowsTheRiderAndRespawns) {
    // MakeRacer is no use here, since it steps three times before it returns. The parts are put
    // together by hand instead.
    const auto rider = Finish(Character::Character::Create("Sam", "", "", 1));
    // Nothing steps between the load and the crash, so the bike's own start has not run.
    const auto racer = Racer::CreateFrom(rider, Finish(Vehicle::Vehicle::Create(std::string("Trial"), 1)));
    Finish(track->AddRacer(racer));
    racer->Spawn(true);
    racer->Run();
    racer->Kill(true);
    EXPECT_TRUE(racer->crashed && ShowsRagdoll(racer));
    EXPECT_TRUE(racer->GetVehicle()->GetDynamic()->GetCharacter()) << "the rider is thrown with the bike's motion";
    // Kill(true) arms the four second restart in this early state too, so 4.3 seconds are enough
    // to be seated again.
    StepSeconds(4.3f);
    EXPECT_FALSE(racer->crashed || ShowsRagdoll(racer));
}

TEST_F(RacerTest, ASpawnCancelsThePendingRestartAndAKillWithoutRespawnArmsNone) {
    const auto racer = MakeRacer();
    racer->Run();
    racer->Kill(true);
    StepSeconds(1);
    // The first kill would respawn the racer at 4 seconds. This spawn comes at 1 second, and the
    // kill after it would be due at 5 if it armed a restart. The wait ends at 5.5, past both
    // times, so a racer that is still crashed proves that neither restart ran.
    racer->Spawn(true);
    racer->Kill(false);
    StepSeconds(4.5f);
    EXPECT_TRUE(racer->crashed);
    // The second kill counts without another Run, so a spawn in mid race leaves the racer racing.
    EXPECT_EQ(racer->crashes, 2);
}

TEST_F(RacerTest, FinishingFreezesTheBikeUnlessItRacesAgain) {
    const auto racer = MakeRacer();
    const auto body = racer->GetVehicle()->GetDynamic();
    int recordsEnded = 0;
    racer->onRecordFinished += [&] { ++recordsEnded; };
    racer->Run();
    racer->Finish();
    // The freeze is looked for 1.1 seconds after the finish. The second half relies on it being
    // delayed: there the racer is spawned and runs again within a few steps, and the same wait
    // must then find the bike free.
    StepSeconds(1.1f);
    EXPECT_TRUE(body->GetRigidbody()->IsKinematic());
    EXPECT_FALSE(body->GetTrackRailFollow()->Enabled());

    racer->Run();
    racer->Finish();
    Step();
    racer->Spawn(true);
    Step(2);
    racer->Run();
    StepSeconds(1.1f);
    // Both finishes end a record, including the one whose freeze was dropped.
    EXPECT_EQ(recordsEnded, 2);
    EXPECT_FALSE(body->GetRigidbody()->IsKinematic());
    EXPECT_TRUE(body->GetTrackRailFollow()->Enabled());
}

TEST_F(RacerTest, OnlyItsPresentBikeKillsOrRemountsTheRider) {
    const auto racer = MakeRacer("NewVehicle");
    const auto old = racer->GetVehicle().Cast<Vehicle::NewVehicle>();
    int resurrections = 0;
    racer->OnRessurected += [&] { ++resurrections; };
    // Setting the bike it already has must not subscribe the racer twice. If it did, the single
    // rebuild below would raise two resurrections instead of one.
    racer->SetVehicle(old);
    old->OnRebuild();
    EXPECT_EQ(resurrections, 1);

    racer->SetVehicle(MakeBike("Trial"));
    EXPECT_TRUE(racer->GetCharacter()->GetRiderIK()->GetTransform()->IsChildOf(racer->GetVehicle()->GetTransform()));
    racer->Run();
    // The old bike still exists after the swap, but its rebuild and its death must no longer reach
    // the racer. The count moves from 1 to 2 for the new bike alone, and the racer does not crash
    // although it is racing.
    old->OnRebuild();
    old->GetDynamic()->OnDied();
    EXPECT_EQ(resurrections, 2);
    EXPECT_FALSE(racer->crashed);
}

TEST_F(RacerTest, TheFactoriesSeatTheRiderTheyLoadOnTheBike) {
    const Ref<Transform> start =
        Spawn(R"({"name": "Pit", "position": [7, 0, 2], "rotation": [0, 90, 0]})")->GetTransform();
    // A case without bodyAt is created but not spawned, so its position is not checked. The other
    // starts at (7, 0, 2) and, as at a check point, has its body one unit higher, at (7, 1, 2).
    const struct {
        const char* name;
        std::function<Task<Ref<Racer>>()> create;
        std::optional<Vector3> bodyAt;
    } cases[] = {
        {"from data",
         [] {
             return Racer::Create(
                 JsonNode::Parse(R"({"key": "Sam"})"),
                 JsonNode::Parse(R"({"key": "Trial", "stats": {"Velocity": 5, "Power": 5, "Agility": 5}})"));
         },
         std::nullopt},
        {"spawned in a container", [&] { return Racer::CreateAndSpawn("Sam", "Trial", start); }, Vector3(7, 1, 2)},
    };
    for (const auto& [name, create, bodyAt] : cases) {
        const Ref<Racer> racer = Finish(create());
        ASSERT_TRUE(racer) << name;
        EXPECT_EQ(racer->Name(), "Default Racer") << name;
        const Ref<Vehicle::Vehicle> vehicle = racer->GetVehicle();
        ASSERT_TRUE(vehicle && vehicle->GetDynamic()) << name;
        EXPECT_EQ(vehicle->GetTransform()->Parent(), racer->GetTransform()) << name;
        const Ref<Character::Character> rider = racer->GetCharacter();
        ASSERT_TRUE(rider) << name;
        EXPECT_EQ(rider->Name(), "Sam") << name;
        EXPECT_EQ(rider->GetTransform()->Parent(), racer->GetTransform()) << name;
        // Mounting splits the rider: its own object stays under the racer, while its IK rig hangs
        // under the bike's body.
        EXPECT_EQ(rider->GetRiderIK()->GetTransform()->Parent(), vehicle->DynamicObject()->GetTransform())
            << name << ": mounted";
        if (bodyAt) {
            EXPECT_LT(Vector3::Distance(vehicle->DynamicObject()->GetTransform()->Position(), *bodyAt), 1e-4f) << name;
            EXPECT_FALSE(racer->crashed) << name;
        }
        racer->Destroy();
        Step();
    }
}

TEST_F(RacerTest, ARacerPlacedInATestSceneLoadsItsRiderOntoItsBikeWhenItStarts) {
    const struct {
        const char* bike;
        const char* riderKey;
        bool loads;
    } cases[] = {{"Trial", "Sam", true}, {"NewVehicle", "Sam", true}, {"Trial", "Nobody", false}};
    for (const auto& [bikeKey, riderKey, loads] : cases) {
        // The object is made inactive so that the bike can be assigned before the racer starts and
        // loads. Doubled braces come out of fmt::format as single ones; the lone pair takes the
        // rider key.
        const Ref<GameObject> object = Spawn(fmt::format(R"({{"name": "Placed", "active": false, "components": [
            {{"type": "Karvo.Track.Racer", "_autoLoad_Test": true, "_character": {{"object": "Placed/Rider"}}}}],
            "children": [{{"name": "Rider", "components": [{{"type": "Karvo.Character.Character", "_assetKey": "{}"}}]}}]}})",
                                                         riderKey));
        const Ref<Racer> racer = object->GetComponent<Racer>();
        const Ref<Vehicle::Vehicle> vehicle = MakeBike(bikeKey);
        vehicle->GetGameObject()->SetActive(true);
        // The bike is made by MakeBike rather than in the JSON, so the field is set through
        // reflection.
        Type::Find("Karvo.Track.Racer")->FindMember("_vehicle")->Set(racer, Value(vehicle));
        object->SetActive(true);
        Step(5);
        const std::string name = std::string(bikeKey) + " " + riderKey;
        // Comparing with loads checks both outcomes: when the rider fails to load, the bike must
        // not be moved under the racer either.
        EXPECT_EQ(vehicle->GetTransform()->Parent() == racer->GetTransform(), loads) << name;
        const Ref<Character::Character> rider = racer->GetCharacter();
        EXPECT_EQ(rider->GetRiderIK() &&
                      rider->GetRiderIK()->GetTransform()->Parent() == vehicle->DynamicObject()->GetTransform(),
                  loads)
            << name;
        const auto failures = TakeFailures();
        if (loads)
            EXPECT_THAT(failures, IsEmpty()) << name;
        else
            EXPECT_THAT(failures, Contains(HasSubstr("The rider \"Nobody\" lacks a template."))) << name;
        racer->Destroy();
        Step();
    }
}

TEST_F(RacerTest, TheSameRiderIsLoadedAgainOnlyInTheShowroom) {
    const auto racer = MakeRacer("NewVehicle");
    const auto rider = racer->GetCharacter();
    // The key matches the present rider, so the task is complete on return, without Finish, and
    // the rider object stays the same.
    EXPECT_TRUE(racer->LoadCharacter("Sam").IsCompleted());
    EXPECT_EQ(racer->GetCharacter(), rider);
    EXPECT_FALSE(racer->IsGhostRacer());

    racer->GetVehicle().Cast<Vehicle::NewVehicle>()->MakeForLobby();
    Finish(racer->LoadCharacter("Sam"));
    Step();
    // The old reference tests false once its object is destroyed, which shows that the same key
    // brought a new rider here.
    EXPECT_FALSE(rider);
    EXPECT_TRUE(racer->IsGhostRacer());

    // A racer without a rider holds the empty key, so asking for that key loads nothing.
    const auto empty = Racer::CreateFrom(nullptr, nullptr);
    EXPECT_NO_THROW(Finish(empty->LoadCharacter("")));
    EXPECT_FALSE(empty->GetCharacter());
}

TEST_F(RacerTest, AConvertedGhostKeepsItsRiderAndTouchesNothing) {
    AddGhostContent();
    for (const std::string key : {"Trial", "NewVehicle"}) {
        SCOPED_TRACE(key);
        const auto ghost = MakeRacer(key);
        // Counts afresh on each call, inactive children included, so the values before and after
        // the conversion can be compared.
        const auto recorded = [&] {
            return ghost->GetComponentsInChildren<Quarnel::Recording::GameObjectRecordDataComponent>(true).size();
        };
        const size_t recordedBefore = recorded();
        ASSERT_EQ(Finish(Racer::ConvertToGhost(ghost, "Rival", "")), ghost);
        Step(2);
        EXPECT_EQ(recorded(), recordedBefore);
        // The two kinds of bike differ here: a ghost on "Trial" loses its dynamic body, one on
        // "NewVehicle" keeps it.
        EXPECT_EQ(ghost->GetVehicle()->GetDynamic().IsAssigned(), key == "NewVehicle");
        EXPECT_EQ(ghost->GetGameObject()->Layer(), 1);

        ghost->Run();
        ghost->Kill(false);
        EXPECT_TRUE(ShowsRagdoll(ghost));
        ghost->Spawn(true);
        Step(2);
        EXPECT_FALSE(ShowsRagdoll(ghost));
        // The layer is 1 right after the conversion and becomes the ghost layer by the time the
        // ghost has been spawned.
        EXPECT_EQ(ghost->GetGameObject()->Layer(), LayerMask::NameToLayer("RacerGhost"));
        EXPECT_THAT(ghost->GetComponentsInChildren<Character::CharacterSpeaker>(true), IsEmpty());
        EXPECT_FALSE(ghost->GetComponentInChildren<TrackRailFollow>()->Enabled());
        // Speakers are gone altogether, whereas colliders and audio sources remain as disabled
        // components. Inactive children are searched too, so that parts hidden at the moment are
        // not missed.
        for (const auto& collider : ghost->GetComponentsInChildren<Collider>(true))
            EXPECT_FALSE(collider->Enabled()) << collider->Name();
        for (const auto& source : ghost->GetComponentsInChildren<AudioSource>(true))
            EXPECT_FALSE(source->Enabled()) << source->Name();
        for (const auto& renderer : ghost->GetVehicle()->GetComponentsInChildren<MeshRenderer>(true))
            EXPECT_EQ(renderer->SharedMaterial()->blending, Blending::Transparent) << renderer->Name();

        EXPECT_TRUE(SceneManager::FindComponent<GhostNameView>());
        ghost->Destroy();
        Step(2);
        // The name tag must go when its ghost does; this also leaves the scene without a tag for
        // the next key.
        EXPECT_FALSE(SceneManager::FindComponent<GhostNameView>());
    }
}

TEST_F(RacerTest, AGhostMadeFromKeysRunsWithoutABody) {
    AddGhostContent();
    EXPECT_FALSE(Racer::CreateGhost("", "Trial", "Rival", "", "").GetResult());
    const auto ghost = Finish(Racer::CreateGhost("Sam", "Trial", "Rival", "", ""));
    ghost->Run();
    Step(2);
    EXPECT_TRUE(ghost->IsGhostRacer() && !ghost->GetVehicle()->GetDynamic());
    // The ghost material has to reach skinned meshes as well; the conversion test looks at
    // MeshRenderer only.
    const auto skin = ghost->GetVehicle()->View()->GetComponentInChildren<SkinnedMeshRenderer>();
    EXPECT_EQ(skin->SharedMaterial()->blending, Blending::Transparent);
}

TEST_F(RacerTest, AFailedConversionIsLoggedAndGivesNone) {
    EXPECT_FALSE(Finish(Racer::ConvertToGhost(nullptr, "", "")));
    EXPECT_EQ(TakeFailures().size(), 1);
    AddContent("GhostMaterial", "broken");
    // A failed load must come back as an empty reference with a logged message that names the
    // content, not as an exception to the caller.
    EXPECT_FALSE(Finish(Racer::ConvertToGhost(MakeRacer(), "", "")));
    EXPECT_THAT(TakeFailures(), Contains(HasSubstr("GhostMaterial")));
}

} // namespace
} // namespace Karvo::Track
