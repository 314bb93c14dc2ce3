/*
 * Swaps, assembles, shows and destroys modular bikes and checks which parts, templates, wheels and
 * stats they end up with. Two ways in are used: MakeBike gives a bike whose parts can be read at
 * once, while one from BareBike needs a call that fills its slots first. Changing parts takes
 * time, so a test asks for the change, steps the scene until the callback has run and only then
 * looks at the result. Errors met during loading don't reach the caller as exceptions; they are
 * collected and read with TakeFailures, as graph output is with TakeInfos. Later tests drive the
 * same operations through JSON node graphs, or spawn small hand-written parts to check slots and
 * points alone.
 */
#include "engine/content/content.h"
#include "vehicle/bike_test.h"
#include "vehicle/driving/dynamic.h"
#include "vehicle/driving/engine.h"

namespace Karvo::Vehicle {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

using AssemblyTest = BikeTest;

// Two overlapping changes must both take effect, each with its own rebuild and callback. The ride
// at the end shows that the driving model works with the new parts and not with bodies that were
// destroyed.
TEST_F(AssemblyTest, ChangingPartsRebuildsABikeThatStillDrives) {
    const auto vehicle = MakeBike("NewVehicle").Cast<NewVehicle>();
    Mount(vehicle);
    // The handle is kept across the rebuild on purpose: a Ref turns false once its object is
    // destroyed, which is how the check below sees that the old frame is gone.
    const Ref<VehiclePart> oldFrame = vehicle->GetVehiclePartByType("Frame");
    int rebuilds = 0;
    vehicle->OnRebuild += [&] { ++rebuilds; };

    // The second asks while the first is still reloading.
    int done = 0;
    EXPECT_TRUE(vehicle->SetItemDataToSlot("RearWheel@Big", "RearWheel", [&] { ++done; }, true, true));
    EXPECT_TRUE(vehicle->SetItemDataToSlot("Frame@Blue", "Frame", [&] { ++done; }, true, true));
    // Waiting for both callbacks matters, because after the first one the bike still has its old
    // frame.
    ASSERT_TRUE(StepUntil([&] { return done == 2; }));
    EXPECT_EQ(rebuilds, 2);
    EXPECT_FALSE(oldFrame);
    EXPECT_EQ(vehicle->GetVehiclePartByType("Frame")->Name(), "Frame Blue");
    // One part for each slot of the scheme means that neither rebuild left an old part behind. The
    // argument true also counts inactive objects, so a part that was merely hidden would be found.
    EXPECT_EQ(SceneManager::FindComponents<VehiclePart>(true).size(), Scheme().size());
    // The wheel came with the first request and the frame with the second, so this shows that the
    // second rebuild kept the wheel chosen before it.
    EXPECT_GT(bike->RearWheel()->GetComponent<SphereCollider>()->Radius(), 0.36f);
    // The part is looked up on every call, so the bodies compared are those of the rebuilt bike.
    const auto body = [&](const char* type) { return vehicle->GetVehiclePartByType(type)->MainRigidbody(); };
    // The order counts as well: the swingarm's body comes first and the fork's second.
    EXPECT_THAT(bike->Forks(), ElementsAre(body("Swingarm"), body("Fork")));
    EXPECT_EQ(body("Fork")->MaxAngularVelocity(), 3000) << "the driving model set up the new forks";

    Mount(vehicle);
    Hold(&VehicleInputData::forwardThrottle, 1, 3);
    EXPECT_GT(Speed(), 10);
}

TEST_F(AssemblyTest, ANewItemLetsGoOfTheOldTemplateAndTheReloadKeepsTheOthers) {
    const auto vehicle = MakeBike("NewVehicle").Cast<NewVehicle>();
    // The slots are read by reflection from a member that has no accessor here. Their elements are
    // handles to the bike's own slots.
    const auto slots =
        vehicle->GetType().FindMember("_scheme")->Get(vehicle).As<std::vector<Ref<NewVehicle::PartSlot>>>();
    // The references are saved before the change because a slot may point to another one
    // afterwards. Keeping the old handle is what lets the test ask whether its template was let
    // go.
    std::map<std::string, Ref<AssetReference>> before;
    for (const Ref<NewVehicle::PartSlot>& slot : slots)
        before[slot->info.partType] = slot->data.partPrefabAssetReference;
    // Without this check, a frame template that had never been loaded would look the same at the
    // end as one that was released.
    ASSERT_TRUE(before.at("Frame")->GetAsset());

    bool done = false;
    vehicle->SetItemDataToSlot("Frame@Blue", "Frame", [&] { done = true; }, true, true);
    ASSERT_TRUE(StepUntil([&] { return done; }));
    // Each slot is checked in both directions: the saved frame reference must have lost its asset,
    // and those of the other slots must still have theirs.
    for (const auto& [type, reference] : before)
        EXPECT_EQ(!reference->GetAsset(), type == "Frame") << type << ": only the replaced template is released";
}

// Larger wheels must raise the bike and not sink below its origin. A wheel touches height 0 when
// its centre is exactly one radius above it, so each wheel is measured against its own radius and
// no size is written down here.
TEST_F(AssemblyTest, StandsTheWheelsOnTheBikesOrigin) {
    const auto vehicle = BareBike();
    Assemble(vehicle, Items({{"RearWheel", "RearWheel@Big"}, {"FrontWheel", "FrontWheel@Big"}}));
    for (const char* type : {"RearWheel", "FrontWheel"}) {
        const auto wheel = vehicle->GetVehiclePartByType(type)->GetComponent<SphereCollider>();
        EXPECT_NEAR(wheel->GetTransform()->Position().y, wheel->Radius(), 1e-3f) << type;
    }
    EXPECT_FLOAT_EQ(vehicle->GetVehiclePartByType("Frame")->GetTransform()->Position().z, -0.41f);
}

// A part's first connection point can name a part type, a slot key or both, and the slot key wins.
// The test adds a key to copies of the sample parts and looks at where they plug in.
TEST_F(AssemblyTest, APartsFirstPointTakesTheSlotsTypeOnlyWhenItNamesNoSlot) {
    const auto stock =
        Files::Read(std::filesystem::path(KARVO_SOURCE_FOLDER) / "sample/content/vehicles/modular/fork_stock.json");
    // The text to replace must match the sample file exactly, spaces included. The keyed copy
    // still names the Frame type, so the two hints disagree and the test can tell which one is
    // followed.
    AddContent("Fork@Keyed",
               Text::Replace(stock, R"("connectWithVehiclePartType": "Frame")",
                             R"("connectWithVehiclePartType": "Frame", "connectWithSlotKey": "Swingarm")"));
    const auto vehicle = BareBike();
    Assemble(vehicle, Items({{"Fork", "Fork@Keyed"}}));
    // Gives the key of the slot that the part's first point is plugged into, or an empty text for
    // a loose point, so that a failed join shows up as a mismatch and not as a null access.
    const auto joined = [&](const char* type) {
        const Ref<VehicleConnectionSlot> slot = vehicle->GetVehiclePartByType(type)->Points().front()->slot;
        return slot ? slot->slotKey : "";
    };
    EXPECT_EQ(joined("Fork"), "Swingarm") << "a point that names its slot keeps it";
    // This part has no key of its own on its first point, so the type of its slot in the scheme
    // decides, and it ends up under the same key as the fork.
    EXPECT_EQ(joined("Swingarm"), "Swingarm");
    EXPECT_EQ(vehicle->GetDynamic()->RearWheel(), vehicle->GetVehiclePartByType("RearWheel")->GetComponent<Wheel>());

    // The driven wheel is the one that plugs into the rear wheel's slot, not the one of that type.
    const auto rear = Files::Read(std::filesystem::path(KARVO_SOURCE_FOLDER) /
                                  "sample/content/vehicles/modular/rear_wheel_stock.json");
    AddContent("RearWheel@Keyed",
               Text::Replace(rear, R"("connectWithVehiclePartType": "Swingarm")",
                             R"("connectWithVehiclePartType": "Swingarm", "connectWithSlotKey": "Hub")"));
    Assemble(vehicle, Items({{"Fork", "Fork@Keyed"}, {"RearWheel", "RearWheel@Keyed"}}));
    // The item still fills the RearWheel slot of the scheme, but its point now asks for Hub, so
    // the driving model finds no driven wheel and reports null.
    EXPECT_EQ(vehicle->GetDynamic()->RearWheel(), nullptr);
}

// Requests are carried out in the order they were made. One that fails while loading is reported
// and dropped without its callback, and those waiting behind it still run.
TEST_F(AssemblyTest, CallsTakeTurnsAndOutliveAFailedOne) {
    const auto vehicle = BareBike();
    std::vector<std::string> calls;
    const auto request = [&](const std::string& name, const std::vector<JsonNode>& items) {
        // The name is captured by value because the callback can run long after this helper has
        // returned. The list is captured by reference and outlives the waiting below.
        vehicle->SetDataByScheme(items, Scheme(), [&calls, name] { calls.push_back(name); });
    };
    // An item list shorter than the scheme is refused during the call itself, before anything is
    // queued, so this name never reaches the list of calls.
    EXPECT_THROW(request("short", {}), RangeError);
    request("broken", Items({{"Fork", "Late"}}));
    request("first", Items());
    request("second", Items({{"Frame", "Frame@Blue"}}));
    // Four requests were made but only two callbacks are expected: the short one threw and the
    // broken one failed to load.
    ASSERT_TRUE(StepUntil([&] { return calls.size() == 2; }));
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    EXPECT_THAT(TakeFailures(), Contains(HasSubstr("in the slot \"Fork\"")));

    // An item that failed to load does not count as the slot's.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The result tells whether the slot had to change. If the failed item were remembered as
        // the slot's, the second attempt would find the same item there and return false.
        EXPECT_TRUE(vehicle->SetItemDataToSlot("Late", "Fork", nullptr, false, false));
        Step(3);
    }
    // Both attempts are meant to fail, so their reports are taken here and dropped.
    TakeFailures();
}

