/*
 * Runs the data item graph nodes from small JSON graphs and compares what they log, so outputs,
 * order of evaluation, notices and failures can be checked by tables of rows. Build makes a graph
 * whose "go" event carries two arguments; Play sends it and splits the log into lines written at
 * once and lines written in the next step. "Test.Show" turns port values into text through
 * Describe, and Note adds lines for delivered notices. Tests whose rows change the tree rebuild
 * it, flush it and empty the log before a row is played.
 */
#include "dataitems/binding/data_item_ui.h"
#include "dataitems/data_items_test.h"
#include "support/reading_passes.h"

namespace Ostwick::DataItemSystem {
namespace {

using testing::AllOf;
using testing::Each;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using Zendra::Testing::ReadingThroughPasses;

/// A short text for what a port gave: an item by its key ("root" for a root, "item" for one without a key), a
/// component by its object's name, a list in brackets, JSON as its text, anything else as its own text.
std::string Describe(const Value& value) {
    // Tested first, so an empty value reads "none" both alone and inside a list, which is how
    // missing items show up in "[a,none]".
    if (value.IsNone())
        return "none";
    if (const auto item = value.AsObject<ItemData>()) {
        // A root is an item too, so it is recognised before the key is looked at.
        if (item.As<ClientData>())
            return "root";
        return item->Key().empty() ? "item" : item->Key();
    }
    // A component is named by its object, so a DataItemUI on "Holder" reads "Holder". A game
    // object is no component and falls through to the last line, as in "Other
    // (Zendra.GameObject)".
    if (const auto component = value.AsObject<Component>())
        return component->GetGameObject()->Name();
    if (const auto list = value.AsObject<List>()) {
        std::vector<std::string> items;
        for (const Value& item : list->Items())
            items.push_back(Describe(item));
        return fmt::format("[{}]", fmt::join(items, ","));
    }
    if (value.Is<JsonNode>())
        return value.As<JsonNode>().ToString();
    return value.ToString();
}

/// "Test.Show" (enter; a, b, c, d; exit) logs what its connected inputs give, joined by " | ".
class ShowNode final : public Unit {
    // Declares four inputs with an empty default and one action. The action evaluates them in the
    // order a to d, which fixes the order in which the nodes behind them run.
    void Definition() override {
        std::vector<ValueIn<Value>> shown;
        for (const char* key : {"a", "b", "c", "d"})
            shown.push_back(ValueInput<Value>(key, Value()));
        // The lambda holds its own copy of shown, as the vector is gone once Definition returns.
        Action("enter", "exit", [=](Flow& flow) {
            std::vector<std::string> texts;
            for (const auto& input : shown) {
                // An unconnected input leaves no trace, while a connected one that gives nothing
                // prints "none". A row with a and b wired can thus print "none | none", but not
                // four parts.
                if (input.IsConnected())
                    texts.push_back(Describe(flow.Get(input)));
            }
            Log::Info(fmt::format("{}", fmt::join(texts, " | ")));
        });
    }
};

// Built during static initialisation, before the tests run, so their graphs can name the type
// "Test.Show".
const Registration registered[] = {Node<ShowNode>("Test.Show")};

/// A small graph: the custom event "go" hands the row's item and object to `first` as "go.argument_0" and
/// "go.argument_1"; `seen` is what it logs before "go" returns, `later` what it logs in the next frame.
struct Row {
    const char* first;
    // Not owned. Rows point into strings that are built beside them, so those strings must live as
    // long as the rows do.
    const char* nodes;
    std::vector<std::string> seen;
    // Notices that wait for the frame's flush belong here. A row that flushes by itself, or hands
    // the root a reply, has them in seen.
    std::vector<std::string> later = {};
    /// A text that each failure of the row holds; none when the row reports no failure.
    const char* failure = nullptr;
};

// Adds graphs with two arguments, a runner for Row, and loggers that turn notices into lines.
class ItemLibraryTest : public DataItemsTest {
protected:
    // Inputs wired through ReadingThroughPasses then log their values in the same short form as
    // "Test.Show", for example "read root".
    ItemLibraryTest() { Zendra::Testing::DescribePassesWith(Describe); }

    // Differs from Graph in the base class by its second argument, which rows use for another item
    // or object or, when left empty, for a missing one. With a host, the graph runs on that
    // object.
    Ref<GameObject> Build(std::string_view first, std::string_view nodes, Ref<GameObject> host = nullptr) {
        return RunGraph(fmt::format(R"({{"go": {{"type": "Zendra.CustomEvent", "settings": {{"argumentCount": 2}},
            "inputs": {{"name": "go"}}, "next": {{"trigger": "{}"}}}}, {}}})",
                                    first, Text::Replace(nodes, "~", "Ostwick.DataItemSystem.")),
                        std::move(host))
            ->GetGameObject();
    }

    /// Runs the row once with these arguments, and checks what it logged and reported.
    void Play(const Row& row, const Value& item, const Value& object = {}, Ref<GameObject> host = nullptr) {
        SCOPED_TRACE(row.nodes);
        SendCustomEvent(Build(row.first, row.nodes, std::move(host)), "go", {item, object});
        // Taken before the step, so these lines were logged while "go" ran. A notice that comes
        // too early or too late lands in the wrong list and fails the row.
        EXPECT_THAT(TakeInfos(), ElementsAreArray(row.seen));
        Step();
        EXPECT_THAT(TakeInfos(), ElementsAreArray(row.later));
        // Fetched for rows without a failure text as well, so an unexpected report fails its own
        // row instead of staying behind for the next one.
        const auto failures = TakeFailures();
        // Each would accept an empty list on its own, hence the added check that something was
        // reported.
        if (row.failure)
            EXPECT_THAT(failures, AllOf(Not(IsEmpty()), Each(HasSubstr(row.failure))));
        else
            EXPECT_THAT(failures, IsEmpty());
    }

    /// Every delivered change and removal of these items is logged as "changed <key>" or "removed <key>".
    void Note(std::initializer_list<const char*> keyPaths) {
        // The path is resolved to an item here, and the notices belong to that item. The path must
        // therefore exist already, and an item made anew after Clear has to be noted again.
        for (const char* keyPath : keyPaths) {
            Item(keyPath)->SubscribeOnChange(Noting("changed "));
            Item(keyPath)->SubscribeOnRemove(Noting("removed "));
        }
    }
    /// Every new item of type T is logged as "created <key>".
    void NoteCreations() { root->SubscribeOnCreateItemDataByType("T", Noting("created ")); }

    static ItemCallback Noting(std::string what) {
        return [what](const Ref<ItemData>& item) { Log::Info(what + Describe(Value(item))); };
    }
};

