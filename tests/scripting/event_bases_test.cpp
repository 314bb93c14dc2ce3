/*
 * Drives graph nodes, several of which subscribe to one outside callback, and checks which
 * deliveries arrive as entries are replaced, held back or torn down. Entering such a node creates
 * an event point with a hook and adds a callback to the shared `source`; firing `source` triggers
 * the hook on the event bus, which runs the node's output into a log node whose lines are counted.
 * Unregistering a point also takes its callback off `source`, so an empty `source` shows that
 * nothing was left behind. Because `source` is shared, a test that loops over several objects
 * destroys each before the next case fires it.
 */
#include "scripting/events/custom_event_unit.h"
#include "scripting/events/game_object_custom_event_unit.h"
#include "scripting/events/multiple_custom_event_unit.h"
#include "support/engine_test.h"

namespace Ostwick::VisualScripting {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The outside source that the nodes below follow.
PerBoot<Callback<>> source;

// Listens without a key of its own, letting the node's event type decide what an entry replaces.
// Deliveries are held while the object is inactive.
class FollowNode final : public MultipleCustomEventUnit {
    void Definition() override {
        auto onEvent = ControlOutput("onEvent");
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const auto point = ListenByEventType(flow, "Follow_", onEvent);
            // The graph reference is taken at entry because the delivery comes later, when this
            // flow is no longer running.
            const Callback<> deliver{this, [=, this, reference = flow.Reference()] {
                                         WhenActive(reference, [=] { EventBus::Trigger(point->hook); });
                                     }};
            *source += deliver;
            // Ties the subscription to the point: however the point comes to be unregistered, its
            // callback leaves `source` too.
            point->OnUnregistered([=] { *source -= deliver; });
        });
    }
};

// Listens on the key "Follow" and triggers the hook directly, without looking at whether the
// object is active.
class KeyedFollowNode final : public MultipleCustomEventUnit2 {
    void Definition() override {
        auto onEvent = ControlOutput("onEvent");
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const auto [hook, unregister] = GetEventHook("Follow", onEvent, flow.Reference());
            const Callback<> deliver = [hook] { EventBus::Trigger(hook); };
            // Both removals travel as one action, so a replaced entry loses its event point and
            // its place in `source` together.
            GetRegisterTargetAndActualizeUnregisterAction(flow, unregister + [=] { *source -= deliver; });
            *source += deliver;
        });
        MultipleCustomEventUnit2::Definition();
    }
};

/// As `KeyedFollowNode`, delivering as the node's setting allows.
class AllowedFollowNode final : public MultipleCustomEventUnit2 {
    void Definition() override {
        auto onEvent = ControlOutput("onEvent");
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const auto [hook, unregister] = GetEventHook("Follow", onEvent, flow.Reference());
            // Unlike in `KeyedFollowNode`, the callback carries the graph reference, since whether
            // it may deliver is decided at delivery from the object's state.
            const Callback<> deliver{this, [=, this, reference = flow.Reference()] {
                                         WhenAllowed(reference, [=] { EventBus::Trigger(hook); });
                                     }};
            GetRegisterTargetAndActualizeUnregisterAction(flow, unregister + [=] { *source -= deliver; });
            *source += deliver;
        });
        MultipleCustomEventUnit2::Definition();
    }
};

/// Registers a point for each entry; a delivery gives the point's place among its instance's points and drops it.
class PerCallNode final : public MultipleCustomEventUnit {
    void Definition() override {
        auto onEvent = ControlOutput("onEvent");
        ValueOutput("place", _place);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            // The first function makes a hook aimed at the machine, so instances do not hear each
            // other. The second runs when that hook is triggered.
            const CustomEventData registered = GetCustomEventData(
                flow, [](const GraphReference& reference) { return NewHook("PerCall_", reference->GetMachine()); },
                {this, [=, this](const GraphReference& reference, const Value& place) {
                     // Stored before the output is triggered, because the nodes that follow read
                     // "place" while the trigger runs.
                     _place = place;
                     Trigger_OnEvent(reference, place, onEvent);
                 }});
            const Callback<> deliver{this, [=] {
                                         // A reference to the instance's own list, so the place is
                                         // looked up at delivery and not at entry.
                                         const auto& points = registered.data->eventPoints;
                                         const auto place =
                                             std::ranges::find(points, registered.point) - points.begin();
                                         EventBus::Trigger(registered.hook, static_cast<int>(place));
                                         // Comes after the trigger, since the hook's handler goes
                                         // with the point and would no longer receive it.
                                         registered.point->Unregister();
                                     }};
            *source += deliver;
            // A delivery thus removes its own callback while `source` is still being fired, and
            // the remaining callbacks must still be reached.
            registered.point->OnUnregistered([=] { *source -= deliver; });
        });
        MultipleCustomEventUnit::Definition();
    }

    // Holds the place of the latest delivery only; each one overwrites it.
    Value _place;
};

