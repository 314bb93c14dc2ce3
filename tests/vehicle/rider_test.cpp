/*
 * Takes a rider through its life: loading by key, preparing, mounting a vehicle, turning into a
 * ragdoll, and being created and dressed by graph nodes. Loading and preparing are separate steps,
 * and several tests look at the state between them. ToVehicle ties the rig to points found by name
 * on the vehicle, while the ragdoll takes its pose from the rig and its motion from a body.
 * Failures and infos pile up in the fixture until TakeFailures or TakeInfos empties them, so a
 * check sees what was reported since the last one.
 */
#include "appcore/audio/audio_asset.h"
#include "engine/audio/audio_source.h"
#include "engine/render/renderer.h"
#include "vehicle/bike_test.h"
#include "vehicle/driving/character_collider.h"
#include "vehicle/layers.h"
#include "vehicle/racer_events.h"
#include "vehicle/rider/character.h"

namespace Karvo::Character {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

class RiderTest : public Vehicle::BikeTest {
protected:
    // Loads "Sam" at scale 1 without a flag and prepares it. An empty style leaves the look to the
    // character's own key.
    Ref<Character> MakeRider(std::string style = {}) {
        const auto rider = Finish(Character::Create("Sam", std::move(style), "", 1));
        // The layer is set before Prepare, and the ragdoll's skin is later expected on this same
        // layer.
        rider->GetGameObject()->SetLayer(Layers::CHARACTER);
        rider->Prepare();
        return rider;
    }

