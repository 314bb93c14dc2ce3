#include "engine/ui/toggle.h"
#include "ui/lists/list_view.h"
#include "ui/nodes/node_test.h"

namespace Ostwick::UI {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::UnorderedElementsAreArray;

class ListNodesTest : public NodeTest {
protected:
    /// A list whose items log what they are given, and then report that they are ready.
    void SpawnList(bool asynchronous = false) {
        AddContent("ItemGraph", R"({"graph": {"nodes": {
            "set": {"type": "Ostwick.UI.ListItemViewOnSetDataNode", "next": {"trigger": "log.enter"}},
            "own": {"type": "Ostwick.UI.ListItemViewGetData"},
            "text": {"type": "Zendra.Format", "settings": {"argumentCount": 5}, "inputs": {"format": "{0} {1}{2} {3} {4}",
                     "argument_0": {"from": "set.itemIndex"}, "argument_1": {"from": "set.itemData"},
                     "argument_2": {"from": "own.data"}, "argument_3": {"from": "set.sharedData"},
                     "argument_4": {"from": "set.selected"}}},
            "log": {"type": "Test.Log", "inputs": {"value": {"from": "text.result"}}, "next": {"exit": "done.enter"}},
            "done": {"type": "Ostwick.UI.ListItemViewInitDataComplete"}}}})");
        AddContent("Item", R"({"template": {"name": "Item", "components": [{"type": "Ostwick.UI.ListItemView"},
            {"type": "Zendra.ScriptMachine", "graph": {"asset": "ItemGraph"}}]}})");
        list =
            Spawn(Format(R"({{"name": "List", "components": [{{"type": "Ostwick.UI.ListView", "_asyncSetDataItems": {0},
            "_itemsContainer": {{"object": "List"}}, "_listItemPrefab": {{"asset": "Item"}}}}]}})",
                         asynchronous ? "true" : "false"))
                ->GetComponent<ListView>();
    }

    /// A list over toggles in a group, whose item graphs log their element and each turn of their toggle; "Box" holds
    /// an item view that is placed there and an object that is not one.
    void SpawnToggleList(bool disableToggles) {
        AddContent("ToggleItemGraph", R"({"graph": {"nodes": {
            "turn": {"type": "Ostwick.UI.ListItemViewToggleOnSetActiveNode", "next": {"trigger": "log.enter"}},
            "own": {"type": "Ostwick.UI.ListItemViewGetData"},
            "text": {"type": "Zendra.Format", "settings": {"argumentCount": 2}, "inputs": {"format": "{0} {1}",
                     "argument_0": {"from": "own.data"}, "argument_1": {"from": "turn.value"}}},
            "log": {"type": "Test.Log", "inputs": {"value": {"from": "text.result"}}}}}})");
        AddContent("ToggleItem", R"({"template": {"name": "Item", "components": [{"type": "Zendra.RectTransform"},
            {"type": "Zendra.Toggle"}, {"type": "Zendra.ScriptMachine", "graph": {"asset": "ToggleItemGraph"}},
            {"type": "Ostwick.UI.ListItemView"}]}})");
        SpawnCanvas(Format(R"([{{"name": "List", "components": [{{"type": "Zendra.RectTransform"}},
            {{"type": "Zendra.ToggleGroup"}}, {{"type": "Ostwick.UI.ListView", "_listItemPrefab": {{"asset": "ToggleItem"}},
             "_disableAutomaticTogglesControl": {0}, "_itemsContainer": {{"object": "Canvas/List"}},
             "_toggleGroup": {{"object": "Canvas/List"}}}}]}}, {{"name": "Box", "components": [{{"type": "Zendra.RectTransform"}}],
            "children": [{{"name": "Placed", "components": [{{"type": "Ostwick.UI.ListItemView"}}]}}, {{"name": "Junk"}}]}}])",
                           disableToggles ? "true" : "false"));
        list = Find<ListView>("List");
    }

    void Bind(int length, int selected = -1) {
        list->Bind(List::Of(std::vector<Value>(length, "x")), Value(), selected);
    }

    /// The node's type and its list, with more inputs if given.
    static std::string OnList(std::string_view type, std::string_view inputs = {}) {
        return Format(R"("type": "Ostwick.UI.{0}", "inputs": {{"listView": {{"from": "enter.argument_0"}}{1}}})", type,
                      inputs);
    }

    Ref<ListView> list;
};