// A request that can't supply a part still calls back, so a caller waiting for it isn't stuck, and
// the slot goes on holding the very same fork object.
TEST_F(AssemblyTest, ATemplateThatIsNoPartIsReportedAndTheSlotKeepsItsPart) {
    AddContent("Plain", R"({"template": {"name": "Plain"}})");
    const auto vehicle = MakeBike("NewVehicle").Cast<NewVehicle>();
    const Ref<VehiclePart> fork = vehicle->GetVehiclePartByType("Fork");
    bool called = false;
    EXPECT_TRUE(vehicle->SetItemDataToSlot("Plain", "Fork", [&] { called = true; }, false, true));
    ASSERT_TRUE(StepUntil([&] { return called; }));
    // ElementsAre asks for exactly one report, so a second error caused by the first would fail
    // the test too.
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("The template \"Plain\" is not a vehicle part.")));
    EXPECT_EQ(vehicle->GetVehiclePartByType("Fork"), fork);
    EXPECT_EQ(std::ranges::count(SceneManager::FindComponents<Transform>(true), "Plain", &Transform::Name), 0)
        << "no copy is made of it";

    // A key the content lacks loads nothing and leaves the part as it is.
    called = false;
    EXPECT_TRUE(vehicle->SetItemDataToSlot("Missing", "Fork", [&] { called = true; }, false, true));
    ASSERT_TRUE(StepUntil([&] { return called; }));
    EXPECT_THAT(TakeFailures(), ElementsAre("No catalog has the key \"Missing\"."));
    EXPECT_EQ(vehicle->GetVehiclePartByType("Fork"), fork);
}

