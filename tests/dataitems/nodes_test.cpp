/*
 * Runs the visual scripting nodes for items, commands, bindings and JSON inside small graphs and
 * reads what they did from the log. A test builds a graph from JSON text, starts it with Go and an
 * argument, changes the tree with Merge or a binding with SetData, then compares the infos and
 * failures taken. Taking them empties the list, so each check sees only what was logged since the
 * last one. Subscriptions live as long as their graph or binding, and deliveries due while an
 * object is inactive wait for its return.
 */
#include "dataitems/binding/data_binding_component.h"
#include "dataitems/data_items_test.h"
#include "dataitems/variables/global_variables_center.h"

namespace Ostwick::DataItemSystem {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

// Turns node events into a number: a followed node logs one "event" each time its output fires,
// and EventsAfter counts the lines.
class ItemNodesTest : public DataItemsTest {
protected:
    /// A graph that enters the node with the event's argument as "itemData" and logs "event" at `output`.
    Ref<GameObject> Follow(std::string_view type, std::string_view settings, std::string_view output,
                           std::string_view inputs = "") {
        // Doubled braces are literal braces for fmt. `inputs` is appended right behind "itemData",
        // so it must be empty or begin with a comma, and `settings` is the inside of an object
        // without its braces.
        return Graph("node.enter",
                     fmt::format(R"("node": {{"type": "~{}", "settings": {{{}}}, "next": {{"{}": "log.enter"}},
            "inputs": {{"itemData": {{"from": "go.argument_0"}} {}}}}}, "log": {{"type": "Test.Log", "inputs": {{"value": "event"}}}})",
                                 type, settings, output, inputs));
    }
    // Counts every info taken, including any left from before the merge, so callers take earlier
    // ones first.
    size_t EventsAfter(std::string_view changes) {
        Merge(changes);
        return TakeInfos().size();
    }
};

// Each node is entered twice, first with a and then with b. By default ItemDataOnChange lets b
// replace a, so a change of both gives 1 event; with eventType 2 both are kept and it gives 2, as
// ItemDataOnChangeNode does without that setting.
TEST_F(ItemNodesTest, ChangeNodesReplaceWaitAndEndWithTheirGraph) {
    struct Case {
        const char* type;
        const char* settings;
        const char* output;
        /// After following a and then b: the events for a change of both, and for two more of b while inactive.
        size_t first;
        size_t later;
    };
    // With onceCall the first event uses the subscription up, so nothing is left for later:
    // ItemDataOnChangeNode gives 2 at first, one for each item, and then 0.
    const Case cases[] = {
        {"ItemDataOnChange", "", "onComplete", 1, 2},
        {"ItemDataOnChange", R"("eventType": 2)", "onComplete", 2, 2},
        {"ItemDataOnChange", R"("onceCall": true)", "onComplete", 1, 0},
        {"ItemDataOnChange2", "", "onComplete", 1, 2},
        {"ItemDataOnChange2", R"("eventType": 1, "onceCall": true)", "onComplete", 1, 0},
        {"ItemDataOnChangeNode", "", "trigger", 2, 2},
        {"ItemDataOnChangeNode", R"("onceCall": true)", "trigger", 2, 0},
    };
    Merge(R"({"a": {"type": "T"}, "b": {"type": "T"}})");
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.type) + test.settings);
        const auto graph = Follow(test.type, test.settings, test.output);
        Go(graph, Item("a"));
        Go(graph, Item("b"));
        EXPECT_EQ(EventsAfter(R"({"a": {}, "b": {}})"), test.first);
        graph->SetActive(false);
        // Two separate merges, so that two events are held back. They are not folded into one: the
        // rows without onceCall expect both once the graph is active again.
        EXPECT_EQ(EventsAfter(R"({"b": {}})") + EventsAfter(R"({"b": {}})"), 0);
        graph->SetActive(true);
        // Held events are counted after a step, as switching the object on need not deliver them
        // at once.
        Step();
        EXPECT_EQ(TakeInfos().size(), test.later);
        DestroyImmediate(graph);
        // Destroying the graph must leave no handler on either item, as both items live on into
        // the next case.
        EXPECT_FALSE(Item("a")->onChange || Item("b")->onChange);
    }
}