    // Finds the first transform of that name under the root. Inactive objects count too, which
    // lets tests read bones of a rig or ragdoll that is switched off. A name that is not found
    // gives an index equal to the size of the list.
    static Ref<Transform> Below(const Ref<Component>& root, const std::string& name) {
        const auto all = root->GetComponentsInChildren<Transform>(true);
        return At(all, std::ranges::find(all, name, &Transform::Name) - all.begin());
    }
};

TEST_F(RiderTest, HandsAndFeetStayOnBarsAndPegs) {
    for (const char* key : {"Trial", "NewVehicle"}) {
        const auto rider = MakeRider();
        Mount(MakeBike(key));
        rider->ToVehicle(bike->GetTransform());
        controls->held.forwardThrottle = 1;
        // Keeps the worst gap of any limb in any frame, so a hand that leaves the bar for a single
        // frame fails the test even if it returns.
        float widestGap = 0;
        for (int frame = 0; frame < 180; ++frame) {
            Step();
            for (const std::string limb : {"LeftHand", "RightHand", "LeftFoot", "RightFoot"})
                widestGap = std::max(
                    widestGap, Vector3::Distance(Below(bike, limb)->Position(), Below(bike, "IK_" + limb)->Position()));
        }
        // Proves that the bike really drove off. A rider on a standing bike would keep its grip
        // without showing anything.
        EXPECT_GT(Speed(), 10) << key;
        EXPECT_LT(widestGap, 0.03f) << key;
        // Takes the first bike out of play before the next one is made.
        bike->GetGameObject()->SetActive(false);
    }
}

TEST_F(RiderTest, TheRagdollIsThrownFromTheRidersPoseAndComesToRestInOnePiece) {
    const auto rider = MakeRider();
    Mount(MakeBike("Trial"));
    rider->ToVehicle(bike->GetTransform());
    Hold(&Vehicle::VehicleInputData::forwardThrottle, 1, 2);

    const auto ragdoll = rider->Ragdoll();
    const auto rig = rider->GetRiderIK();
    // The order matters: the ragdoll is reset and set up from the rig while the rig is still
    // active, and only then is the rig switched off and the ragdoll given its motion.
    ragdoll->ResetRagdoll();
    ragdoll->Init(rig->GetGameObject());
    rig->GetGameObject()->SetActive(false);
    ragdoll->InitDynamic(bike->GetComponentInChildren<Vehicle::CharacterCollider>()->GetComponent<Rigidbody>());
    // The ragdoll leaves faster than the bike, at about 1.3 times its speed. At 12 the expected
    // value is 15.6, and anything from 13.1 to 18.1 passes. The bike's speed has to be read before
    // the bike is switched off below.
    EXPECT_NEAR(ragdoll->Root()->Velocity().x, Speed() * 1.3f, 2.5f);
    bike->GetGameObject()->SetActive(false);
    ragdoll->GetGameObject()->SetActive(true);
    // A bone gone meanwhile is skipped.
    DestroyImmediate(Below(rig, "RightHand")->GetGameObject());
    // Runs the late update by itself, with no physics step, so the bones are compared before the
    // bodies have had time to move away from the copied pose.
    ComponentCalls::Run(ComponentCalls::LateUpdate);
    for (const char* bone : {"Head", "LeftHand", "RightFoot"})
        EXPECT_LT(Vector3::Distance(Below(ragdoll, bone)->Position(), Below(rig, bone)->Position()), 1e-3f) << bone;
    EXPECT_THAT(TakeFailures(), testing::IsEmpty());

    // The start is taken after the pose is copied, so the distance below is covered by the ragdoll
    // alone.
    const float start = ragdoll->Root()->Position().x;
    StepSeconds(6);
    EXPECT_GT(ragdoll->Root()->Position().x, start + 5);
    // At rest the root lies between 0.05 and 0.45 high, neither sunk into the ground nor propped
    // up.
    EXPECT_NEAR(ragdoll->Root()->Position().y, 0.25f, 0.2f);
    EXPECT_LT(ragdoll->Root()->Velocity().Magnitude(), 0.3f);
    // The offset of the lower leg from its parent must still be about 0.42 after the fall. A joint
    // pulled apart would make it longer.
    EXPECT_NEAR(Below(ragdoll, "LeftLowerLeg")->LocalPosition().Magnitude(), 0.42f, 0.03f);
}

TEST_F(RiderTest, PreparingAgainSkinsAndHandsOutTheNewRagdoll) {
    const auto rider = MakeRider("Sam@Night");
    EXPECT_EQ(rider->ViewPrefab()->Name(), "Sam@Night");
    const auto old = rider->Ragdoll();
    rider->Prepare();
    const auto ragdoll = rider->Ragdoll();
    Step();
    // A reference to a destroyed object tests as false. The step before gives the old ragdoll time
    // to go, and the new one must outlive it.
    ASSERT_TRUE(ragdoll && !old);
    // The count stays at two because a second Prepare replaces what the first one made instead of
    // adding to it.
    EXPECT_EQ(rider->GetTransform()->ChildCount(), 2);
    const auto skin = ragdoll->GetComponentInChildren<SkinnedMeshRenderer>(true);
    EXPECT_EQ(skin->bones.size(), 15);
    // The skin has to be bound to the bones of this very ragdoll. Bones left over from the old one
    // would be dead references.
    EXPECT_EQ(skin->bones.at(2), Below(ragdoll, "Head"));
    EXPECT_EQ(skin->GetGameObject()->Layer(), Layers::CHARACTER);
}

TEST_F(RiderTest, PreparingWithoutTemplatesIsReportedAndLeavesItUnprepared) {
    const auto rider = GameObject::Create("Nobody")->AddComponent<Character>();
    EXPECT_NO_THROW(rider->Prepare());
    // Taking the failures also clears them, so the one found after the step is a second report and
    // not this one again.
    EXPECT_EQ(TakeFailures().size(), 1u);
    Step();
    EXPECT_EQ(TakeFailures().size(), 1u) << "the failure is reported once more on the main thread";
    EXPECT_FALSE(rider->prepared());
}

TEST_F(RiderTest, WearsItsFlagOrTheGhostMaterial) {
    const auto rider = MakeRider();
    const auto flag = New<Texture>(1, 1, std::vector<Color32>(1));
    rider->flagIconSprite = Sprite::Create(flag, {});
    // The flag is put on at preparation, so a sprite set on a prepared rider needs another
    // Prepare.
    rider->Prepare();
    // Fetched after the second Prepare, since that call builds the body anew.
    const auto renderers = rider->GetRiderIK()->GetComponentsInChildren<SkinnedMeshRenderer>();
    // Only the second of these two renderers is given the flag texture.
    EXPECT_FALSE(renderers.at(0)->SharedMaterial()->GetTexture("_Flag"));
    EXPECT_EQ(renderers.at(1)->SharedMaterial()->GetTexture("_Flag"), flag);

    rider->SetIsGhost();
    EXPECT_EQ(renderers[0]->SharedMaterial(), renderers[1]->SharedMaterial());
    EXPECT_EQ(renderers[0]->SharedMaterial()->blending, Blending::Transparent);
    // The rider wears a material of its own and not the asset's, so changing it leaves the look's
    // ghost material as it was. Both renderers share that one material.
    EXPECT_NE(renderers[0]->SharedMaterial(), rider->characterAssetComponent()->ghostMaterial());

    // Made a ghost before it is prepared, it takes the look when it is.
    const auto early = Finish(Character::Create("Sam", "", "", 1));
    early->SetIsGhost();
    early->Prepare();
    const auto earlyRenderers = early->GetRiderIK()->GetComponentsInChildren<SkinnedMeshRenderer>();
    EXPECT_EQ(earlyRenderers.at(0)->SharedMaterial(), earlyRenderers.at(1)->SharedMaterial());
    EXPECT_EQ(earlyRenderers[0]->SharedMaterial()->blending, Blending::Transparent);

    // A look without a ghost material is reported and keeps its own materials.
    const auto plain = MakeRider("Sam@Night");
    const auto look = plain->characterAssetComponent();
    // Empties the private field through reflection, which turns this look into one without a ghost
    // material.
    look->GetType().FindMember("_ghostMaterial")->Set(look, Value());
    const auto plainRenderers = plain->GetRiderIK()->GetComponentsInChildren<SkinnedMeshRenderer>();
    const Ref<Material> own = plainRenderers.at(0)->SharedMaterial();
    plain->SetIsGhost();
    // The message names the character, "Sam", although the look in use is "Sam@Night". It says
    // that the character of that name has no ghost material.
    EXPECT_THAT(TakeFailures(), ElementsAre(testing::EndsWith("Нет GhostMaterial у персонажа с именем = Sam")));
    EXPECT_EQ(plainRenderers[0]->SharedMaterial(), own);
    EXPECT_NE(own->blending, Blending::Transparent);
}

TEST_F(RiderTest, AMissingPointDisablesTheRig) {
    const auto rider = MakeRider();
    // This vehicle offers nothing but a body point, so several points are missing. The single info
    // shows that the search ends at the first one it cannot find.
    rider->ToVehicle(Spawn(R"({"children": [{"name": "IK_Body"}]})")->GetTransform());
    EXPECT_FALSE(rider->GetRiderIK()->Enabled());
    EXPECT_THAT(TakeInfos(), ElementsAre("No IK point with name \"IK_Head\""));
}

TEST_F(RiderTest, TheVoiceSuitsTheEvent) {
    using Vehicle::Code::RacerEvents;
    const auto speaker = MakeRider()->GetComponentInChildren<Vehicle::Code::IRacerEventListener>();
    const auto voice = Content::LoadNow("Sam@Voice").Cast<Ostwick::ApplicationCore::AudioAsset>();
    speaker->OnRacerEvent(nullptr, nullptr, RacerEvents::Spawned);
    // Has to come before the other events, because they leave a clip on the shared voice asset.
    EXPECT_FALSE(voice->Clip());
    speaker->OnRacerEvent(nullptr, nullptr, RacerEvents::Die);
    auto sources = SceneManager::FindComponents<AudioSource>();
    // Drops the idle sources, so the first one left is a source that is playing. If none were, the
    // access below would throw.
    std::erase_if(sources, [](const Ref<AudioSource>& source) { return !source->IsPlaying(); });
    // Dying plays the hurt clip, and here the playing source is checked instead of the voice
    // asset.
    EXPECT_EQ(sources.at(0)->Clip(), Content::LoadNow("Sam@Hurt"));

    for (const auto& [event, clip] : {std::pair(RacerEvents::Hurt, "Sam@Hurt"),
                                      {RacerEvents::Scream, "Sam@Scream"},
                                      {RacerEvents::Grunt, "Sam@Grunt"},
                                      {RacerEvents::Surprise, "Sam@Surprise"}}) {
        speaker->OnRacerEvent(nullptr, nullptr, event);
        EXPECT_EQ(voice->Clip(), Content::LoadNow(clip)) << clip;
    }
}

TEST_F(RiderTest, TheCreateNodeGivesOnlyTheNewestRiderAndNoneThatFailed) {
    // Runs the create node once for each style key in the list. The log node prints the variable
    // handed through with the request, so the infos tell which creations came out at the end.
    const auto create = [&](std::string_view key) {
        RunGraph(Text::Replace(R"({
          "start": {"type": "Zendra.Start", "next": {"trigger": "each.enter"}},
          "each": {"type": "Zendra.ForEach", "inputs": {"collection": KEYS}, "next": {"body": "create.enter"}},
          "create": {"type": "Karvo.Character.CharacterCreateNode", "next": {"trigger": "dress.enter"},
                     "inputs": {"assetKey": "Sam", "styleAssetKey": {"from": "each.item"},
                                "transmittedVariable": {"from": "each.item"}}},
          "place": {"type": "Zendra.GetMember", "settings": {"member": "Zendra.Component.transform"},
                    "inputs": {"target": {"from": "create.character"}}},
          "dress": {"type": "Karvo.Vehicle.CharacterPrepareForLobby", "next": {"exit": "log.enter"},
                    "inputs": {"character": {"from": "place.value"}}},
          "log": {"type": "Test.Log", "inputs": {"value": {"from": "create.transmittedVariable_"}}}})",
                               "KEYS", key));
        // Gives the loads started by the graph a few frames to finish.
        Step(6);
    };
    create(R"(["Nobody"])");
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("Nobody"), "У префаба персонажа не достаточно элементов",
                                            HasSubstr("lacks a template")));
    create(R"(["Sam", "Sam@Night"])");
    // "Sam" was asked for first and then overtaken, so only the later request goes on to the log.
    // That "Nobody" is absent shows that the failed creation did not pass anything on either.
    EXPECT_THAT(TakeInfos(), ElementsAre("Sam@Night"));
    const auto riders = SceneManager::FindComponents<Character>();
    ASSERT_EQ(riders.size(), 1);
    EXPECT_EQ(riders[0]->View()->Name(), "Sam@Night");
    // Dressing a rider for the lobby is not the same as preparing it, and the flag must stay
    // false.
    EXPECT_FALSE(riders[0]->prepared());
}