// Scripts reach the method by name through reflection, and its first argument may be either a
// content key or a JSON object with a key and further data. Both forms must give the same bike at
// the same scale.
TEST_F(AssemblyTest, TheScriptedCreateTakesAKeyOrTheVehiclesData) {
    const Member* create = Type::Find("Karvo.Vehicle.Vehicle")->FindMethod("Create", 2);
    ASSERT_TRUE(create);
    for (const Value& dataOrId :
         {Value::Of(std::string("Trial")), Value::Of(JsonNode::Parse(R"({"key": "Trial", "stats": {"Power": 7}})"))}) {
        const std::vector<Value> arguments = {dataOrId, Value::Of(2.0f)};
        // The empty first argument means there is no target object, as for a static method. The
        // result is a task, and Finish waits for the vehicle it yields.
        const auto vehicle = Finish(create->Invoke({}, arguments).As<Task<Ref<Vehicle>>>());
        ASSERT_TRUE(vehicle && vehicle->DynamicObject());
        EXPECT_EQ(vehicle->Name(), "Trial");
        EXPECT_EQ(vehicle->GetTransform()->LocalScale(), Vector3::One * 2);
        const Ref<Dynamic> dynamic = vehicle->GetDynamic();
        const auto stats = dynamic->GetType().FindMember("_stats")->Get(dynamic).As<Ref<Data::VehicleStats>>();
        // Power must be 7 for the JSON argument and something else for the plain key, so one
        // comparison covers both rounds of the loop.
        EXPECT_EQ(stats->Power == 7, dataOrId.Is<JsonNode>()) << "only the data brings its own stats";
    }
}