// Can register on the key "Key" in two ways: through its default output when listening starts, and
// once more when it is entered.
class PlainKeyNode final : public GameObjectCustomEventUnit {
    void Definition() override {
        _onEvent = ControlOutput("onEvent");
        Action("enter", "exit", [this](Flow& flow) { GetEventHook("Key", _onEvent, flow.Reference()); });
    }
    std::pair<std::string, ControlOut> GetDefaultControlOutput() const override { return {"Key", _onEvent}; }

    // Kept as a field so that `GetDefaultControlOutput` can hand out the port that `Definition`
    // created. It is null until then.
    ControlOut _onEvent = nullptr;
};

// Overrides nothing, so it has no hook to offer when listening starts.
class HooklessNode final : public CustomEventUnit {};

// Constructed before the tests run, which makes the nodes available to graph JSON under these
// names.
const Registration registered[] = {Node<FollowNode>("Test.Follow"),
                                   Node<KeyedFollowNode>("Test.KeyedFollow"),
                                   Node<AllowedFollowNode>("Test.AllowedFollow"),
                                   Node<PerCallNode>("Test.PerCall"),
                                   Node<PlainKeyNode>("Test.PlainKey"),
                                   Node<HooklessNode>("Test.Hookless")};

/// Reads the replacing records that a node keeps in its run-time state.
struct Records : ReplacingEventUnit {
    // The fields are fetched by name through reflection, while deriving from `ReplacingEventUnit`
    // lets `decltype` name their types. Any name but the first is read as the hook map, so pass
    // only these two.
    static size_t Count(const Ref<Unit>& node, std::string_view name) {
        const Value records = node->GetType().FindMember(name)->Get(node);
        if (name == "_unregisterActionsByObject")
            return records.As<decltype(_unregisterActionsByObject)>().size();
        return records.As<decltype(_onEventHookByGameObjectByControlOutput)>().size();
    }
};

class EventBasesTest : public Zendra::Testing::EngineTest {
protected:
    /// A graph that enters the node at each custom event "enter" and logs its deliveries.
    Ref<GameObject> Follow(std::string_view type, std::string_view settings, std::string_view afterLog = "") {
        // In `{{{}}}` the outer pairs are literal braces around an inserted value: settings of
        // `"eventType": 0` become `{"eventType": 0}`, and an empty text becomes `{}`. `afterLog`
        // wires what runs after the log node.
        return RunGraph(fmt::format(R"({{
            "go": {{"type": "Zendra.CustomEvent", "inputs": {{"name": "enter"}}, "next": {{"trigger": "node.enter"}}}},
            "node": {{"type": "{}", "settings": {{{}}}, "next": {{"onEvent": "log.enter"}}}},
            "log": {{"type": "Test.Log", "inputs": {{"value": "event"}}, "next": {{{}}}}}}})",
                                    type, settings, afterLog))
            ->GetGameObject();
    }
    // Fires `source` once and counts the log lines, taking them out, so the next call starts from
    // zero. Lines logged earlier and not yet taken are counted as well.
    size_t Deliveries() {
        (*source)();
        return TakeInfos().size();
    }
};