TEST_F(ListNodesTest, AGraphBindsAListWhoseItemGraphsCompleteTheBind) {
    SpawnList(true);
    RunAndEnter(
        Graph(OnList("ListViewOnBindData") + R"(, "settings": {"onceCall": true}, "next": {"trigger": "log.enter"})"),
        list);
    const auto binder = RunAndEnter(
        Graph(OnList("ListViewBindListDataNode", R"(, "data": ["a", "b"], "sharedData": "s", "selectedItemIndex": 1)")),
        list);
    Step(4);
    EXPECT_THAT(TakeInfos(), ElementsAre("0 aa s False", "1 bb s True", "fired"));
    Enter(binder, list);
    Step(4);
    EXPECT_THAT(TakeInfos(), SizeIs(2));
}

TEST_F(ListNodesTest, SettersChangeWhereItemsGoAndWhetherTheirTogglesAreGrouped) {
    struct Case {
        std::string node;
        bool onBox;
        bool disabledBefore;
        bool disabledAfter;
        const char* container;
        const char* switchedOn;
        std::vector<std::string> heard;
    };
    const std::string container = R"("type": "Ostwick.UI.ListViewSetContainerNode", "inputs": {
        "listView": {"from": "enter.argument_0"}, "container": {"from": "self.self"}}}, "self": {"type": "Zendra.This")";
    const Case cases[] = {
        {OnList("ListViewSetDisableAutomaticTogglesControl", R"(, "disableAutomaticTogglesControl": true)"),
         false,
         false,
         true,
         "List",
         "-bc",
         {"c True"}},
        {OnList("ListViewSetDisableAutomaticTogglesControl"), false, true, false, "List", "--c", {"c True", "b False"}},
        {container, true, false, false, "Box", "--c", {"c True", "b False"}},
    };
    for (const Case& test : cases) {
        Reboot();
        SpawnToggleList(test.disabledBefore);
        Enter(RunGraph(Graph(test.node), test.onBox ? SceneManager::FindObject("Box") : nullptr), list);
        EXPECT_EQ(list->DisableAutomaticTogglesControl(), test.disabledAfter) << test.node;
        list->Bind(List::Of({"a", "b", "c"}), Value(), 1);
        Step(2);
        EXPECT_EQ(static_cast<bool>(SceneManager::FindObject("Junk")), !test.onBox) << test.node;
        EXPECT_THAT(TakeInfos(), ElementsAre("b True")) << test.node;
        list->SelectItem(2);
        EXPECT_THAT(TakeInfos(), UnorderedElementsAreArray(test.heard)) << test.node;
        std::string on;
        for (const Ref<ListItemView>& view : list->ViewItems()) {
            on += view->GetComponent<Toggle>()->IsOn() ? view->Data().ToString() : "-";
            EXPECT_EQ(view->GetTransform()->Parent()->Name(), test.container) << test.node;
        }
        EXPECT_EQ(on, test.switchedOn) << test.node;
    }
}