TEST_F(RiderTest, TheCharacterNodesDressRidersForTheShowroomAndPassOnlyIconBackgrounds) {
    AddContent("Picture", New<Texture>(1, 1, std::vector<Color32>(1))->EncodePng(), ".png");
    AddContent("Backdrop",
               R"({"asset": {"type": "Karvo.Character.IconBackgroundAsset", "_sprite": {"asset": "Picture"}}})");
    AddContent("Locked", R"({"asset": {"type": "Zendra.Material"}})");
    // Three renderers with different conditions: one with two slots, one skinned, and one on an
    // inactive object.
    AddContent("Sam@Shop", R"({"template": {"name": "Shop", "children": [
        {"name": "Board", "components": [{"type": "Zendra.MeshRenderer", "materials": [{}, {}]}]},
        {"name": "Body", "components": [{"type": "Zendra.SkinnedMeshRenderer", "materials": [{}]}]},
        {"name": "Spare", "active": false, "components": [{"type": "Zendra.MeshRenderer", "materials": [{}]}]}]}})");
    const auto dress = [](std::string_view inputs) {
        return Text::Replace(R"({
          "start": {"type": "Zendra.Start", "next": {"trigger": "create.enter"}},
          "create": {"type": "Karvo.Character.CharacterCreateNode", "next": {"trigger": "dress.enter"},
                     "inputs": {"assetKey": "Sam", "styleAssetKey": "Sam@Shop"}},
          "dress": {"type": "Karvo.Vehicle.CharacterPrepareForLobby", "next": {"exit": "log.enter"}, "inputs": INPUTS},
          "log": {"type": "Test.Log", "inputs": {"value": "dressed"}}})",
                             "INPUTS", inputs);
    };
    struct Case {
        std::string graph;
        std::vector<std::string> infos;
        /// Of the renderers of the showroom body that wear only the locked material; -1 where no body is checked.
        int locked;
        size_t failures;
    };
    const Case cases[] = {
        {dress(R"({"character": {"from": "create.character"}, "withLockedStateMaterials": true,
                   "lockedMaterial": {"asset": "Locked"}})"),
         {"dressed"},
         2,
         0},
        {dress(R"({"character": {"from": "create.character"}, "lockedMaterial": {"asset": "Locked"}})"),
         {"dressed"},
         0,
         0},
        {dress(R"({"character": "Sam", "withLockedStateMaterials": true})"), {"dressed"}, -1, 1},
        {R"({
          "start": {"type": "Zendra.Start", "next": {"trigger": "each.enter"}},
          "each": {"type": "Zendra.ForEach", "inputs": {"collection": [{"asset": "Backdrop"}, "Backdrop"]},
                   "next": {"body": "icon.enter"}},
          "icon": {"type": "Karvo.Character.IconBackgroundAssetNode", "next": {"exit": "asset.enter"},
                   "inputs": {"object": {"from": "each.item"}}},
          "asset": {"type": "Test.Log", "next": {"exit": "sprite.enter"},
                    "inputs": {"value": {"from": "icon.iconBackgroundAsset"}}},
          "sprite": {"type": "Test.Log", "inputs": {"value": {"from": "icon.sprite"}}}})",
         {"Backdrop (Karvo.Character.IconBackgroundAsset)", "Picture (Zendra.Sprite)", "", ""},
         -1,
         0},
    };
    const auto locked = Content::LoadNow("Locked").Cast<Material>();
    for (const Case& row : cases) {
        RunGraph(row.graph);
        Step(6);
        EXPECT_THAT(TakeInfos(), testing::ContainerEq(row.infos)) << row.graph;
        EXPECT_EQ(TakeFailures().size(), row.failures) << row.graph;
        const auto riders = SceneManager::FindComponents<Character>();
        if (row.locked >= 0) {
            ASSERT_EQ(riders.size(), 1);
            const auto renderers = riders[0]->View()->GetComponentsInChildren<Renderer>(true);
            const auto wearsLocked = [&](const Ref<Renderer>& renderer) {
                // Every slot must hold the locked material, so a renderer with only one of two
                // slots replaced does not count. The test would also hold for an empty list, which
                // is why each renderer above has at least one material.
                return std::ranges::all_of(renderer->sharedMaterials, [&](const auto& slot) { return slot == locked; });
            };
            EXPECT_EQ(renderers.size(), 3);
            EXPECT_EQ(std::ranges::count_if(renderers, wearsLocked), row.locked) << row.graph;
        }
        // Clears the riders away, even those of a row that checks no body, so that the next row
        // finds only its own.
        for (const auto& rider : riders)
            DestroyImmediate(rider->GetGameObject());
    }
}