TEST_F(ItemNodesTest, CreationAndRemovalNodes) {
    // All three items have the type "T". A wait for "b" therefore fires once, a wait for the type
    // fires 3 times, and the array node fires once for the whole flush.
    const char* three = R"({"a": {"type": "T"}, "b": {"type": "T"}, "c": {"type": "T"}})";
    const std::tuple<const char*, const char*, const char*, const char*, size_t> cases[] = {
        {"ItemDataGetOrWaitCreationItemDataNode", "", "trigger", R"(, "keyPath": "b")", 1},
        {"ItemDataGetOrWaitCreationItemDataByType", "", "trigger", R"(, "itemType": "T")", 3},
        {"ItemDataGetOrWaitCreationItemDataByType", R"("onceCall": true)", "trigger", R"(, "itemType": "T")", 1},
        {"GetItemDataArrayByTypeAndSubscribeOnCreateByType", "", "onChangeArrayByType", R"(, "type": "T")", 1},
    };
    for (const auto& [type, settings, output, inputs, expected] : cases) {
        // Empties the tree, so that the merge below creates the items again. Without this, the
        // second case would find them already there and no creation would be seen.
        root->DeserializeChanges(JsonNode::NewObject(), true);
        const auto graph = Follow(type, settings, output, inputs);
        Go(graph, root);
        EXPECT_EQ(EventsAfter(three), expected) << type;
        // Merging the same data again creates nothing, so creation nodes stay silent even when
        // they are still subscribed.
        EXPECT_EQ(EventsAfter(three), 0) << type;
        DestroyImmediate(graph);
    }

    // The array of a type is given again for each flush that creates items of it, or only for the first.
    for (const auto& [settings, again] : {std::pair{"", 1}, std::pair{R"("onceCall": true)", 0}}) {
        root->DeserializeChanges(JsonNode::NewObject(), true);
        const auto graph = Follow("GetItemDataArrayByTypeAndSubscribeOnCreateByType", settings, "onChangeArrayByType",
                                  R"(, "type": "T")");
        Go(graph, root);
        EXPECT_EQ(EventsAfter(three), 1) << settings;
        // Removing the items first makes the next merge a second creation. The subscription
        // without onceCall hears it and gives 1, the other was used up by the first flush and
        // gives 0.
        root->DeserializeChanges(JsonNode::NewObject(), true);
        Step();
        EXPECT_EQ(EventsAfter(three), again) << settings;
        DestroyImmediate(graph);
    }

    // "b" is still in the tree from the last round, so the node fires on entry without waiting for
    // any merge.
    Go(Follow("ItemDataGetOrWaitCreationItemDataNode", "", "trigger", R"(, "keyPath": "b")"), root);
    EXPECT_EQ(TakeInfos().size(), 1);
    // Clearing the root removes a and b, so the 3 infos are one removal from each kind of node and
    // the exit of the clearing node itself.
    Go(Follow("ItemDataOnRemove", "", "onComplete"), Item("a"));
    Go(Follow("ItemDataOnRemoveNode", "", "trigger"), Item("b"));
    Go(Follow("ItemDataClear", "", "exit"), root);
    EXPECT_EQ(TakeInfos().size(), 3);
}

// The path is followed as long as its parts name items, and the rest is returned. From the root,
// "User.stats.level" gets as far as User and leaves "stats.level"; "none.x" finds no item and is
// left whole; "bag" from User is used up and leaves an empty text.
TEST_F(ItemNodesTest, AKeyPathSplitsFromAnyItem) {
    Merge(R"({"User": {"type": "T", "bag": {"type": "T"}}})");
    const std::tuple<const char*, const char*, const char*> cases[] = {{"", "User.stats.level", "stats.level"},
                                                                       {"", "none.x", "none.x"},
                                                                       {"User", "bag.size", "size"},
                                                                       {"User", "bag", ""}};
    for (const auto& [start, path, rest] : cases) {
        Go(Graph("node.enter", fmt::format(R"("node": {{"type": "~GetLastDataItemInKeyPathAndHisLocalJsonPath",
            "inputs": {{"itemData": {{"from": "go.argument_0"}}, "keyPath": "{}"}}, "next": {{"exit": "log.enter"}}}},
            "log": {{"type": "Test.Log", "inputs": {{"value": {{"from": "node.localJsonPath"}}}}}})",
                                           path)),
           Item(start));
        EXPECT_THAT(TakeInfos(), ElementsAre(rest));
    }
}