TEST_F(EventBasesTest, EntriesReplaceEachOtherByEventType) {
    // Three entries leave one listener for types 0 and 1, where the later entry replaces the
    // earlier, and three for type 2, where they add up.
    const std::tuple<const char*, const char*, size_t> cases[] = {
        {"Test.Follow", R"("eventType": 0)", 1},
        {"Test.Follow", R"("eventType": "OneEventOnGameObject")", 1},
        {"Test.Follow", R"("eventType": 2)", 3},
        {"Test.KeyedFollow", R"("eventType": 0)", 1},
        {"Test.KeyedFollow", R"("eventType": 1, "withAddedUniqueIdToEventName": true)", 1},
        {"Test.KeyedFollow", R"("eventType": 2, "withAddedUniqueIdToEventName": true)", 3},
        {"Test.KeyedFollow", R"("eventType": 2)", 3},
    };
    for (const auto& [type, settings, expected] : cases) {
        const auto object = Follow(type, settings);
        for (int entry = 0; entry < 3; ++entry)
            SendCustomEvent(object, "enter");
        // Only the machine is disabled and the object stays active, so the deliveries must still
        // come through.
        object->GetComponent<Machine>()->SetEnabled(false);
        EXPECT_EQ(Deliveries(), expected) << type << settings;
        DestroyImmediate(object);
        EXPECT_EQ(Deliveries(), 0) << type << settings;
    }
    // A keyed node's hook for one event on the object is aimed at the object and named from the key.
    const auto object = Follow("Test.KeyedFollow", R"("eventType": 1)");
    // A single entry is enough here, so the list below holds exactly the point to look at.
    SendCustomEvent(object, "enter");
    const auto machine = object->GetComponent<Machine>();
    const auto points =
        machine->Reference()->GetData<EventPointUnit::Data>(*machine->Graph()->FindUnit("node"))->eventPoints;
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points.front()->hook.target, Ref<Object>(object));
    EXPECT_TRUE(points.front()->hook.name.starts_with("Follow_"));
    DestroyImmediate(object);
}

TEST_F(EventBasesTest, EachEntryRegistersAPointOfItsOwnInstance) {
    const auto graph = R"({
        "go": {"type": "Zendra.CustomEvent", "inputs": {"name": "enter"}, "next": {"trigger": "node.enter"}},
        "node": {"type": "Test.PerCall", "next": {"onEvent": "log.enter"}},
        "log": {"type": "Test.Log", "inputs": {"value": {"from": "node.place"}}}})";
    const auto first = RunGraph(graph)->GetGameObject();
    const auto second = RunGraph(graph)->GetGameObject();
    // The first machine is entered twice and the second once. Places are counted per instance, so
    // the third point is 0 again and not 2.
    for (const auto& object : {first, first, second})
        SendCustomEvent(object, "enter");
    (*source)();
    EXPECT_THAT(TakeInfos(), ElementsAre("0", "1", "0"));
    // Each point dropped itself on its delivery, so a second firing finds no one and `source` is
    // empty.
    EXPECT_EQ(Deliveries(), 0);
    EXPECT_FALSE(*source);
}

TEST_F(EventBasesTest, APointThatFailsToUnregisterLeavesTheOthersToGoWithTheInstance) {
    const auto object = Follow("Test.Follow", R"("eventType": 2)");
    for (int entry = 0; entry < 3; ++entry)
        SendCustomEvent(object, "enter");
    const auto machine = object->GetComponent<Machine>();
    // A copy of the list, which keeps the points at hand after the object and its graph data are
    // gone.
    const auto points =
        machine->Reference()->GetData<EventPointUnit::Data>(*machine->Graph()->FindUnit("node"))->eventPoints;
    ASSERT_EQ(points.size(), 3);
    // Only the first point throws. The failure must be reported once without stopping the other
    // two from being unregistered.
    points.front()->OnUnregistered([] { throw MissingReferenceError("The followed object is gone."); });
    DestroyImmediate(object);
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("The followed object is gone.")));
    // Includes the point that threw: its handler must be gone as well.
    for (const Ref<EventPoint>& point : points)
        EXPECT_EQ(EventBus::HandlerCount(point->hook), 0);
    EXPECT_FALSE(*source);
}

TEST_F(EventBasesTest, ANodeForgetsTheObjectsThatAreGone) {
    // A node serves every machine of its graph asset, and outlives the objects that entered it.
    const std::tuple<const char*, const char*, size_t> cases[] = {
        {"Test.Follow", R"("eventType": 1)", 2},
        {"Test.KeyedFollow", R"("eventType": 0)", 0},
    };
    for (const auto& [type, settings, keptHooks] : cases) {
        AddContent(type, fmt::format(R"({{"graph": {{"nodes": {{
            "go": {{"type": "Zendra.CustomEvent", "inputs": {{"name": "enter"}}, "next": {{"trigger": "node.enter"}}}},
            "node": {{"type": "{}", "settings": {{{}}}, "next": {{"onEvent": "log.enter"}}}},
            "log": {{"type": "Test.Log", "inputs": {{"value": "event"}}}}}}}}}})",
                                     type, settings));
        // Each call spawns a new object on the same graph asset, so all of them enter one shared
        // node.
        const auto enter = [&] {
            const auto object = Spawn(fmt::format(
                R"({{"components": [{{"type": "Zendra.ScriptMachine", "graph": {{"asset": "{}"}}}}]}})", type));
            SendCustomEvent(object, "enter");
            return object;
        };
        const auto first = enter();
        const auto second = enter();
        EXPECT_EQ(Deliveries(), 2) << type;
        DestroyImmediate(first);
        // Entering after the first object is gone shows whether its record stayed: two live
        // objects must give a count of 2, where a leftover would make it 3.
        const auto third = enter();
        EXPECT_EQ(Deliveries(), 2) << type;
        const Ref<Unit> node = second->GetComponent<Machine>()->Graph()->FindUnit("node");
        EXPECT_EQ(Records::Count(node, "_unregisterActionsByObject"), 2) << type;
        EXPECT_EQ(Records::Count(node, "_onEventHookByGameObjectByControlOutput"), keptHooks) << type;
        // Clears `source` of this case's callbacks, which would otherwise add to the counts of the
        // next case.
        DestroyImmediate(second);
        DestroyImmediate(third);
    }
}