TEST_F(AssemblyTest, OnlyTheSameItemsCallBackAtOnce) {
    const auto vehicle = BareBike();
    auto items = JsonNode::Parse(Content::LoadNow("VehicleItems").Cast<TextAsset>()->text).Elements();
    Assemble(vehicle, items);
    const Ref<VehiclePart> frame = vehicle->GetVehiclePartByType("Frame");
    // The same scheme again keeps each slot with its part.
    vehicle->SetScheme(Scheme());
    EXPECT_EQ(vehicle->GetVehiclePartByType("Frame"), frame);
    bool called = false;
    vehicle->SetDataByScheme(items, Scheme(), [&] { called = true; });
    // Nothing is stepped between the call and this check, so the callback must have run inside the
    // call.
    EXPECT_TRUE(called);

    // One other item leaves its slot without a match: the bike is rebuilt with it.
    items.front() = JsonNode::NewObject({{"itemKey", "Frame@Blue"}});
    called = false;
    vehicle->SetDataByScheme(items, Scheme(), [&] { called = true; });
    // The flag is still false here because the new frame has yet to load. Callers therefore can't
    // rely on the callback coming either before or after the call returns.
    EXPECT_FALSE(called);
    ASSERT_TRUE(StepUntil([&] { return called; }));
    EXPECT_EQ(vehicle->GetVehiclePartByType("Frame")->Name(), "Frame Blue");
    EXPECT_EQ(SceneManager::FindComponents<VehiclePart>(true).size(), Scheme().size()) << "the old frame is gone";

    // No items at all still rebuild the bike and call back.
    called = false;
    vehicle->SetDataByScheme({}, {}, [&] { called = true; });
    EXPECT_TRUE(StepUntil([&] { return called; }));
}

// The bike is destroyed before the first step, while its new frame is still loading. The callback
// must come all the same, and the late template must not leave a part in the scene without a bike.
TEST_F(AssemblyTest, ABikeDestroyedWhileLoadingOnlyCallsBack) {
    const auto vehicle = MakeBike("NewVehicle").Cast<NewVehicle>();
    bool called = false;
    vehicle->SetItemDataToSlot("Frame@Blue", "Frame", [&] { called = true; }, true, true);
    Destroy(vehicle->GetGameObject());
    ASSERT_TRUE(StepUntil([&] { return called; }));
    EXPECT_THAT(SceneManager::FindComponents<VehiclePart>(true), testing::IsEmpty());
}

TEST_F(AssemblyTest, AGhostLosesItsEngineAtEveryRebuild) {
    const auto vehicle = BareBike();
    // The bike becomes a ghost before it has parts, so the engine has to be removed from what the
    // assembly brings in, not just from what was there when the flag was set.
    vehicle->SetIsGhost();
    Assemble(vehicle);
    EXPECT_FALSE(vehicle->GetComponentInChildren<Engine>(true));
}

