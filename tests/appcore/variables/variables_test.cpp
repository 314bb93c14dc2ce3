/*
 * Exercises a static key-value store and the components and graph nodes built on it, and judges
 * them by the log lines that their callbacks leave. The plain tests subscribe, set and clear keys
 * directly, and the order of the logged lines is part of what they pin. The node tests add a small
 * graph as content, spawn a host that runs it, send the event "enter" and then change the key "k".
 * State lives in the store, so a test that goes through several cases reboots between them.
 */
#include "appcore/variables/game_object_state_copier.h"
#include "appcore/variables/variables_storage_center.h"
#include "support/engine_test.h"

namespace Ostwick::ApplicationCore {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Store = VariablesStorageCenter;

using VariableStoreTest = Testing::EngineTest;

// The label is captured by copy, because the callback is kept by the store and runs after this
// function has returned. A label "create" and a value 1 log "create 1".
Store::ValueCallback LogValue(std::string label) {
    return [=](const Value& value) { Log::Info(Format("{0} {1}", label, value)); };
}

// The format puts argument 2, the previous value, in front of argument 1. A change from 1 to 2
// reads "change 1>2", and a first value, which has nothing before it, reads "change >1".
Store::ChangeCallback LogChange(std::string label) {
    return [=](const Value& value, const Value& previous) { Log::Info(Format("{0} {2}>{1}", label, value, previous)); };
}

TEST_F(VariableStoreTest, CreationComesFirstAndChangeGoesByIdentity) {
    // Kept in a variable because the unsubscription further down has to hand in this same
    // callback.
    const auto onChange = LogChange("change");
    Store::SubscribeOnChangeVariable("k", onChange);
    Store::SubscribeOnceChangeVariable("k", LogChange("once"));
    Store::SubscribeOnCreateVariable("k", LogValue("create"));
    Store::SetVariable("k", 1);
    Store::SetVariable("k", 1);
    // The creation is heard first although it was subscribed last. Setting 1 over 1 still counts
    // as a change, and by then the one-time subscriber is gone.
    EXPECT_THAT(TakeInfos(), ElementsAre("create 1", "change >1", "once >1", "change 1>1"));

    const auto object = GameObject::Create();
    Store::SetGameObject("k", object);
    Store::SetGameObject("k", object);
    Store::RemoveGameObject("k");
    Store::SetVariable("k", nullptr);
    Store::UnsubscribeOnChangeVariable("k", onChange);
    Store::SetVariable("k", 2);
    // One line covers everything since the last check: the object replacing 1. Setting the same
    // object again, the removal and the null that follows add nothing, and the 2 comes after the
    // unsubscription.
    EXPECT_EQ(TakeInfos().size(), 1U);
    EXPECT_FALSE(Store::GetGameObject("k"));

    // Removing a key that was never set must not define it as a side effect.
    Store::RemoveGameObject("other");
    EXPECT_FALSE(Store::IsDefined("other"));
    Reboot();
    EXPECT_FALSE(Store::IsDefined("k"));
    EXPECT_EQ(SceneManager::FindObject("GlobalVariables")->GetScene(), SceneManager::PersistentScene());
}

TEST_F(VariableStoreTest, AWithdrawnCreationCallbackMissesTheCreation) {
    const auto early = LogValue("early");
    Store::SubscribeOnCreateVariable("k", early);
    Store::SubscribeOnCreateVariable("k", LogValue("kept"));
    // The callback is not registered under "other", so this must leave its registration under "k"
    // alone. The next line is the one that withdraws it.
    Store::UnsubscribeOnCreateVariable("other", early);
    Store::UnsubscribeOnCreateVariable("k", early);
    Store::SetVariable("k", 1);
    Store::SetVariable("other", 2);
    EXPECT_THAT(TakeInfos(), ElementsAre("kept 1"));

    // A one-shot creation callback can be withdrawn by what subscribing gave back.
    Store::SubscribeOnceCreateVariable("n", LogValue("once"));
    // The trailing parentheses call the withdrawal that subscribing returned, so this callback is
    // gone before "w" is created.
    Store::SubscribeOnceCreateVariable("w", LogValue("withdrawn"))();
    Store::SetVariable("n", 1);
    Store::SetVariable("w", 2);
    EXPECT_THAT(TakeInfos(), ElementsAre("once 1"));
}

TEST_F(VariableStoreTest, AWaitIsAnsweredOnceAlsoOnAClearedKey) {
    Store::GetOrWaitAddVariable("k", LogValue("early"));
    Store::GetOrWaitAddVariable("k", LogValue("withdrawn"))();
    Store::SetVariable("k", 1);
    // The key already has a value, so this wait is answered with 1 straight away and needs no
    // further set.
    Store::GetOrWaitAddVariable("k", LogValue("late"));
    Store::RemoveGameObject("k");
    // Subscribed before the wait, so that it sets 3 while the 2 is still being delivered. The wait
    // must then be answered by the inner set, with 3, and stay silent for the rest of the outer
    // delivery and for the 4.
    Store::SubscribeOnceChangeVariable("k", [](const Value&, const Value&) { Store::SetVariable("k", 3); });
    Store::GetOrWaitAddVariable("k", LogValue("cleared"));
    Store::SetVariable("k", 2);
    Store::SetVariable("k", 4);
    EXPECT_THAT(TakeInfos(), ElementsAre("early 1", "late 1", "cleared 3"));
}

TEST_F(VariableStoreTest, APublisherClearsOnlyItsOwnObject) {
    // No key is given, and the object is found under its own name. Both spawned objects are called
    // "Panel", so the second replaces the first, and the end of the first must not clear the entry
    // that now belongs to the second.
    const std::string publisher = R"({"name": "Panel", "components": [
        {"type": "Ostwick.ApplicationCore.SetGameObjectToVariablesStorageCenterComponent"}]})";
    const auto first = Spawn(publisher);
    const auto second = Spawn(publisher);
    DestroyImmediate(first);
    EXPECT_EQ(Store::GetGameObject("Panel"), second);
    DestroyImmediate(second);
    EXPECT_TRUE(Store::GetVariable("Panel").IsNone());
}