// A node that cannot do its work reports exactly one failure and still fires "exit", so the rest
// of the graph runs.
TEST_F(ItemNodesTest, NodesReportWhatTheyCannotReachAndGoOn) {
    Merge(R"({"User": {"type": "T"}})");
    struct Case {
        const char* node;
        const char* inputs;
        Value argument;
        // Only a part of the message, since it is matched as a substring.
        const char* failure;
    };
    // The array node is tried with an empty node and with an object, as neither is an array.
    // ItemDataOnChange without an item shows that an error raised inside a node also ends up as a
    // reported failure and does not stop the flow.
    const Case cases[] = {
        {"Ostwick.Json.JSONArrayToStringListNode", R"("jsonArray": {"from": "go.argument_0"})", JsonNode(),
         "jsonArray"},
        {"Ostwick.Json.JSONArrayToStringListNode", R"("jsonArray": {"from": "go.argument_0"})", JsonNode::NewObject(),
         "jsonArray"},
        {"Ostwick.Json.JSONRemove", R"("jsonNode": {"from": "go.argument_0"}, "keyPath": "missing.a")",
         JsonNode::NewObject(), "missing.a"},
        {"~CommandItemDataOnExecuteNode", R"("commandItemData": {"from": "go.argument_0"})", Value(),
         "Этот ItemData не является командой. (  )"},
        {"~GetLastDataItemInKeyPathAndHisLocalJsonPath", R"("itemData": {"from": "go.argument_0"})", Value(root),
         "key path"},
        {"~CommandItemDataNode", R"("itemData": {"from": "go.argument_0"}, "keyPath": "User.none")", Value(root),
         "Нет ItemData по пути keyPath = User.none"},
        {"~ItemDataOnChange", R"("itemData": {"from": "go.argument_0"})", Value(), "NullReferenceError"},
        {"Ostwick.Json.JSONParseNode", R"("data": {"from": "go.argument_0"})", Value(), "no text to parse"},
    };
    for (const Case& test : cases) {
        Go(Graph("node.enter",
                 fmt::format(R"("node": {{"type": "{}", "inputs": {{{}}}, "next": {{"exit": "log.enter"}}}},
            "log": {{"type": "Test.Log", "inputs": {{"value": "exit"}}}})",
                             test.node, test.inputs)),
           test.argument);
        EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr(test.failure))) << test.node;
        EXPECT_THAT(TakeInfos(), ElementsAre("exit")) << test.node;
    }
}

TEST_F(ItemNodesTest, CommandsRunLocally) {
    Merge(R"({"User": {"type": "T", "buy": {"type": "Command"}}})");
    // "watch" has two outputs: "exit" fires at once and leads on to "apply", while "trigger" fires
    // when the command runs. The subscription is therefore in place before the command is applied.
    // "apply" is given the root and not the command: "User" and "buy" in its JSON select which
    // command to run.
    Go(Graph("find.enter", R"("find": {"type": "~CommandItemDataNode", "next": {"exit": "watch.enter"},
            "inputs": {"itemData": {"from": "go.argument_0"}, "keyPath": "User.buy"}},
        "watch": {"type": "~CommandItemDataOnExecuteNode", "inputs": {"commandItemData": {"from": "find.itemData_"}},
            "next": {"exit": "apply.enter", "trigger": "log.enter"}},
        "apply": {"type": "~CommandItemDataApplyFromClientNode", "inputs": {"commandItemData": {"from": "go.argument_0"},
            "receiveDataJsonNode": {"json": {"key": "User", "command": "buy", "data": 5}}}},
        "log": {"type": "Test.Log", "inputs": {"value": {"from": "watch.receivedData"}}})"),
       root);
    // The "5" from the graph stands between two messages of the execution, so the subscriber is
    // called while the command is being run.
    EXPECT_THAT(TakeInfos(), ElementsAre("Выполняю команду с данными receivedData = 5", "5", HasSubstr("2 Выполняю")));
    // One command is missing on an existing item, the other names an item that does not exist.
    // Both throw before anything is logged as executed.
    for (const char* command : {R"({"key": "User", "command": "sell"})", R"({"key": "Shop", "command": "buy"})"})
        EXPECT_THROW(root->ApplyCommand(JsonNode::Parse(command)), KeyNotFoundError) << command;
    EXPECT_THAT(TakeInfos(), IsEmpty());
}