TEST_F(EventBasesTest, AnEntrysRecordGoesWithItsOwnPoint) {
    const auto object = Follow("Test.Follow", R"("eventType": 0)");
    SendCustomEvent(object, "enter");
    // Replaces the first entry, so the node still holds one record for the object.
    SendCustomEvent(object, "enter");
    const auto machine = object->GetComponent<Machine>();
    const Ref<Unit> node = machine->Graph()->FindUnit("node");
    EXPECT_EQ(Records::Count(node, "_unregisterActionsByObject"), 1);
    // The last point belongs to the second entry. Unregistering it directly, without a new entry
    // or a destroyed object, must take the record along.
    machine->Reference()->GetData<EventPointUnit::Data>(*node)->eventPoints.back()->Unregister();
    EXPECT_EQ(Records::Count(node, "_unregisterActionsByObject"), 0);
    EXPECT_EQ(Deliveries(), 0);
}

TEST_F(EventBasesTest, TwoMachinesOnOneObjectReplaceEachOtherOnlyByObject) {
    // Both machines run one graph asset, and so share its node; one custom event enters each once.
    const std::pair<int, size_t> cases[] = {{0, 2}, {1, 1}, {2, 2}};
    for (const auto& [eventType, expected] : cases) {
        const std::string key = fmt::format("Shared{}", eventType);
        AddContent(key, fmt::format(R"({{"graph": {{"nodes": {{
            "go": {{"type": "Zendra.CustomEvent", "inputs": {{"name": "enter"}}, "next": {{"trigger": "node.enter"}}}},
            "node": {{"type": "Test.KeyedFollow", "settings": {{"eventType": {}}}, "next": {{"onEvent": "log.enter"}}}},
            "log": {{"type": "Test.Log", "inputs": {{"value": "event"}}}}}}}}}})",
                                    eventType));
        // `{0}` names the same argument twice, giving both machines the same asset.
        const auto object = Spawn(fmt::format(R"({{"components": [
            {{"type": "Zendra.ScriptMachine", "graph": {{"asset": "{0}"}}}},
            {{"type": "Zendra.ScriptMachine", "graph": {{"asset": "{0}"}}}}]}})",
                                              key));
        SendCustomEvent(object, "enter");
        EXPECT_EQ(Deliveries(), expected) << eventType;
        DestroyImmediate(object);
    }
}

TEST_F(EventBasesTest, OnceCallDropsOnlyTheEntriesBeforeTheDelivery) {
    const auto object = Follow("Test.KeyedFollow", R"("onceCall": true)");
    // The second round shows that a node whose entry was used up can be entered again.
    for (int round = 0; round < 2; ++round) {
        SendCustomEvent(object, "enter");
        EXPECT_EQ(Deliveries(), 1);
        EXPECT_EQ(Deliveries(), 0);
    }
    // The log leads back into the node, so each delivery makes a new entry while it runs. That
    // entry must survive the delivery, or the second count would be 0.
    SendCustomEvent(Follow("Test.KeyedFollow", R"("onceCall": true)", R"("exit": "node.enter")"), "enter");
    EXPECT_EQ(Deliveries(), 1);
    EXPECT_EQ(Deliveries(), 1);
}