// Covers the nodes that work on a root, a command send and the server time. Rows get the root as
// first argument and nothing as second, so those that read "go.argument_1" see a missing root.
TEST_F(ItemLibraryTest, RootNodesGiveTheRootAndMergeOrFlushWhenAsked) {
    const char* merged = R"({"b":{"key":"b","type":"T"}})";
    // Gives the JSON of a node called "node" whose inputs log "read ..." when they are evaluated,
    // so the row starts at "node.enter". An input with an empty text gets nothing and logs "read
    // none".
    const std::string sendWithoutCommand = ReadingThroughPasses(
        "~CommandItemDataSendCommand", {{"commandItemData", ""}, {"commandData", R"({"json": {"n": 1}})"}});
    const std::string mergeWithoutRoot =
        ReadingThroughPasses("~ClientDataDeserializeChanges", {{"clientData", ""}, {"jsonNode", R"({"json": {}})"}});
    // The third and fourth row make the same merge. Without a flush its notices come in the next
    // frame; with the flush node they come before "out" logs "root". Both times the creation is
    // first, then the change, then the removal.
    const Row rows[] = {
        {"node.enter",
         R"("node": {"type": "~ClientDataNode", "inputs": {"clientData": {"from": "go.argument_0"}},
            "next": {"exit": "out.enter"}},
          "out": {"type": "Test.Show", "inputs": {"a": {"from": "node.clientData_"}, "b": {"from": "node.jsonNode"},
            "c": {"from": "node.connection"}}})",
         {R"(root | {"a":{"key":"a","type":"T","n":1}} | none)"}},
        {"new.enter",
         R"("new": {"type": "~NewClientDataNode", "inputs": {"flowUrl": "/flow"}, "next": {"exit": "node.enter"}},
          "node": {"type": "~ClientDataNode", "inputs": {"clientData": {"from": "new.clientData"}}, "next": {"exit": "out.enter"}},
          "out": {"type": "Test.Show", "inputs": {"a": {"from": "node.clientData_"}, "b": {"from": "node.jsonNode"},
            "c": {"from": "node.connection"}}})",
         {"root | {} | none"}},
        // Items absent from the set go, and the notices wait for the frame's flush.
        {"node.enter",
         R"("node": {"type": "~ClientDataDeserializeChanges", "next": {"exit": "view.enter"},
            "inputs": {"clientData": {"from": "go.argument_0"}, "jsonNode": {"json": {"b": {"type": "T"}}}}},
          "view": {"type": "~ClientDataNode", "inputs": {"clientData": {"from": "go.argument_0"}}, "next": {"exit": "out.enter"}},
          "out": {"type": "Test.Show", "inputs": {"a": {"from": "view.jsonNode"}}})",
         {merged},
         {"created b", "changed root", "removed a"}},
        {"node.enter",
         R"("node": {"type": "~ClientDataDeserializeChanges", "next": {"exit": "flush.enter"},
            "inputs": {"clientData": {"from": "go.argument_0"}, "jsonNode": {"json": {"b": {"type": "T"}}}}},
          "flush": {"type": "~ClientDataActualizeStateNode", "inputs": {"clientData": {"from": "go.argument_0"}},
            "next": {"exit": "out.enter"}},
          "out": {"type": "Test.Show", "inputs": {"a": {"from": "go.argument_0"}}})",
         {"created b", "changed root", "removed a", "root"}},
        // A merge reads its changes before it fails on a missing root.
        {"node.enter", mergeWithoutRoot.c_str(), {"read none", "read {}"}, {}, "empty reference"},
        // Nothing computes the summaries, so they stay null; a missing root is reported and the flow goes on.
        {"changes.enter",
         R"("changes": {"type": "~ClientDataGetChangesNode", "inputs": {"clientData": {"from": "go.argument_0"}},
            "next": {"exit": "removes.enter"}},
          "removes": {"type": "~ClientDataGetRemovesNode", "inputs": {"clientData": {"from": "go.argument_1"}},
            "next": {"exit": "out.enter"}},
          "out": {"type": "Test.Show", "inputs": {"a": {"from": "changes.changes"}, "b": {"from": "removes.removes"}}})",
         {"none | none"},
         {},
         "empty reference"},
        {"node.enter",
         R"("node": {"type": "~ClientDataActualizeStateNode", "inputs": {"clientData": {"from": "go.argument_1"}},
            "next": {"exit": "out.enter"}},
          "out": {"type": "Test.Show", "inputs": {"a": {"from": "go.argument_1"}}})",
         {"none"},
         {},
         "empty reference"},
        // A send reads its command data before it fails on a missing command.
        {"node.enter", sendWithoutCommand.c_str(), {"read none", R"(read {"n":1})"}, {}, "empty reference"},
        // Declared for graphs that hold it; entering it sends nothing and nothing runs its "trigger".
        {"run.enter",
         R"("run": {"type": "~CommandItemDataRunNode", "next": {"exit": "out.enter", "trigger": "ran.enter"},
            "inputs": {"commandItemData": {"from": "go.argument_0"}, "sendDataJsonNode": {"json": {"n": 1}}}},
          "out": {"type": "Test.Show", "inputs": {"a": {"from": "run.resultData"}}},
          "ran": {"type": "Test.Log", "inputs": {"value": "ran"}})",
         {"none"}},
    };
    // Done once for the whole table: the root outlives Clear and keeps its subscriptions, as later
    // rows still expect "changed root".
    Note({""});
    NoteCreations();
    for (const Row& row : rows) {
        // The order matters. The tree is rebuilt and its own notices are flushed before "a" is
        // noted and the log emptied, so a row sees nothing of this preparation.
        root->Clear();
        root->DeserializeChanges(JsonNode::Parse(R"({"a": {"type": "T", "n": 1}})"), true);
        root->ActualizeOwnerState();
        Note({"a"});
        TakeInfos();
        Play(row, root);
    }

    // That moment is 21915 days after the start of Unix time; times 86400 seconds this makes
    // 1893456000, the number that the first clock row expects.
    root->ReceiveData(R"({"serverTime": "2030-01-01T00:00:00Z"})");
    TakeInfos();
    const Row clock{"out.enter",
                    R"("time": {"type": "~GetServerTime"},
        "out": {"type": "Test.Show", "inputs": {"a": {"from": "time.serverTime"}}})",
                    {"1893456000"}};
    Play(clock, Value());
    // The clock runs on from the server's time, so one second later the same nodes must give
    // 1893456001 without another reply.
    StepSeconds(1);
    Play({clock.first, clock.nodes, {"1893456001"}}, Value());
}