TEST_F(AssemblyTest, StatsTakeAllFourKeysAndZeroForAMissingOne) {
    const auto vehicle = BareBike();
    const Ref<Dynamic> dynamic = vehicle->GetDynamic();
    // Reads the stats anew on each call, so the values are those the driving model holds after the
    // latest SetStats.
    const auto stats = [&] {
        return dynamic->GetType().FindMember("_stats")->Get(dynamic).As<Ref<Data::VehicleStats>>();
    };
    vehicle->SetStats(JsonNode::Parse(R"({"Power": 1, "Agility": 2, "Tilt": 3, "Velocity": 4})"));
    EXPECT_EQ(std::tuple(stats()->Power, stats()->Agility, stats()->Tilt, stats()->Velocity), std::tuple(1, 2, 3, 4));
    const JsonNode some = JsonNode::Parse(R"({"Tilt": 5})");
    vehicle->SetStats(some);
    // Keys that are left out become zero and don't keep their earlier values: after 1, 2, 3, 4 the
    // object with only Tilt gives 0, 0, 5, 0.
    EXPECT_EQ(std::tuple(stats()->Power, stats()->Agility, stats()->Tilt, stats()->Velocity), std::tuple(0, 0, 5, 0));
    // The zeros must not be written into the caller's own JSON object, which still has its single
    // key.
    EXPECT_EQ(some.Count(), 1);
}

TEST_F(AssemblyTest, AGraphBuildsALobbyBike) {
    // The graph creates a lobby bike, builds it with a blue frame and then asks for the same frame
    // again. The items list has an entry for each slot of the scheme, with empty objects holding
    // the places of the slots that name no item.
    RunGraph(R"({
        "start": {"type": "Zendra.Start", "next": {"trigger": "create.enter"}},
        "create": {"type": "Karvo.Vehicle.VehicleCreate", "next": {"exit": "build.enter"},
                   "inputs": {"forLobby": true, "setUILayer": true, "vehiclePrefab": {"asset": "NewVehicle"}}},
        "build": {"type": "Karvo.Vehicle.VehicleSetSchemeAndData", "next": {"onComplete": "same.enter"}, "inputs": {
            "vehicle": {"from": "create.vehicle"},
            "schemeJsonNodeArray": [{"key": "Frame"}, {"key": "Swingarm"}, {"key": "Fork"}, {"key": "RearWheel"},
                                    {"key": "FrontWheel"}],
            "itemsDataJsonNodeArray": [{"itemKey": "Frame@Blue"}, {}, {}, {}, {}]}},
        "same": {"type": "Karvo.Vehicle.VehicleSetItemDataToSlot",
                 "next": {"onComplete": "part.enter", "exit": "result.enter"}, "inputs": {
            "vehicle": {"from": "build.vehicle"}, "slotKey": "Frame",
            "itemDataJsonNode": {"json": {"itemKey": "Frame@Blue"}}}},
        "part": {"type": "Karvo.Vehicle.VehicleGetVehiclePartByType", "next": {"exit": "name.enter"},
                 "inputs": {"vehicle": {"from": "build.vehicle"}, "partType": "Frame"}},
        "name": {"type": "Test.Log", "inputs": {"value": {"from": "part.vehiclePart"}}},
        "result": {"type": "Test.Log", "inputs": {"value": {"from": "same.result"}}}})");
    Step(10);
    // The order shows how the repeated request ran: the frame was already blue, so onComplete
    // fired during the call and logged the part before exit logged the result, which is False
    // because nothing changed.
    EXPECT_THAT(TakeInfos(), ElementsAre(HasSubstr("Frame Blue"), "False"));

    // The built bike is inactive until it is shown, so the search has to include inactive objects.
    const auto vehicle = SceneManager::FindComponent<NewVehicle>(true);
    // Showing and hiding happens twice because what holds the bike in place has to survive being
    // switched off and on again.
    for (int showing = 0; showing < 2; ++showing) {
        EXPECT_FALSE(vehicle->GetGameObject()->ActiveSelf());
        vehicle->GetGameObject()->SetActive(true);
        Step(10);
        vehicle->GetRigidbody()->AddForce({100, 0, 100}, ForceMode::Impulse);
        StepSeconds(1);
        // After a sideways push and a full second the bike is still within 0.15 of the origin, so
        // it is held in place and doesn't roll or slide away.
        EXPECT_LT(vehicle->GetRigidbody()->Position().Magnitude(), 0.15f);
        EXPECT_FALSE(vehicle->GetComponentInChildren<Wheel>(true));
        for (const auto& object : vehicle->GetGameObject()->Hierarchy())
            ASSERT_EQ(object->Layer(), LayerMask::RequireLayer("UI"));
        vehicle->GetGameObject()->SetActive(false);
    }
}