// The parent binding looks up "a" below the item held in the global variable "Root". The child
// holds no data and finds its host through "FirstParent", so an event logged by the child's graph
// has passed through the parent.
TEST_F(ItemNodesTest, BindingsRelayAnItemAndWaitWhileInactive) {
    Merge(R"({"a": {"type": "T", "n": 1}})");
    const auto host = Spawn(R"({"components": [{"type": "Ostwick.DataItemSystem.DataItemBindingComponent",
        "_bindingType": "ByDataItemKey", "_dataItemKeyPath": "a", "_clientDataItemKeyInGlobalVariables": "Root"}],
        "children": [{"name": "Child", "components": [{"type": "Ostwick.DataItemSystem.DataBindingComponent",
                      "_hierarchyType": "FirstParent"}]}]})");
    RunGraph(
        R"({"on": {"type": "Ostwick.UI.DataItemBindingComponentOnSetOrUpdateData", "next": {"complete": "log.enter"}},
        "key": {"type": "Zendra.GetMember", "settings": {"member": "Ostwick.DataItemSystem.ItemData.key"},
            "inputs": {"target": {"from": "on.data"}}},
        "log": {"type": "Test.Log", "inputs": {"value": {"from": "key.value"}}}})",
        host->GetTransform()->Find("Child")->GetGameObject());
    // The variable is set after the graph has subscribed. This alone makes the binding resolve "a"
    // and relay it, with no merge or step.
    GlobalVariables::GlobalVariablesCenter::SetVariable("Root", root);
    EXPECT_THAT(TakeInfos(), ElementsAre("a"));
    // Only the change of "a" is relayed; the new item "b" is not bound and adds no event.
    EXPECT_EQ(EventsAfter(R"({"a": {}, "b": {"type": "T"}})"), 1);

    host->SetActive(false);
    EXPECT_EQ(EventsAfter(R"({"a": {}})"), 0);
    // Replaces the bound item while the host is inactive. What arrives after activation is "b"
    // alone, so the change of "a" made in the meantime is not delivered late.
    host->GetComponent<DataBindingComponent>()->SetData(Item("b"));
    host->SetActive(true);
    Step();
    EXPECT_THAT(TakeInfos(), ElementsAre("b"));
    // The binding has let go of "a" in favour of "b", so changing "a" no longer reaches the graph.
    EXPECT_EQ(EventsAfter(R"({"a": {}})"), 0);
}