TEST_F(VariableStoreTest, CopiersFollowAPublishedObjectUntilTheyAreDestroyed) {
    const std::string follower = R"({"name": "Panel", "components": [
        {"type": "Ostwick.ApplicationCore.GameObjectStateCopier"},
        {"type": "Ostwick.ApplicationCore.GetOrWaitAddVariableGameObjectAndSetHisToTargetInStateCopierComponent"}]})";
    // This follower dies while it still waits for the key; "doomed" dies after the target has
    // arrived. Neither may get in the way when the target is published or switched later.
    DestroyImmediate(Spawn(follower));
    const auto doomed = Spawn(follower);
    const auto copy = Spawn(follower);
    const auto target = GameObject::Create();
    Store::SetGameObject("Panel", target);
    DestroyImmediate(doomed);

    target->SetActive(false);
    EXPECT_FALSE(copy->ActiveSelf());
    target->SetActive(true);
    EXPECT_TRUE(copy->ActiveSelf());
    // Taking the target away ends the following but leaves the copy in its last state, so the
    // switch-off after it does not arrive.
    copy->GetComponent<GameObjectStateCopier>()->SetTarget(nullptr);
    target->SetActive(false);
    EXPECT_TRUE(copy->ActiveSelf());
}

class VariableNodeTest : public Testing::EngineTest {
protected:
    /// The node is entered for the key "k" by the event "enter"; `output` logs its value.
    Ref<GameObject> Host(std::string_view type, std::string_view output, std::string_view settings = "{}") {
        // Counting up gives each call its own content key, so a test can use several node types
        // without one graph replacing another.
        const std::string key = Format("Graph{0}", ++_graphs);
        AddContent(key, Format(R"({{"graph": {{"nodes": {{
            "enter": {{"type": "Zendra.CustomEvent", "inputs": {{"name": "enter"}}, "next": {{"trigger": "node.enter"}}}},
            "node": {{"type": "Ostwick.ApplicationCore.{0}", "settings": {2}, "inputs": {{"key": "k"}},
                     "next": {{"{1}": "log.enter"}}}},
            "log": {{"type": "Test.Log", "inputs": {{"value": {{"from": "node.value"}}}}}} }}}}}})",
                               type, output, settings));
        return AnotherHost();
    }
    // Spawns one more object on the graph that was added last, so Host must have run before. Two
    // such hosts share one graph asset, which the subscription test relies on.
    Ref<GameObject> AnotherHost() {
        return Spawn(Format(
            R"({{"components": [{{"type": "Zendra.ScriptMachine", "graph": {{"asset": "Graph{0}"}}}}]}})", _graphs));
    }

private:
    int _graphs = 0;
};