// Covers the nodes that list, find or create items or split a key path. The "loose" entries show
// where the queries differ: GetAllItemDataArray gives "[a,none]" for them, while the search by
// field gives "[g]" and makes that item on the way.
TEST_F(ItemLibraryTest, QueriesListFindAndSplitItems) {
    // The JSON of "loose.a", where the split of "loose.a.stats.level" ends: a is the last item on
    // the path, and "stats.level" remains as the path inside its JSON.
    const char* a = R"({"key":"a","type":"T","rank":1})";
    // "list" reads from the root, "loose" holds an entry with a key that is no item and a typed entry not made yet.
    const auto from = [](const char* node, const char* inputs, const char* settings = "") {
        // Chains go, list, loose, node and out, so both items are resolved before the node under
        // test runs. inputs picks one of them, and settings is inserted as the inside of a JSON
        // object, so an empty text gives {}.
        return fmt::format(
            R"("node": {{"type": "~{}", "settings": {{{}}}, "next": {{"exit": "out.enter"}}, "inputs": {{{}}}}},
            "list": {{"type": "~ItemDataNode", "inputs": {{"itemData": {{"from": "go.argument_0"}}, "keyPath": "list"}},
                "next": {{"exit": "loose.enter"}}}},
            "loose": {{"type": "~ItemDataNode", "inputs": {{"itemData": {{"from": "go.argument_0"}}, "keyPath": "loose"}},
                "next": {{"exit": "node.enter"}}}},
            "out": {{"type": "Test.Show", "inputs": {{"a": {{"from": "node.itemDataArray"}}}}}})",
            node, settings, inputs);
    };
    // The rows below refer to these by index, so an entry added in the middle shifts the later
    // ones. Entries 9 to 15 vary "listKeys": a JSON array, texts, a wrapped text, pairs, nothing,
    // numbers and a single text.
    const std::string lists[] = {
        from("GetAllItemDataArray", R"("itemData": {"from": "list.itemData_"})"),
        from("GetAllItemDataArray", R"("itemData": {"from": "loose.itemData_"})"),
        from("GetAllItemDataArrayWithIntegerSortingInJsonField",
             R"("itemData": {"from": "list.itemData_"}, "fieldKeyPath": "rank")"),
        from("GetAllItemDataArrayWithIntegerSortingInJsonField",
             R"("itemData": {"from": "list.itemData_"}, "fieldKeyPath": "rank")", R"("descendingOrAscending": true)"),
        from("GetAllItemDataArrayWithIntegerSortingInJsonField",
             R"("itemData": {"from": "list.itemData_"}, "fieldKeyPath": "size")"),
        from("GetAllItemDataArrayWithIntegerSortingInJsonField",
             R"("itemData": {"from": "loose.itemData_"}, "fieldKeyPath": "rank")"),
        from("GetItemDataArrayByField",
             R"("itemData": {"from": "list.itemData_"}, "fieldKey": "tag", "fieldValue": "x")"),
        from("GetItemDataArrayByField",
             R"("itemData": {"from": "loose.itemData_"}, "fieldKey": "tag", "fieldValue": "x")"),
        from("GetItemDataArrayByField", R"("itemData": {"from": "list.itemData_"}, "fieldKey": "tag")"),
        from("GetItemDataArrayByListKeysNode",
             R"("itemData": {"from": "list.itemData_"}, "listKeys": {"json": ["x", "b"]})"),
        from("GetItemDataArrayByListKeysNode",
             R"("itemData": {"from": "list.itemData_"}, "listKeys": ["d", "a", "d"])"),
        from("GetItemDataArrayByListKeysNode",
             R"("itemData": {"from": "list.itemData_"}, "listKeys": [{"json": "c"}])"),
        from("GetItemDataArrayByListKeysNode",
             R"("itemData": {"from": "list.itemData_"}, "listKeys": {"from": "go.argument_1"})"),
        from("GetItemDataArrayByListKeysNode", R"("itemData": {"from": "list.itemData_"}, "listKeys": [])"),
        from("GetItemDataArrayByListKeysNode", R"("itemData": {"from": "list.itemData_"}, "listKeys": [1, 2])"),
        from("GetItemDataArrayByListKeysNode", R"("itemData": {"from": "list.itemData_"}, "listKeys": "a")"),
        from("GetItemDataArrayByListKeysNode", R"("listKeys": ["a"])"),
        from("GetItemDataArrayByTypeNode", R"("itemData": {"from": "list.itemData_"}, "type": "T")"),
        // Each reads the item first, and every other input before it fails on a missing item.
        ReadingThroughPasses("~GetLastDataItemInKeyPathAndHisLocalJsonPath",
                             {{"itemData", R"({"from": "go.argument_0"})"}, {"keyPath", R"("loose.a")"}}),
        ReadingThroughPasses("~GetAllItemDataArrayWithIntegerSortingInJsonField",
                             {{"itemData", ""}, {"fieldKeyPath", R"("rank")"}}),
        ReadingThroughPasses("~GetItemDataArrayByField",
                             {{"itemData", ""}, {"fieldKey", R"("tag")"}, {"fieldValue", R"("x")"}}),
        ReadingThroughPasses("~GetItemDataArrayByListKeysNode", {{"itemData", ""}, {"listKeys", R"(["a"])"}}),
        ReadingThroughPasses("~GetItemDataArrayByTypeNode", {{"itemData", ""}, {"type", R"("T")"}}),
    };
    // GetAllItemDataArray logs a line per entry before its result, so these lines stand ahead of
    // the expected array. The prefix must match the logged text letter for letter.
    const auto logsKeys = [](std::vector<std::string> keys, std::string last) {
        for (std::string& key : keys)
            key = "GetAlItemDataArray itemKey = " + key;
        keys.push_back(std::move(last));
        return keys;
    };
    // In "list" the ranks are a 3, b 1, c 2 and d 1. Ascending gives [b,d,c,a], and with the
    // setting on [a,c,b,d]: b stays ahead of d both times, so ties keep their order and the second
    // result is not the first read backwards. Sorting by "size" fails on 2.5. A lookup by keys
    // follows the asked order, with "none" for a key not found, and finds a repeated key once: d,
    // a, d gives [d,a,none].
    const Row rows[] = {
        {"list.enter", lists[0].c_str(), logsKeys({"a", "b", "c", "d"}, "[a,b,c,d]")},
        {"list.enter", lists[1].c_str(), logsKeys({"a", "e"}, "[a,none]")},
        {"list.enter", lists[2].c_str(), {"[b,d,c,a]"}},
        {"list.enter", lists[3].c_str(), {"[a,c,b,d]"}},
        {"list.enter", lists[4].c_str(), {"none"}, {}, "is not a 64-bit integer"},
        {"list.enter", lists[5].c_str(), {"none"}, {}, "empty reference"},
        {"list.enter", lists[6].c_str(), {"[a,c,d]"}},
        {"list.enter", lists[7].c_str(), {"[g]"}, {"created g"}},
        {"list.enter", lists[8].c_str(), {"[]"}},
        {"list.enter", lists[9].c_str(), {"[none,b]"}},
        {"list.enter", lists[10].c_str(), {"[d,a,none]"}},
        {"list.enter", lists[11].c_str(), {"[c]"}},
        {"list.enter", lists[12].c_str(), {"[b,a]"}},
        {"list.enter", lists[13].c_str(), {"[]"}},
        {"list.enter", lists[14].c_str(), {"[]"}},
        // This one ends its flow when it fails.
        {"list.enter", lists[15].c_str(), {}, {}, "listKeys"},
        {"list.enter", lists[16].c_str(), {}, {}, "empty reference"},
        {"list.enter", lists[17].c_str(), {"[a,b,d]"}},
        {"node.enter", lists[18].c_str(), {"read root", "read loose.a"}},
        {"node.enter", lists[19].c_str(), {"read none", "read rank"}, {}, "empty reference"},
        {"node.enter", lists[20].c_str(), {"read none", "read tag", "read x"}, {}, "empty reference"},
        {"node.enter", lists[21].c_str(), {"read none", "read [a]"}, {}, "empty reference"},
        {"node.enter", lists[22].c_str(), {"read none", "read T"}, {}, "empty reference"},
        {"view.enter",
         R"("view": {"type": "~ItemDataNode", "inputs": {"itemData": {"from": "go.argument_0"}, "keyPath": "list.a"},
                "next": {"exit": "out.enter"}},
            "out": {"type": "Test.Show", "inputs": {"a": {"from": "view.key"}, "b": {"from": "view.keyPath"},
                "c": {"from": "view.type_"}, "d": {"from": "view.parentItemData"}}})",
         {"a | list.a | T | list"}},
        {"view.enter",
         R"("view": {"type": "~ItemDataNode", "settings": {"withCreateIfNotFound": true}, "next": {"exit": "out.enter"},
                "inputs": {"itemData": {"from": "go.argument_0"}, "keyPath": "list.z", "type": "T"}},
            "out": {"type": "Test.Show", "inputs": {"a": {"from": "view.itemData_"}, "b": {"from": "view.ownerItemData_"}}})",
         {"z | root"},
         {"created z"}},
        {"view.enter",
         R"("view": {"type": "~ItemDataNode", "settings": {"withCreateIfNotFound": true}, "next": {"exit": "out.enter"},
                "inputs": {"itemData": {"from": "go.argument_0"}, "keyPath": "list.z"}},
            "out": {"type": "Test.Show", "inputs": {"a": {"from": "view.itemData_"}, "b": {"from": "view.key"}}})",
         {"none | none"}},
        {"new.enter",
         R"("new": {"type": "~NewItemDataNode", "next": {"exit": "view.enter"}},
            "view": {"type": "~ItemDataNode", "inputs": {"itemData": {"from": "new.itemData"}}, "next": {"exit": "out.enter"}},
            "out": {"type": "Test.Show", "inputs": {"a": {"from": "view.itemData_"}, "b": {"from": "view.parentItemData"},
                "c": {"from": "view.ownerItemData_"}, "d": {"from": "view.jsonNode"}}})",
         {"item | none | none | {}"}},
        {"split.enter",
         R"("split": {"type": "~GetLastDataItemInKeyPathAndHisLocalJsonPath", "next": {"exit": "out.enter"},
                "inputs": {"itemData": {"from": "go.argument_0"}, "keyPath": "loose.a.stats.level"}},
            "out": {"type": "Test.Show", "inputs": {"a": {"from": "split.itemData_"}, "b": {"from": "split.jsonNode"},
                "c": {"from": "split.localJsonPath"}}})",
         {fmt::format("a | {} | stats.level", a)}},
        {"list.enter",
         R"("list": {"type": "~ItemDataNode", "inputs": {"itemData": {"from": "go.argument_0"}, "keyPath": "list"},
                "next": {"exit": "all.enter"}},
            "all": {"type": "~GetItemDataArrayByField", "next": {"exit": "out.enter"},
                "inputs": {"itemData": {"from": "list.itemData_"}, "fieldKey": "tag", "fieldValue": "y"}},
            "json": {"type": "~ItemDataArrayToJSONNodeArray", "inputs": {"itemDataArray": {"from": "all.itemDataArray"}}},
            "out": {"type": "Test.Show", "inputs": {"a": {"from": "json.jsonNodeArray"}}})",
         {R"([{"key":"b","type":"T","rank":1,"tag":"y"}])"}},
        {"list.enter",
         R"("list": {"type": "~ItemDataNode", "inputs": {"itemData": {"from": "go.argument_0"}, "keyPath": "loose"},
                "next": {"exit": "all.enter"}},
            "all": {"type": "~GetAllItemDataArray", "next": {"exit": "out.enter"}, "inputs": {"itemData": {"from": "list.itemData_"}}},
            "json": {"type": "~ItemDataArrayToJSONNodeArray", "inputs": {"itemDataArray": {"from": "all.itemDataArray"}}},
            "out": {"type": "Test.Show", "inputs": {"a": {"from": "json.jsonNodeArray"}}})",
         logsKeys({"a", "e"}, "none"),
         {},
         "empty reference"},
    };
    NoteCreations();
    // Passed as "go.argument_1" for the row that takes its keys from there. The values are looked
    // up and the names p and q play no part, so the result is [b,a].
    const Value pairs = New<List>(TypeOf<JsonMember>(),
                                  std::vector<Value>{Value::Of(JsonMember{"p", "b"}), Value::Of(JsonMember{"q", "a"})});
    for (const Row& row : rows) {
        root->Clear();
        root->DeserializeChanges(JsonNode::Parse(R"({
            "list": {"type": "L", "a": {"type": "T", "rank": 3, "tag": "x", "size": 2.5}, "b": {"type": "T", "rank": 1, "tag": "y"},
                     "c": {"type": "U", "rank": 2, "tag": "x", "size": 1}, "d": {"type": "T", "rank": 1, "tag": "x", "size": 1}},
            "loose": {"type": "L", "a": {"type": "T", "rank": 1}, "e": {"key": "e", "rank": 2}}})"),
                                 true);
        // Written straight into the JSON, past the merge, so "g" has a type but neither a "key"
        // nor an item yet. The search by field makes the item, which is why its row expects
        // "created g" in the next frame.
        Item("loose")->jsonNode.Set("g", JsonNode::Parse(R"({"type": "T", "tag": "x"})"));
        root->ActualizeOwnerState();
        TakeInfos();
        Play(row, root, pairs);
    }
}