// Covers the ways a binding finds its host: by reference, through its first child, or not at all.
// "Source" and "Outer/Inner" hold data of their own.
TEST_F(ItemNodesTest, EachKindOfBindingRelaysItsOwnHost) {
    // "Source" takes its data from code and subscribes to nothing when that is no item.
    LoadScene(R"([{"name": "Source", "components": [{"type": "Ostwick.DataItemSystem.DataItemBindingComponent"}]},
        {"name": "Linked", "components": [{"type": "Ostwick.DataItemSystem.DataBindingComponent",
            "_hierarchyType": "ByReference", "_hostBindingComponentReference": {"object": "Source"}}]},
        {"name": "Outer", "components": [{"type": "Ostwick.DataItemSystem.DataBindingComponent",
            "_hierarchyType": "FirstChildren"}],
         "children": [{"name": "Inner", "components": [{"type": "Ostwick.DataItemSystem.DataBindingComponent"}]}]},
        {"name": "Unlinked", "components": [{"type": "Ostwick.DataItemSystem.DataBindingComponent",
            "_hierarchyType": "ByReference"}]},
        {"name": "Childless", "components": [{"type": "Ostwick.DataItemSystem.DataBindingComponent",
            "_hierarchyType": "FirstChildren"}]}])");
    const auto binding = [](std::string_view path) {
        return SceneManager::FindObject(path)->GetComponent<DataBindingComponent>();
    };
    // Each graph logs its own path and then the data, so one delivery shows up as a pair such as
    // "Linked", "s".
    for (const char* path : {"Source", "Linked", "Outer", "Outer/Inner", "Unlinked", "Childless"}) {
        RunGraph(fmt::format(R"({{"on": {{"type": "Ostwick.UI.DataItemBindingComponentOnSetOrUpdateData",
            "next": {{"complete": "name.enter"}}}},
            "name": {{"type": "Test.Log", "inputs": {{"value": "{}"}}, "next": {{"exit": "log.enter"}}}},
            "log": {{"type": "Test.Log", "inputs": {{"value": {{"from": "on.data"}}}}}}}})",
                             path),
                 SceneManager::FindObject(path));
    }
    // A binding that relays gives the binding it listens to; one without a reference or without
    // children gives none, and that is no error.
    EXPECT_EQ(binding("Linked")->HostBindingComponent(), binding("Source"));
    EXPECT_EQ(binding("Outer")->HostBindingComponent(), binding("Outer/Inner"));
    EXPECT_FALSE(binding("Unlinked")->HostBindingComponent());
    EXPECT_FALSE(binding("Childless")->HostBindingComponent());

    binding("Source")->SetData(Value("s"));
    binding("Outer/Inner")->SetData(Value("i"));
    // A dependent hears new data before the graphs of the host itself: "Linked" comes before
    // "Source", and "Outer" before "Outer/Inner".
    EXPECT_THAT(TakeInfos(), ElementsAre("Linked", "s", "Source", "s", "Outer", "i", "Outer/Inner", "i"));

    // Only a component that holds its own data takes any.
    for (const char* path : {"Linked", "Outer", "Unlinked", "Childless"})
        binding(path)->SetData(Value("x"));
    // Gives a postponed delivery the chance to show itself before the log is checked for being
    // empty.
    Step();
    EXPECT_THAT(TakeInfos(), IsEmpty());
    // "Outer" keeps nothing even though its host has data, and the value offered to it was not
    // passed on to "Outer/Inner", which still holds "i".
    EXPECT_TRUE(binding("Outer")->Data().IsNone());
    EXPECT_EQ(binding("Outer/Inner")->Data().ToString(), "i");
}

TEST_F(ItemNodesTest, ADependentThatJoinsAHostWithDataHearsItOnce) {
    // Steps: "set X" gives the host data, "join" registers the dependent, then "off", "on", "step" and "destroy".
    // An update that is still waiting when the dependent joins is the one that reaches it.
    const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
        {{"set one", "join"}, {"host one", "dependent", "host one"}},
        {{"set one", "join", "step", "set two"}, {"host one", "dependent", "host one", "dependent", "host two"}},
        {{"join", "step"}, {}},
        {{"join", "set one"}, {"dependent", "host one"}},
        {{"set one", "off", "join", "step"}, {"host one"}},
        {{"set one", "off", "join", "set two", "on", "step", "step"}, {"host one", "dependent", "host two"}},
        {{"set one", "off", "join", "destroy", "step"}, {"host one"}},
    };
    // For "set one", "join" the host's graph logs "host one" at once, then joining delivers the
    // data again to both, the dependent first. For "off", "join", "set two", "on" and two steps,
    // the waiting delivery happens once and carries "host two", the newest data.
    for (const auto& [steps, expected] : cases) {
        const auto host = Spawn(R"({"components": [{"type": "Ostwick.DataItemSystem.DataBindingComponent"}]})");
        // The host has a listener of its own, so the log shows the order between it and the
        // dependent.
        RunGraph(R"({"on": {"type": "Ostwick.UI.DataItemBindingComponentOnSetOrUpdateData",
            "next": {"complete": "log.enter"}},
            "log": {"type": "Test.Log", "inputs": {"value": {"from": "on.data"}}}})",
                 host);
        const auto binding = host->GetComponent<DataBindingComponent>();
        for (const std::string& step : steps) {
            // The prefix includes the space, so substr(4) leaves just the name: "set one" becomes
            // "host one".
            if (step.starts_with("set "))
                binding->SetData(Value("host " + step.substr(4)));
            else if (step == "join")
                binding->RegisterOnSetAndUpdateData([] { Log::Info("dependent"); });
            else if (step == "off" || step == "on")
                host->SetActive(step == "on");
            else if (step == "destroy")
                DestroyImmediate(host);
            else
                Step();
        }
        EXPECT_THAT(TakeInfos(), ElementsAreArray(expected)) << Text::Join(steps, ", ");
        // After the "destroy" step the reference tests as false, and the object must not be
        // destroyed a second time.
        if (host)
            DestroyImmediate(host);
    }
}