TEST_F(AssemblyTest, TheLobbyNodeTakesABikeAsItselfItsObjectOrItsTransform) {
    // Each row holds a complete JSON value that is put into the graph in place of VEHICLE, which
    // is why the plain text in the last row carries its own quotes.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"from": "create.vehicle"})", "True"},
        {R"({"from": "object.value"})", "True"},
        {R"({"from": "place.value"})", "True"},
        {R"("Frame")", "False"},
    };
    for (const auto& [vehicle, inLobby] : cases) {
        RunGraph(Text::Replace(R"({
          "start": {"type": "Zendra.Start", "next": {"trigger": "create.enter"}},
          "create": {"type": "Karvo.Vehicle.VehicleCreate", "next": {"exit": "lobby.enter"},
                     "inputs": {"vehiclePrefab": {"asset": "NewVehicle"}}},
          "object": {"type": "Zendra.GetMember", "settings": {"member": "Zendra.Component.gameObject"},
                     "inputs": {"target": {"from": "create.vehicle"}}},
          "place": {"type": "Zendra.GetMember", "settings": {"member": "Zendra.Component.transform"},
                    "inputs": {"target": {"from": "create.vehicle"}}},
          "lobby": {"type": "Karvo.Vehicle.VehicleMakeForLobby", "next": {"exit": "log.enter"},
                    "inputs": {"vehicle": VEHICLE}},
          "mode": {"type": "Zendra.GetMember", "settings": {"member": "Karvo.Vehicle.NewVehicle.inLobby"},
                   "inputs": {"target": {"from": "create.vehicle"}}},
          "log": {"type": "Test.Log", "inputs": {"value": {"from": "mode.value"}}}})",
                               "VEHICLE", vehicle));
        Step();
        // In the last row the lobby node reports a failure, yet the log node behind it still runs
        // and prints False.
        EXPECT_THAT(TakeInfos(), ElementsAre(inLobby)) << vehicle;
    }
    // Failures are read once after all four rounds, so this also shows that the three valid forms
    // reported none.
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("is not an assembled bike")));
}

TEST_F(AssemblyTest, TheCreateNodeTriggersOnlyForABikeThatLoads) {
    for (const std::string key : {"Missing", "Trial"}) {
        RunGraph(R"({
            "start": {"type": "Zendra.Start", "next": {"trigger": "create.enter"}},
            "log": {"type": "Test.Log", "inputs": {"value": {"from": "create.vehicle"}}},
            "create": {"type": "Karvo.Vehicle.VehicleCreateNode", "next": {"trigger": "log.enter"},
                       "inputs": {"assetKey": ")" +
                 key + "\"}}}");
    }
    Step(5);
    // Both graphs have been started by now, but a single line is logged: the trigger for the
    // missing key never fired, so its log node did not run.
    EXPECT_THAT(TakeInfos(), ElementsAre(HasSubstr("Trial")));
    EXPECT_THAT(TakeFailures(), Contains(HasSubstr("\"Missing@Dynamic\" could not be loaded")));
}

// The variant V lists the points A and B and may show only when both are plugged in. The two
// points are of different kinds, one with a body and one without, and both count.
TEST_F(AssemblyTest, AVariantShowsOnlyWithAllItsPointsAndGoesWithItsPart) {
    const auto socket = Spawn(R"({"position": [0, 9, 0], "components": [
        {"type": "Zendra.Rigidbody"}, {"type": "Karvo.Vehicle.VehicleConnectionSlot"}]})")
                            ->GetComponent<VehicleConnectionSlot>();
    const auto part = Spawn(R"({"name": "P", "components": [{"type": "Karvo.Vehicle.VehiclePart",
        "_points": [{"object": "P/A"}, {"object": "P/B"}]}], "children": [
        {"name": "V", "components": [{"type": "Karvo.Vehicle.VehiclePart_VariantPart",
                                      "_points": [{"object": "P/A"}, {"object": "P/B"}]}]},
        {"name": "A", "components": [{"type": "Karvo.Vehicle.VehicleConnectionPointWithoutRigidbody",
                                      "variantPart": {"object": "P/V"}}]},
        {"name": "B", "components": [{"type": "Karvo.Vehicle.VehicleConnectionPoint",
                                      "variantPart": {"object": "P/V"}}]}]})");
    // This copy of the list keeps handles to the points, so they can still be tested after the
    // part is destroyed.
    const auto points = part->GetComponent<VehiclePart>()->Points();
    // A point whose slot is missing stays loose.
    points[1]->PointConnectWithSlot(nullptr);
    EXPECT_FALSE(points[1]->isConnected || points[1]->slot);
    points[0]->PointConnectWithSlot(socket);
    // One of two points is connected, so the variant and the point that belongs to it both stay
    // hidden.
    EXPECT_FALSE(points[0]->IsActiveAndEnabled() || points[0]->variantPart->IsActiveAndEnabled());
    points[1]->PointConnectWithSlot(socket);
    EXPECT_TRUE(points[0]->IsActiveAndEnabled() && points[0]->variantPart->IsActiveAndEnabled());

    // The connected point is pushed away from its place by hand, and within ten steps it must be
    // back at its local origin.
    points[0]->GetTransform()->SetLocalPosition(Vector3::One);
    Step(10);
    EXPECT_LT(points[0]->GetTransform()->LocalPosition().Magnitude(), 1e-4f);
    Destroy(part);
    Step();
    EXPECT_FALSE(points[0] || points[1]);
}