TEST_F(EventBasesTest, DeliveriesWaitForTheObjectToBeActive) {
    const auto object = Follow("Test.Follow", "");
    SendCustomEvent(object, "enter");
    object->SetActive(false);
    // Two separate firings are both held back, leaving two deliveries waiting.
    EXPECT_EQ(Deliveries() + Deliveries(), 0);
    // Enabling twice must release the waiting deliveries only once, giving 2 lines and not 4.
    for (const bool active : {true, false, true})
        object->SetActive(active);
    EXPECT_EQ(TakeInfos().size(), 2);
    // The helper component that did the waiting is gone by the next frame.
    Step();
    EXPECT_FALSE(object->GetComponent<WaitOnEnableComponent>());

    // Leaves one delivery waiting when the object is destroyed, which must not keep the callback
    // in `source`.
    object->SetActive(false);
    Deliveries();
    DestroyImmediate(object);
    EXPECT_FALSE(*source);
}

TEST_F(EventBasesTest, ANodeSetToDeliverAtOnceDoesNotWaitForTheObject) {
    for (const bool atOnce : {false, true}) {
        const auto object =
            Follow("Test.AllowedFollow", fmt::format(R"("ignoreCallingWhenDisabledOrWaitEnable": {})", atOnce));
        SendCustomEvent(object, "enter");
        object->SetActive(false);
        // The two counts mirror each other: at once, the line comes while the object is inactive
        // and none follows; otherwise it comes only on enabling.
        EXPECT_EQ(Deliveries(), atOnce ? 1 : 0) << atOnce;
        object->SetActive(true);
        EXPECT_EQ(TakeInfos().size(), atOnce ? 0 : 1) << atOnce;
        DestroyImmediate(object);
    }
}

TEST_F(EventBasesTest, StoppingToListenEndsTheWaitingFlowsAfterTheirStep) {
    // The node listens on its key from the start.
    const auto object = RunGraph(R"({
        "node": {"type": "Test.PlainKey", "settings": {"coroutine": true}, "next": {"onEvent": "first.enter"}},
        "first": {"type": "Test.Log", "inputs": {"value": "first"}, "next": {"exit": "wait.enter"}},
        "wait": {"type": "Zendra.WaitForNextFrame", "next": {"exit": "second.enter"}},
        "second": {"type": "Test.Log", "inputs": {"value": "second"}}})")
                            ->GetGameObject();
    // The stopping round has to be last, since it leaves the object inactive.
    for (const bool stop : {false, true}) {
        EventBus::Trigger({"Key", object});
        EXPECT_THAT(TakeInfos(), ElementsAre("first")) << stop;
        // The flow has logged "first" and is waiting for the next frame, so it must end there
        // without reaching "second".
        if (stop)
            object->SetActive(false);
        Step(2);
        EXPECT_EQ(TakeInfos(), stop ? std::vector<std::string>() : std::vector<std::string>{"second"}) << stop;
    }
}

TEST_F(EventBasesTest, PlainKeyPointsGoWhenListeningStops) {
    const auto object = Follow("Test.PlainKey", "");
    // Listens on the same key but for its own object, so it must add nothing to the counts below.
    const auto other = Follow("Test.PlainKey", "");
    SendCustomEvent(object, "enter");
    EventBus::Trigger({"Key", object});
    // One line comes from the point made when listening started, the other from the entry.
    EXPECT_EQ(TakeInfos().size(), 2);
    object->SetActive(false);
    EXPECT_EQ(EventBus::HandlerCount({"Key", object}), 0);
    // Listening starts anew with the default point alone; the one made by the entry does not
    // return.
    object->SetActive(true);
    EXPECT_EQ(EventBus::HandlerCount({"Key", object}), 1);
}

TEST_F(EventBasesTest, ListeningTwiceRegistersOnce) {
    const auto machine = RunGraph(R"({"node": {"type": "Test.PlainKey", "next": {"onEvent": "log.enter"}},
        "log": {"type": "Test.Log", "inputs": {"value": "event"}}})");
    const auto object = machine->GetGameObject();
    const auto node = machine->Graph()->FindUnit("node").As<GameObjectCustomEventUnit>();
    // The graph is already listening by now, so this second start must find the existing point and
    // add none.
    node->StartListening(machine->Reference());
    EXPECT_EQ(EventBus::HandlerCount({"Key", object}), 1);
    EventBus::Trigger({"Key", object});
    EXPECT_THAT(TakeInfos(), ElementsAre("event"));
}

TEST_F(EventBasesTest, ANodeWithoutAHookFailsWhenListeningStarts) {
    RunGraph(R"({"node": {"type": "Test.Hookless"}})");
    // The message names the node by its type and by its key in the graph. The failure is collected
    // by the fixture and not thrown out of `RunGraph`.
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("Missing event hook for 'Hookless \"node\"'.")));
}

} // namespace
} // namespace Ostwick::VisualScripting