// Checks the JSON right after a mutation and the notices of the next frame. Notices climb the
// tree: a change in "p.c" is also reported for p and for the root.
TEST_F(ItemLibraryTest, MutationsChangeTheTreeAndNotifyAtTheFlush) {
    const char* whole = R"({"key":"p","type":"T","k":2,"c":{"key":"c","type":"T","n":1}})";
    // What is left of p after an empty set of changes: k and c go, while key and type stay.
    const char* bare = R"({"key":"p","type":"T"})";
    // Appends nodes that log the JSON of p, looked up from the root in the second argument. The
    // node under test must lead to "view.enter", and its own item may be missing or removed by
    // then.
    const auto then = [](const char* node) {
        return fmt::format(R"({},
            "view": {{"type": "~ItemDataNode", "inputs": {{"itemData": {{"from": "go.argument_1"}}, "keyPath": "p"}},
                "next": {{"exit": "out.enter"}}}},
            "out": {{"type": "Test.Show", "inputs": {{"a": {{"from": "view.jsonNode"}}}}}})",
                           node);
    };
    // The first graph reports the same change twice, and its row still expects a single notice per
    // item. The last one has no view, since its row checks just the reads before the failure.
    const std::string graphs[] = {
        then(
            R"("node": {"type": "~ItemDataChangeNode", "inputs": {"itemData": {"from": "go.argument_0"}}, "next": {"exit": "again.enter"}},
            "again": {"type": "~ItemDataChangeNode", "inputs": {"itemData": {"from": "go.argument_0"}}, "next": {"exit": "view.enter"}})"),
        then(
            R"("node": {"type": "~ItemDataRemoveNode", "inputs": {"itemData": {"from": "go.argument_0"}}, "next": {"exit": "view.enter"}})"),
        then(R"("node": {"type": "~ItemDataDeserializeNode", "next": {"exit": "view.enter"},
            "inputs": {"itemData": {"from": "go.argument_0"}, "jsonNode": {"json": {}}}})"),
        then(R"("node": {"type": "~ItemDataDeserializeNode", "next": {"exit": "view.enter"},
            "inputs": {"itemData": {"from": "go.argument_0"}, "jsonNode": {"json": {"meta": {"data": {"p": {"k": 3}}}}}}})"),
        ReadingThroughPasses("~ItemDataDeserializeNode",
                             {{"jsonNode", R"({"json": {}})"}, {"itemData", R"({"from": "go.argument_0"})"}}),
    };
    struct Case {
        // A key path below the root, an empty text for the root itself, null for no item, or "new"
        // for an item outside the tree.
        const char* target;
        const std::string& graph;
        Row row;
    };
    // A removed child is reported after the changes of its parents and not as changed itself:
    // taking out p.c gives "changed p", "changed root", "removed c".
    const Case cases[] = {
        {"p.c", graphs[0], {"node.enter", "", {whole}, {"changed c", "changed p", "changed root"}}},
        {"p.c",
         graphs[1],
         {"node.enter", "", {R"({"key":"p","type":"T","k":2})"}, {"changed p", "changed root", "removed c"}}},
        {"p", graphs[2], {"node.enter", "", {bare}, {"changed p", "changed root", "removed c"}}},
        // The root takes it as a reply, and has delivered its notices before it goes on.
        {"",
         graphs[3],
         {"node.enter", "", {"changed p", "changed root", "removed c", R"({"key":"p","type":"T","k":3})"}}},
        // Failures are reported and the flow goes on.
        {nullptr, graphs[0], {"node.enter", "", {whole}, {}, "empty reference"}},
        {"", graphs[1], {"node.enter", "", {whole}, {}, "root data item cannot be removed"}},
        {"new", graphs[2], {"node.enter", "", {whole}, {}, "belongs to no tree"}},
        // Its item is read first, and its changes before it fails on a missing item.
        {nullptr, graphs[4], {"node.enter", "", {"read none", "read {}"}, {}, "empty reference"}},
    };
    Note({""});
    for (const Case& test : cases) {
        root->Clear();
        root->DeserializeChanges(JsonNode::Parse(R"({"p": {"type": "T", "k": 2, "c": {"type": "T", "n": 1}}})"), true);
        root->ActualizeOwnerState();
        Note({"p", "p.c"});
        TakeInfos();
        // A copy, because the cases are const and nodes, empty until now, has to point at the
        // chosen graph.
        Row row = test.row;
        row.nodes = test.graph.c_str();
        // Null is tested first, since a string_view must not be made from a null pointer. "new"
        // gives an item without an owner, which the node has to refuse.
        const Value target = !test.target                             ? Value()
                             : std::string_view(test.target) == "new" ? Value(New<ItemData>())
                                                                      : Value(Item(test.target));
        // The root goes in as the second argument even when the target is empty, so the view can
        // still read p.
        Play(row, target, root);
    }
}