TEST_F(ListNodesTest, ReadsShowTheBindAndTheSelection) {
    SpawnList();
    const std::tuple<std::string, const char*, const char*> unbound[] = {
        {"ListViewGetData", "data", ""},
        {"ListViewGetData", "length", "0"},
        {"ListViewGetSelectedItem", "itemIndex", "-1"},
        {"ListViewGetSelectedItem", "itemData", ""},
        {"ListViewGetSelectedItem", "itemView", ""},
    };
    for (const auto& [node, output, shown] : unbound) {
        RunAndEnter(ReadGraph(OnList(node), output), list);
        EXPECT_THAT(TakeInfos(), ElementsAre(shown)) << node << "." << output;
        EXPECT_THAT(TakeFailures(), IsEmpty()) << node << "." << output;
    }
    list->Bind(List::Of({"a", "b", "c"}), "s", 1);
    Step(2);
    TakeInfos();
    const std::tuple<std::string, const char*, std::string> bound[] = {
        {"ListViewGetData", "data", Value(list->DataItems()).ToString()},
        {"ListViewGetData", "sharedData", "s"},
        {"ListViewGetData", "length", "3"},
        {"ListViewGetData", "selectedItemIndex", "1"},
        {"ListViewGetSelectedItem", "itemIndex", "1"},
        {"ListViewGetSelectedItem", "itemData", "b"},
        {"ListViewGetSelectedItem", "itemView", Value(list->ViewItems().at(1)).ToString()},
    };
    for (const auto& [node, output, shown] : bound) {
        RunAndEnter(ReadGraph(OnList(node), output), list);
        EXPECT_THAT(TakeInfos(), ElementsAre(shown)) << node << "." << output;
    }
    EXPECT_THAT(TakeFailures(), IsEmpty());
}

TEST_F(ListNodesTest, ActionsReadEveryInputBeforeAMissingListFails) {
    SpawnList();
    const std::string readContainer = "read " + Value(list->GetTransform()).ToString();
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {PassingGraph("Ostwick.UI.ListViewBindListDataNode",
                      {{"listView", ""}, {"data", R"(["a"])"}, {"sharedData", R"("s")"}, {"selectedItemIndex", "1"}}),
         {"read none", "read List<object>", "read s", "read 1"}},
        {PassingGraph("Ostwick.UI.ListViewSetContainerNode",
                      {{"listView", ""}, {"container", R"({"from": "enter.argument_0"})"}}),
         {"read none", readContainer}},
        {PassingGraph("Ostwick.UI.ListViewSetDisableAutomaticTogglesControl",
                      {{"listView", ""}, {"disableAutomaticTogglesControl", "true"}}),
         {"read none", "read True"}},
        {PassingGraph("Ostwick.UI.ListViewSelectItem", {{"listView", ""}, {"itemIndex", "1"}}, {}, "node.setIndex"),
         {"read none", "read 1"}},
    };
    // A container comes as the event's argument.
    for (const auto& [graph, reads] : cases) {
        RunAndEnter(graph, list->GetTransform());
        EXPECT_EQ(TakeInfos(), reads) << graph;
        EXPECT_THAT(TakeFailures(), SizeIs(1)) << graph;
    }
}

TEST_F(ListNodesTest, SteppingWrapsAndSurvivesEmptyAndShrunkenLists) {
    struct Case {
        int selected;
        int length;
        const char* entrance;
        int expected;
    };
    const Case cases[] = {
        {2, 3, "node.changeIndexToRight", 0},
        {0, 3, "node.changeIndexToRight", 1},
        {0, 3, "node.changeIndexToLeft", 2},
        {-1, 3, "node.changeIndexToRight", 0},
        {-1, 3, "node.changeIndexToLeft", 1},
        {-1, 1, "node.changeIndexToLeft", 0},
        {5, 3, "node.changeIndexToRight", 0},
        {5, 3, "node.changeIndexToLeft", 2},
        {-1, 0, "node.changeIndexToLeft", -1},
        {0, 0, "node.changeIndexToRight", 0},
        {2, 3, "node.setIndex", 0},
    };
    for (const Case& test : cases) {
        SpawnList();
        Bind(6, test.selected);
        Bind(test.length);
        RunAndEnter(Graph(OnList("ListViewSelectItem"), {}, test.entrance), list);
        EXPECT_EQ(list->GetSelectedItemIndex(), test.expected)
            << test.entrance << " from " << test.selected << " of " << test.length;
    }
}