TEST_F(AssemblyTest, SlotsAndPointsNameTheFirstPartAboveThemInactiveOrNot) {
    // Parts are cloned inactive, and their slots and points look them up before they show.
    const auto part = Spawn(R"({"name": "P", "active": false,
        "components": [{"type": "Karvo.Vehicle.VehiclePart", "partType": "Fork"}],
        "children": [{"name": "Hidden", "active": false, "children": [
            {"name": "S", "components": [{"type": "Karvo.Vehicle.VehicleConnectionSlot"}]},
            {"name": "A", "components": [{"type": "Karvo.Vehicle.VehicleConnectionPoint"}]}]}]})");
    const auto other = Spawn(R"({"components": [{"type": "Karvo.Vehicle.VehiclePart", "partType": "Frame"}]})");
    for (const char* path : {"Hidden/S", "Hidden/A"}) {
        // The component under test is the last on its object, after those the object has by
        // itself.
        const Ref<Component> member = part->GetTransform()->Find(path)->GetGameObject()->Components().back();
        const auto read = [&](const char* property) { return member->GetType().FindMember(property)->Get(member); };
        EXPECT_EQ(read("vehiclePart").As<Ref<VehiclePart>>(), part->GetComponent<VehiclePart>()) << path;
        // The part was read before this move. A new search from here would find the Frame part, so
        // the answer Fork below proves that the first result is remembered.
        member->GetTransform()->SetParent(other->GetTransform());
        EXPECT_EQ(read("vehiclePartType").As<std::string>(), "Fork") << path << " looks its part up once";
    }
}

TEST_F(AssemblyTest, APointWithoutABodyThatHasATargetButNoSlotStaysPut) {
    // A stored template may hold the target body but no slot.
    const auto point =
        Spawn(R"({"name": "P", "position": [1, 2, 3], "components": [{"type": "Zendra.Rigidbody", "isKinematic": true},
        {"type": "Karvo.Vehicle.VehicleConnectionPointWithoutRigidbody", "target": {"object": "P"}}]})");
    Step(2);
    EXPECT_THAT(TakeFailures(), testing::IsEmpty());
    EXPECT_EQ(point->GetTransform()->Position(), Vector3(1, 2, 3));
}