// Nodes without a wired component input use the object the graph runs on, the others the object
// they are given. "Holder" has both a data holder and a binding component, and "Other" has
// neither, which leads to the failures.
TEST_F(ItemLibraryTest, HolderAndBindingNodesReadAndWriteTheirComponents) {
    Merge(R"({"a": {"type": "T", "stats": {"n": 3}}})");
    const std::string expose =
        ReadingThroughPasses("~DataItemUIExpose", {{"dataItemUI", R"({"from": "go.argument_1"})"},
                                                   {"dataItem", R"({"from": "go.argument_0"})"}});
    const std::string bind = ReadingThroughPasses(
        "~DataItemBindingComponentSetData",
        {{"dataBindingComponent", R"({"from": "go.argument_1"})"}, {"data", R"({"from": "go.argument_0"})"}});
    // In the first row the set event runs while the node is still at work: its line "Holder | a |
    // 3" comes before the node's own output. The local path "stats.n" turns the item a into the
    // value 3.
    const Row rows[] = {
        {"node.enter",
         R"("node": {"type": "~DataItemUIExpose", "inputs": {"dataItem": {"from": "go.argument_0"}}, "next": {"exit": "out.enter"}},
            "out": {"type": "Test.Show", "inputs": {"a": {"from": "node.dataItemUI_"}, "b": {"from": "node.dataItem_"},
                "c": {"from": "node.keyPath"}, "d": {"from": "node.valueByKeyPath"}}},
            "set": {"type": "~DataItemUIOnSetData", "next": {"trigger": "shown.enter"}},
            "shown": {"type": "Test.Show", "inputs": {"a": {"from": "set.dataItemUI"}, "b": {"from": "set.dataItem"},
                "c": {"from": "set.valueByKeyPath"}}})",
         {"ShouldTrigger args = Holder (Ostwick.DataItemSystem.DataItemUI)", "Holder | a | 3",
          "Holder | a | a.stats.n | 3"}},
        // Without "dataItem" the holder keeps what it has.
        {"first.enter",
         R"("first": {"type": "~DataItemUIExpose", "inputs": {"dataItem": {"from": "go.argument_0"}}, "next": {"exit": "node.enter"}},
            "node": {"type": "~DataItemUIExpose", "next": {"exit": "out.enter"}},
            "out": {"type": "Test.Show", "inputs": {"a": {"from": "node.dataItemUI_"}, "b": {"from": "node.dataItem_"},
                "c": {"from": "node.valueByKeyPath"}}})",
         {"Holder | a | 3"}},
        {"first.enter",
         R"("first": {"type": "~DataItemUIExpose", "inputs": {"dataItem": {"from": "go.argument_0"}}, "next": {"exit": "out.enter"}},
            "get": {"type": "~DataItemUIGet"},
            "item": {"type": "~DataItemUIGetDataItem"},
            "other": {"type": "~DataItemUIGet", "inputs": {"target": {"from": "go.argument_1"}}},
            "out": {"type": "Test.Show", "inputs": {"a": {"from": "get.dataItemUI"}, "b": {"from": "item.dataItem"},
                "c": {"from": "other.dataItemUI"}}})",
         {"Holder | a | none"}},
        {"out.enter",
         R"("item": {"type": "~DataItemUIGetDataItem", "inputs": {"target": {"from": "go.argument_1"}}},
            "out": {"type": "Test.Show", "inputs": {"a": {"from": "item.dataItem"}}})",
         {"none"},
         {},
         "empty reference"},
        {"set.enter",
         R"("set": {"type": "~DataItemBindingComponentSetData", "inputs": {"data": {"from": "go.argument_0"}},
                "next": {"exit": "out.enter"}},
            "get": {"type": "~DataBindingComponentGetData"},
            "out": {"type": "Test.Show", "inputs": {"a": {"from": "get.data"}}})",
         {"a"}},
        // A watch reads its register object before its holder.
        {"watch.enter",
         R"("watch": {"type": "~DataItemUIOnChangeDataItem",
                "inputs": {"registerObject": {"from": "owner.value"}, "dataItemUI": {"from": "holder.value"}}},
            "owner": {"type": "Test.Pass", "inputs": {"value": {"from": "go.argument_1"}}},
            "get": {"type": "~DataItemUIGet"},
            "holder": {"type": "Test.Pass", "inputs": {"value": {"from": "get.dataItemUI"}}})",
         {"read Other (Zendra.GameObject)", "read Holder"}},
        // These read their data before they fail on an object without a holder or a binding component.
        {"node.enter", expose.c_str(), {"read Other (Zendra.GameObject)", "read a"}, {}, "empty reference"},
        {"node.enter", bind.c_str(), {"read Other (Zendra.GameObject)", "read a"}, {}, "empty reference"},
    };
    const Ref<GameObject> other = Spawn(R"({"name": "Other"})");
    for (const Row& row : rows) {
        // Made anew for each row, because a holder keeps its item and what one row sets would be
        // there for the next.
        const Ref<GameObject> holder = Spawn(R"({"name": "Holder", "components": [
            {"type": "Ostwick.DataItemSystem.DataItemUI", "_localKeyPath": "stats.n"},
            {"type": "Ostwick.DataItemSystem.DataBindingComponent"}]})");
        Play(row, Item("a"), other, holder);
        DestroyImmediate(holder);
    }
}