TEST_F(RiderTest, EveryWayOfLoadingGivesALoadedRiderThatIsNotPreparedYet) {
    AddContent("Flag", New<Texture>(1, 1, std::vector<Color32>(1))->EncodePng(), ".png");
    struct Case {
        const char* name;
        // Loading is put off until the row's turn, so that its failures are counted for that row
        // and no other.
        std::function<Ref<Character>()> load;
        std::string look;
        float scale;
        const char* flag;
        size_t failures;
    };
    const Case cases[] = {
        {"by its data", [&] { return Finish(Character::Create(JsonNode::Parse(R"({"key": "Sam"})"), 2)); }, "Sam", 2,
         nullptr, 0},
        {"with a flag", [&] { return Finish(Character::Create("Sam", "Sam@Night", "Flag", 1)); }, "Sam@Night", 1,
         "Flag", 0},
        // A flag that does not load leaves the rider without one.
        {"with a missing flag", [&] { return Finish(Character::Create("Sam", "", "NoFlag", 1)); }, "Sam", 1, nullptr,
         1},
        {"by hand",
         [&] {
             const auto rider = Spawn(R"({"name": "Sam", "components": [
                 {"type": "Karvo.Character.Character", "_assetKey": "Sam"}]})")
                                    ->GetComponent<Character>();
             Finish(rider->InitTest());
             return rider;
         },
         "Sam", 1, nullptr, 0},
        // It keeps the keys of its first load.
        {"loaded again by other data",
         [&] {
             const auto rider = Finish(Character::Create("Sam", "", "", 1));
             Finish(rider->Init(JsonNode::Parse(R"({"key": "Sam@Night"})")));
             return rider;
         },
         "Sam", 1, nullptr, 0},
    };
    const auto sounds = Content::LoadNow("Sam@Sound").Cast<GameObject>()->GetTransform();
    for (const Case& row : cases) {
        const Ref<Character> rider = row.load();
        EXPECT_EQ(TakeFailures().size(), row.failures) << row.name;
        ASSERT_TRUE(rider) << row.name;
        // The object is named after the character's key, even where the look is "Sam@Night".
        EXPECT_EQ(rider->GetGameObject()->Name(), "Sam") << row.name;
        EXPECT_EQ(rider->GetTransform()->LocalScale(), Vector3::One * row.scale) << row.name;
        EXPECT_EQ(rider->ViewPrefab()->Name(), row.look) << row.name;
        // The sound source is the transform of the loaded content itself, not of a copy made for
        // the rider.
        EXPECT_EQ(rider->GetType().FindMember("_soundSource")->Get(rider).As<Ref<Transform>>(), sounds) << row.name;
        if (row.flag) {
            ASSERT_TRUE(rider->flagIconSprite) << row.name;
            EXPECT_EQ(rider->flagIconSprite->texture, Content::LoadNow(row.flag)) << row.name;
        } else {
            EXPECT_FALSE(rider->flagIconSprite) << row.name;
        }
        EXPECT_FALSE(rider->prepared()) << row.name;
        rider->Prepare();
        EXPECT_TRUE(rider->prepared()) << row.name;
        // Each rider is removed before the next row loads its own.
        rider->Destroy();
        Step();
    }

    // When not even the main key gives a usable character, loading throws instead of returning a
    // rider. After a step no half-made character may remain, and inactive ones are searched for
    // too.
    EXPECT_THROW(Finish(Character::Create(JsonNode::Parse(R"({"key": "Nobody"})"), 1)), InvalidOperationError);
    EXPECT_THAT(TakeFailures(), Contains("У префаба персонажа не достаточно элементов"));
    Step();
    EXPECT_THAT(SceneManager::FindComponents<Character>(true), testing::IsEmpty());
}