TEST_F(VariableNodeTest, EachNodeHearsItsShareOfASequenceOfValues) {
    struct Case {
        const char* type;
        const char* output;
        const char* settings;
        // Without a value here the key stays undefined; an empty Value defines it but leaves it
        // with nothing in it. The nodes have to cope with both.
        std::optional<Value> before;
        std::vector<std::string> heard;
    };
    // Each row is followed by the values 1, empty and 2, and an empty value is heard as "". A
    // repeating node that finds 0 hears "0", "1", "", "2"; a one-time node stops after its first
    // answer. A change node does not report the 0 that was there before it subscribed.
    const Case cases[] = {
        {"GlobalVariablesGet", "onComplete", "{}", std::nullopt, {"1", "", "2"}},
        {"GlobalVariablesGet", "onComplete", R"({"getType": "GetOrWaitCreate"})", Value(), {"1", "", "2"}},
        {"GlobalVariablesGet", "onComplete", "{}", Value(0), {"0", "1", "", "2"}},
        {"GlobalVariablesGet", "onComplete", R"({"onceCall": true})", std::nullopt, {"1"}},
        {"VariablesStorageCenterGetOrWaitCreateVariableNode", "trigger", "{}", std::nullopt, {"1"}},
        {"VariablesStorageCenterGetOrWaitCreateVariableNode", "trigger", "{}", Value(), {"1"}},
        {"VariablesStorageCenterGetOrWaitCreateVariableNode", "trigger", "{}", Value(0), {"0"}},
        {"VariablesStorageCenterGetOrWaitCreateGameObjectNode", "trigger", "{}", std::nullopt, {"1"}},
        {"VariablesStorageCenterGetOrWaitCreateGameObjectNode", "trigger", "{}", Value(0), {}},
        {"VariablesStorageCenterSubscribeOnChangeVariableNode", "trigger", "{}", Value(0), {"1", "", "2"}},
        {"VariablesStorageCenterSubscribeOnChangeVariableNode", "trigger", R"({"callOnce": true})", Value(0), {"1"}},
        {"VariablesStorageCenterGetVariableNode", "exit", "{}", Value(0), {"0"}},
        {"VariablesStorageCenterGetGameObjectNode", "exit", "{}", Value(0), {""}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(Format("case {0}", &test - cases));
        // Empties the store, so that "k" is undefined again unless the row defines it.
        Reboot();
        if (test.before)
            Store::SetVariable("k", *test.before);
        SendCustomEvent(Host(test.type, test.output, test.settings), "enter");
        for (const Value& value : {Value(1), Value(), Value(2)})
            Store::SetVariable("k", value);
        EXPECT_EQ(TakeInfos(), test.heard);
    }
}

TEST_F(VariableNodeTest, TheObjectNodeWaitsOutADestroyedObject) {
    const auto dead = GameObject::Create("Dead");
    Store::SetGameObject("k", dead);
    DestroyImmediate(dead);
    // The stored object is already destroyed, so the node must not answer with it but wait. "Live"
    // is the one answer, and "Later" comes too late.
    SendCustomEvent(Host("VariablesStorageCenterGetOrWaitCreateGameObjectNode", "trigger"), "enter");
    Store::SetGameObject("k", GameObject::Create("Live"));
    Store::SetGameObject("k", GameObject::Create("Later"));
    EXPECT_THAT(TakeInfos(), ElementsAre(HasSubstr("Live")));
}

TEST_F(VariableNodeTest, ASubscriptionServesAllInstancesButEndsWithItsOwn) {
    const auto subscriber = Host("VariablesStorageCenterSubscribeOnChangeVariableNode", "trigger");
    AnotherHost();
    SendCustomEvent(subscriber, "enter");
    Store::SetVariable("k", 1);
    // One host got the event, yet the value is logged twice, once for each host on the shared
    // graph.
    EXPECT_THAT(TakeInfos(), ElementsAre("1", "1"));
    DestroyImmediate(subscriber);
    // The other host is still alive, but the subscription belonged to the destroyed one and ended
    // with it.
    Store::SetVariable("k", 2);
    EXPECT_THAT(TakeInfos(), IsEmpty());
}

TEST_F(VariableNodeTest, ASetNodeReportsFailuresAndGoesOn) {
    // Makes the set fail from inside a subscriber. The node has to report that and still take its
    // exit, and the value is stored all the same, as the last check shows.
    Store::SubscribeOnCreateVariable("k", [](const Value&) { throw InvalidOperationError("refused"); });
    RunGraph(R"({
        "start": {"type": "Zendra.Start", "next": {"trigger": "set.enter"}},
        "set": {"type": "Ostwick.ApplicationCore.VariablesStorageCenterSetVariableNode",
                "inputs": {"key": "k", "value": true}, "next": {"exit": "keyless.enter"}},
        "keyless": {"type": "Ostwick.ApplicationCore.VariablesStorageCenterSetGameObjectNode", "next": {"exit": "log.enter"}},
        "log": {"type": "Test.Log", "inputs": {"value": "done"}}})");
    Step();
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("refused"), HasSubstr("\"key\"")));
    EXPECT_THAT(TakeInfos(), ElementsAre("done"));
    EXPECT_EQ(Store::GetVariable("k"), Value(true));
}

} // namespace
} // namespace Ostwick::ApplicationCore