// Follows a holder through writes, a spell of inactivity and "unregister". By default, writes made
// while inactive are neither lost nor joined into one, but delivered later.
TEST_F(ItemLibraryTest, AHolderWatchRunsForEachWriteWhenActiveUntilUnregistered) {
    Merge(R"({"a": {"type": "T"}, "b": {"type": "T"}})");
    struct Case {
        const char* settings;
        /// Deliveries, after two entries, of one write, of three writes while inactive, and of one after "unregister".
        size_t first;
        size_t later;
    };
    // Two entries register twice. By default one write gives 2 deliveries, and three held writes
    // give 3 times 2, which is 6. With "onceCall" both registrations fire for the first write and
    // are then used up, so the count is 2 at first and 0 later.
    const Case cases[] = {{"", 2, 6}, {R"("onceCall": true)", 2, 0}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.settings);
        const Ref<GameObject> host =
            Spawn(R"({"name": "Holder", "components": [{"type": "Ostwick.DataItemSystem.DataItemUI"}]})");
        const auto holder = host->GetComponent<DataItemUI>();
        Build("watch.enter",
              fmt::format(R"("watch": {{"type": "~DataItemUIOnChangeDataItem", "settings": {{{}}},
                "inputs": {{"dataItemUI": {{"from": "get.dataItemUI"}}}}, "next": {{"onChangeDataItem": "out.enter"}}}},
            "get": {{"type": "~DataItemUIGet"}},
            "out": {{"type": "Test.Show", "inputs": {{"a": {{"from": "watch.dataItem"}}, "b": {{"from": "watch.dataItemUI_"}}}}}},
            "stop": {{"type": "Zendra.CustomEvent", "inputs": {{"name": "stop"}}, "next": {{"trigger": "watch.unregister"}}}})",
                          test.settings),
              host);
        // Entering again adds a second registration instead of replacing the first, which doubles
        // the deliveries below.
        SendCustomEvent(host, "go", {Value(), Value()});
        SendCustomEvent(host, "go", {Value(), Value()});
        holder->SetData(Item("a"));
        EXPECT_THAT(TakeInfos(), ElementsAreArray(std::vector<std::string>(test.first, "a | Holder")));

        // While the host is inactive the writes stay silent even after a step; what was held shows
        // up once it is active again.
        host->SetActive(false);
        for (int write = 0; write < 3; ++write)
            holder->SetData(Item("b"));
        Step();
        EXPECT_THAT(TakeInfos(), IsEmpty());
        host->SetActive(true);
        Step();
        EXPECT_THAT(TakeInfos(), ElementsAreArray(std::vector<std::string>(test.later, "b | Holder")));

        // A single "unregister" must end both registrations, so the write after it logs nothing.
        SendCustomEvent(host, "stop", {});
        holder->SetData(Item("a"));
        Step();
        EXPECT_THAT(TakeInfos(), IsEmpty());
        DestroyImmediate(host);
    }
}