// The visual is a sibling of its point, not a child, so being moved, hidden and destroyed along
// with it doesn't follow from the hierarchy and has to be done by the component.
TEST_F(AssemblyTest, AVisualHandedToItsPointGoesWithTheSlotsBodyAndThePoint) {
    const auto socket = Spawn(R"({"position": [0, 9, 0], "components": [
        {"type": "Zendra.Rigidbody", "isKinematic": true}, {"type": "Karvo.Vehicle.VehicleConnectionSlot"}]})")
                            ->GetComponent<VehicleConnectionSlot>();
    const auto part = Spawn(R"({"name": "P", "components": [{"type": "Karvo.Vehicle.VehiclePart",
        "_points": [{"object": "P/A"}]}], "children": [
        {"name": "A", "components": [{"type": "Karvo.Vehicle.VehicleConnectionPoint"},
            {"type": "Karvo.Vehicle.VehiclePartVisualSeparately", "_target": {"object": "P/Look"}}]},
        {"name": "Look", "position": [1, 2, 3]}]})");
    const auto point = part->GetComponent<VehiclePart>()->Points().at(0);
    const auto look = part->GetTransform()->Find("Look");
    point->PointConnectWithSlot(socket);
    Step();
    EXPECT_EQ(look->Parent(), socket->GetTransform());
    // The visual changes its parent but not its place in the world: under a socket at height 9,
    // its world height of 2 is a local height of -7.
    EXPECT_EQ(look->Position(), Vector3(1, 2, 3));
    point->GetGameObject()->SetActive(false);
    EXPECT_FALSE(look->GetGameObject()->ActiveSelf());
    Destroy(point->GetGameObject());
    Step();
    EXPECT_FALSE(look);
}

TEST_F(AssemblyTest, TheBikeKnowsWhichKeysTheContentCanLoad) {
    const auto vehicle = BareBike();
    AddContent("Extra", R"({"asset": {"type": "Zendra.Material"}})");
    // Keys count for templates and plain assets alike, and letter case matters: Frame@Blue exists
    // while Frame@blue does not.
    const std::pair<const char*, bool> cases[] = {
        {"Frame@Blue", true},  {"Sam@Hurt", true}, {"Extra", true},
        {"Frame@blue", false}, {"Missing", false}, {"", false},
    };
    for (const auto& [key, exists] : cases)
        EXPECT_EQ(vehicle->AddressableResourceExists(key), exists) << key;
}

TEST_F(AssemblyTest, AResetTransformPutsItsObjectBackInItsStoredLocalPose) {
    // One row: the JSON fields to add to the component and the local pose expected after the
    // reset.
    struct Case {
        const char* fields;
        Vector3 position;
        Vector3 angles;
        Vector3 scale;
    };
    const Case cases[] = {
        {R"(, "_localPosition": [1, 2, 3], "_localEulerAngles": [0, 90, 0], "_localScale": [2, 3, 4])",
         {1, 2, 3},
         {0, 90, 0},
         {2, 3, 4}},
        {"", Vector3::Zero, Vector3::Zero, Vector3::One},
    };
    for (const Case& row : cases) {
        // The parent is moved, turned and scaled so that local and world values differ. A stored
        // local z of 3 lies at 6 in the world, so a reset that wrote world values would be
        // noticed.
        const auto parent = Spawn(Text::Replace(R"({"position": [5, 0, 0], "rotation": [0, 0, 45], "scale": [2, 2, 2],
            "children": [{"name": "Body", "position": [7, 7, 7], "rotation": [10, 20, 30], "scale": [5, 5, 5],
                "components": [{"type": "Karvo.Vehicle.NewVehicle_RigidBodyResetTransform"FIELDS}]}]})",
                                                "FIELDS", row.fields));
        const auto body = parent->GetTransform()->Find("Body");
        body->GetComponent<NewVehicle_RigidBodyResetTransform>()->Reset();
        EXPECT_LT(Vector3::Distance(body->LocalPosition(), row.position), 1e-4f) << row.fields;
        // Rotations are compared as quaternions because different sets of angles can describe the
        // same rotation.
        EXPECT_TRUE(Quaternion::Approximately(body->LocalRotation(), Quaternion::Euler(row.angles))) << row.fields;
        EXPECT_LT(Vector3::Distance(body->LocalScale(), row.scale), 1e-4f) << row.fields;
    }
}

} // namespace
} // namespace Karvo::Vehicle