TEST_F(ListNodesTest, SteppingRightFromBelowNoSelectionIsRefusedByTheList) {
    SpawnList();
    Bind(3);
    EXPECT_ANY_THROW(list->SelectItem(-3));
    RunAndEnter(Graph(OnList("ListViewSelectItem"), {}, "node.changeIndexToRight"), list);
    EXPECT_EQ(list->GetSelectedItemIndex(), -2);
    EXPECT_THAT(TakeFailures(), SizeIs(1));
    RunAndEnter(Graph(OnList("ListViewSelectItem"), {}, "node.changeIndexToLeft"), list);
    EXPECT_EQ(list->GetSelectedItemIndex(), 0);
}

TEST_F(ListNodesTest, TwoEntriesAndTwoSelections) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {OnList("ListViewOnChangeSelectedItem") + R"(, "next": {"onComplete": "log.enter"})", {"1", "2"}},
        {OnList("ListViewOnChangeSelectedItem") +
             R"(, "next": {"onComplete": "log.enter"}, "settings": {"eventType": 2})",
         {"1", "1", "2", "2"}},
        {OnList("ListViewOnChangeSelectedItem") +
             R"(, "next": {"onComplete": "log.enter"}, "settings": {"onceCall": true})",
         {"1"}},
        {OnList("ListViewOnChangeSelectedItemNode") + R"(, "next": {"trigger": "log.enter"})", {"1", "1", "2", "2"}},
    };
    for (const auto& [node, heard] : cases) {
        SpawnList();
        Bind(3);
        Enter(RunAndEnter(Graph(node, "itemIndex"), list), list);
        list->SelectItem(1);
        list->SelectItem(2);
        EXPECT_EQ(TakeInfos(), heard) << node;
    }
}

TEST_F(ListNodesTest, SelectionsMadeWhileTheObjectIsInactiveKeepTheirItems) {
    SpawnList();
    Bind(3);
    const auto host =
        RunAndEnter(
            Graph(OnList("ListViewOnChangeSelectedItem") + R"(, "next": {"onComplete": "log.enter"})", "itemIndex"),
            list)
            ->GetGameObject();
    host->SetActive(false);
    list->SelectItem(2);
    list->SelectItem(0);
    EXPECT_THAT(TakeInfos(), IsEmpty());
    host->SetActive(true);
    EXPECT_THAT(TakeInfos(), ElementsAre("2", "0"));
}

TEST_F(ListNodesTest, ReadsOfAMissingListOrItemGiveTheFallbacks) {
    SpawnList();
    Bind(3, 2);
    const std::string readList = "read " + Value(list).ToString();
    const auto getItem = [](const char* output) {
        return PassingGraph("Ostwick.UI.ListViewGetItem",
                            {{"listView", R"({"from": "enter.argument_0"})"}, {"itemIndex", "1"}}, output, "log.enter");
    };
    // Each logs what it gives with the list, and then without.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {ReadGraph(OnList("ListViewGetData"), "length"), {"3", "0"}},
        {ReadGraph(OnList("ListViewGetData"), "selectedItemIndex"), {"2", "-1"}},
        {ReadGraph(OnList("ListViewGetSelectedItem"), "itemData"), {"x", ""}},
        {ReadGraph(OnList("ListViewGetItem", R"(, "itemIndex": 1)"), "itemData"), {"x", ""}},
        // The position is read before the missing list fails.
        {getItem("itemData"), {readList, "read 1", "x", "read none", "read 1", ""}},
        {getItem("itemView"),
         {readList, "read 1", Value(list->ViewItems().at(1)).ToString(), "read none", "read 1", ""}},
    };
    for (const auto& [graph, logged] : cases) {
        Enter(RunAndEnter(graph, list));
        EXPECT_EQ(TakeInfos(), logged) << graph;
        EXPECT_THAT(TakeFailures(), SizeIs(1));
    }
    RunAndEnter(ReadGraph(OnList("ListViewGetItem", R"(, "itemIndex": 3)"), "itemView"), list);
    EXPECT_THAT(TakeInfos(), ElementsAre(""));
    EXPECT_THAT(TakeFailures(), SizeIs(1));
}

} // namespace
} // namespace Ostwick::UI