TEST_F(RiderTest, TheRagdollTakesTheMotionOfAnOwner) {
    const auto ragdoll = MakeRider()->Ragdoll();
    const auto owner = Spawn(R"({"components": [{"type": "Zendra.Rigidbody", "useGravity": false}]})");
    owner->GetComponent<Rigidbody>()->SetVelocity({3, -1, 2});
    owner->GetComponent<Rigidbody>()->SetAngularVelocity({0, 0, 4});
    ragdoll->HandleStateFrom(owner);
    const auto bodies = ragdoll->GetComponentsInChildren<Rigidbody>(true);
    // Makes sure that the loop below has bodies to check.
    ASSERT_GT(bodies.size(), 1);
    for (const auto& body : bodies) {
        // Every body gets the owner's velocity unchanged, wherever it sits. With a spin of 4 about
        // z, a body 0.5 above the owner would differ by 2 if the spin were turned into linear
        // speed.
        EXPECT_EQ(body->Velocity(), Vector3(3, -1, 2)) << body->Name();
        EXPECT_EQ(body->AngularVelocity(), Vector3(0, 0, 4)) << body->Name();
    }
}

TEST_F(RiderTest, AClearedRigLetsGoOfTheVehicleButKeepsItsOwnPoints) {
    const auto rider = MakeRider();
    const auto rig = rider->GetRiderIK();
    const auto points = rig->GetComponentsInChildren<RiderIKPoint>(true);
    ASSERT_GT(points.size(), 2);
    const auto authored = rig->GetTransform();
    // Marks the first point as authored: it keeps the target set here, while the others are looked
    // up by name on the vehicle.
    points[0]->runtimePoint = false;
    points[0]->point = authored;
    // Offers all the points the rig asks for, because a missing one would disable it.
    const auto vehicle = Spawn(R"({"name": "Bars", "children": [{"name": "IK_Head"}, {"name": "IK_LeftFoot"},
        {"name": "IK_RightFoot"}, {"name": "IK_LeftHand"}, {"name": "IK_RightHand"}, {"name": "IK_LeftKnee"},
        {"name": "IK_RightKnee"}, {"name": "IK_LeftElbow"}, {"name": "IK_RightElbow"}]})");
    rider->ToVehicle(vehicle->GetTransform());
    ASSERT_TRUE(rig->Enabled());
    // Reads the private field afresh at each call, so the same check works before and after
    // clearing.
    const auto animator = [&] { return rig->GetType().FindMember("_animator")->Get(rig).As<Ref<Animator>>(); };
    EXPECT_TRUE(animator());
    EXPECT_EQ(points[1]->point->Name(), points[1]->pointName);

    rig->Clear();
    EXPECT_FALSE(animator());
    EXPECT_EQ(points[0]->point, authored);
    for (size_t at = 1; at < points.size(); ++at)
        EXPECT_FALSE(points[at]->point) << points[at]->pointName;
    // Lets frames pass while the rig has neither an animator nor its vehicle points.
    Step(2);

    // A cleared rig can be bound again, and finds its points by name as it did the first time.
    rig->Init(vehicle->GetTransform());
    EXPECT_TRUE(animator());
    EXPECT_EQ(points[1]->point, vehicle->GetTransform()->Find(points[1]->pointName));
}

TEST_F(RiderTest, TheRollShowsOneCharacterAtATime) {
    const auto roll = Spawn(R"({"name": "Roll",
        "components": [{"type": "CharactersRoll", "characters": [{"object": "Roll/A"}, {"object": "Roll/B"}]}],
        "children": [{"name": "A", "components": [{"type": "Zendra.MeshRenderer"}]},
                     {"name": "B", "components": [{"type": "Zendra.MeshRenderer"}]}]})");
    const auto renderers = roll->GetComponentsInChildren<Renderer>();
    Step();
    // The first step already moves on from A to B. After 0.3 seconds A is back, so the roll starts
    // over after its last character.
    EXPECT_TRUE(!renderers[0]->Enabled() && renderers[1]->Enabled());
    StepSeconds(0.3f);
    EXPECT_TRUE(renderers[0]->Enabled() && !renderers[1]->Enabled());
}

} // namespace
} // namespace Karvo::Character