// Puts four follower nodes through the same steps and checks what they give when a merge is
// delivered. The last part covers ItemDataOnChangeNode alone: its "unregister" and the order in
// which it reads its inputs.
TEST_F(ItemLibraryTest, ItemFollowersGiveTheReportedItemAndItsJson) {
    struct Case {
        const char* type;
        const char* output;
        const char* reads;
        const char* changes;
        const char* shown;
    };
    // The removal is brought about by {"a": 5}, where a plain number takes the item's place. The
    // node still gives the JSON from before, with n as 1, whereas the change rows give n as 2.
    const Case cases[] = {
        {"ItemDataOnChange", "onComplete", R"("b": {"from": "node.jsonNode"})", R"({"a": {"n": 2}})",
         R"(a | {"key":"a","type":"T","n":2})"},
        {"ItemDataOnChange2", "onComplete", R"("b": {"from": "node.jsonNode"})", R"({"a": {"n": 2}})",
         R"(a | {"key":"a","type":"T","n":2})"},
        {"ItemDataOnRemove", "onComplete", R"("b": {"from": "node.jsonNode"})", R"({"a": 5})",
         R"(a | {"key":"a","type":"T","n":1})"},
        {"ItemDataOnChangeNode", "trigger", "", R"({"a": {"n": 2}})", "a"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.type);
        // Puts a back to n 1, also after the removal has left a number in its place, and flushes
        // before the graph starts to follow.
        root->DeserializeChanges(JsonNode::Parse(R"({"a": {"type": "T", "n": 1}})"), true);
        root->ActualizeOwnerState();
        // The comma is added just when a second input follows, because JSON allows no trailing
        // one.
        const auto graph = Build(
            "node.enter", fmt::format(R"("node": {{"type": "~{}", "inputs": {{"itemData": {{"from": "go.argument_0"}}}},
                "next": {{"{}": "out.enter"}}}},
            "out": {{"type": "Test.Show", "inputs": {{"a": {{"from": "node.itemData_"}} {}{}}}}})",
                                      test.type, test.output, *test.reads ? ", " : "", test.reads));
        SendCustomEvent(graph, "go", {Item("a"), Value()});
        // Merge flushes, so the notice is out without a step, and the single expected line means
        // that the follower ran once.
        Merge(test.changes);
        EXPECT_THAT(TakeInfos(), ElementsAreArray({test.shown}));
        DestroyImmediate(graph);
    }

    // The old change node drops what it follows for its register object.
    Merge(R"({"a": {"type": "T"}})");
    const auto graph = Build(
        "node.enter", R"("node": {"type": "~ItemDataOnChangeNode", "inputs": {"itemData": {"from": "go.argument_0"}},
            "next": {"trigger": "out.enter"}},
        "out": {"type": "Test.Show", "inputs": {"a": {"from": "node.itemData_"}}},
        "stop": {"type": "Zendra.CustomEvent", "inputs": {"name": "stop"}, "next": {"trigger": "node.unregister"}})");
    // Entered twice before a single "stop", so whatever the two entries registered has to be
    // dropped together.
    SendCustomEvent(graph, "go", {Item("a"), Value()});
    SendCustomEvent(graph, "go", {Item("a"), Value()});
    SendCustomEvent(graph, "stop", {});
    Merge(R"({"a": {"n": 3}})");
    Step();
    EXPECT_THAT(TakeInfos(), IsEmpty());

    // It reads its register object before its item.
    const std::string follow =
        ReadingThroughPasses("~ItemDataOnChangeNode", {{"itemData", R"({"from": "go.argument_0"})"},
                                                       {"registerObject", R"({"from": "go.argument_1"})"}});
    // "Other" serves as the register object. Nothing is merged afterwards, so the two reads are
    // the whole log.
    Play({"node.enter", follow.c_str(), {"read Other (Zendra.GameObject)", "read a"}}, Item("a"),
         Spawn(R"({"name": "Other"})"));
}

} // namespace
} // namespace Ostwick::DataItemSystem