// All the nodes edit the one document that "parse" produced, so each sees what the earlier ones
// did. "a" goes from [7] to [7,null,9] when index 2 is set, and to [null,9] when index 0 is
// removed. "a.x" names no index, so removal by index leaves the array alone. "b" loses "c", and
// "x" is created on the way to "x.y".
TEST_F(ItemNodesTest, JsonIsBuiltEditedAndWalked) {
    Go(Graph("parse.enter", R"(
        "parse": {"type": "Ostwick.Json.JSONParseNode", "inputs": {"data": {"from": "go.argument_0"}}, "next": {"exit": "add.inputTrigger"}},
        "add": {"type": "Ostwick.Json.JSONAddField", "settings": {"needCreateObjectsInPath": true}, "next": {"outputTrigger": "set.inputTrigger"},
            "inputs": {"jsonNodeInput": {"from": "parse.jsonValue"}, "keyPathInput": "x.y", "jsonNodeFieldInput": "z"}},
        "set": {"type": "Ostwick.Json.JSONSetField", "next": {"outputTrigger": "remove.enter"},
            "inputs": {"jsonNodeInput": {"from": "parse.jsonValue"}, "keyPathInput": "a[2]", "jsonNodeFieldInput": 9}},
        "remove": {"type": "Ostwick.Json.JSONRemove", "settings": {"removeType": "ByIndex"}, "next": {"exit": "keep.enter"},
            "inputs": {"jsonNode": {"from": "parse.jsonValue"}, "keyPath": "a[0]"}},
        "keep": {"type": "Ostwick.Json.JSONRemove", "settings": {"removeType": "ByIndex"}, "next": {"exit": "drop.enter"},
            "inputs": {"jsonNode": {"from": "parse.jsonValue"}, "keyPath": "a.x"}},
        "drop": {"type": "Ostwick.Json.JSONRemove", "next": {"exit": "get.inputTrigger"},
            "inputs": {"jsonNode": {"from": "parse.jsonValue"}, "keyPath": "b.c"}},
        "get": {"type": "Ostwick.Json.JSONAsObject", "inputs": {"jsonNodeInput": {"from": "parse.jsonValue"}}, "next": {"outputTrigger": "each.enter"}},
        "each": {"type": "Zendra.ForEach", "inputs": {"collection": {"from": "get.dictionaryCollectionOutput"}}, "next": {"body": "pair.enter"}},
        "pair": {"type": "Ostwick.VisualScripting.JSONObjectKeyValuePairExpose", "inputs": {"keyValuePair": {"from": "each.item"}},
            "next": {"exit": "log.enter"}},
        "log": {"type": "Test.Log", "inputs": {"value": {"from": "pair.value"}}})"),
       R"({"a": [7], "b": {"c": 1, "d": 2}})");
    // The fields come in document order, with the created "x" last.
    EXPECT_THAT(TakeInfos(), ElementsAre("[null,9]", R"({"d":2})", R"({"y":"z"})"));
}

} // namespace
} // namespace Ostwick::DataItemSystem
