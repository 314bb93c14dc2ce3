#include "ui/lists/data_ui.h"
#include "ui/nodes/node_test.h"

namespace Ostwick::UI {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class DataUINodesTest : public NodeTest {
protected:
    static std::string ChangeGraph(std::string_view settings) {
        return Graph(Format(R"("type": "Ostwick.UI.DataUIOnChangeData", "settings": {0},
            "inputs": {{"dataUI": {{"from": "enter.argument_0"}}}}, "next": {{"onChangeData": "log.enter"}}}},
            "stop": {{"type": "Zendra.CustomEvent", "inputs": {{"name": "stop"}}, "next": {{"trigger": "node.unregister"}})",
                            settings),
                     "data");
    }

    Ref<DataUI> holder = GameObject::Create()->AddComponent<DataUI>();
};

TEST_F(DataUINodesTest, EachInstanceHearsItsOwnHolder) {
    AddContent("Graph",
               Format(R"({{"graph": {{"nodes": {0}}}}})",
                      Graph(R"("type": "Ostwick.UI.DataUIOnSetData", "next": {"trigger": "log.enter"})", "data", "")));
    for (const int data : {1, 2}) {
        Spawn(
            R"({"components": [{"type": "Ostwick.UI.DataUI"}, {"type": "Zendra.ScriptMachine", "graph": {"asset": "Graph"}}]})")
            ->GetComponent<DataUI>()
            ->SetData(data);
    }
    EXPECT_THAT(TakeInfos(), ElementsAre("1", "2"));
}

TEST_F(DataUINodesTest, ChangesWaitForTheObjectAndEndWithUnregister) {
    const auto machine = RunAndEnter(ChangeGraph("{}"), holder);
    Enter(machine, holder);
    holder->SetData(1);
    EXPECT_THAT(TakeInfos(), ElementsAre("1", "1"));

    machine->GetGameObject()->SetActive(false);
    holder->SetData(2);
    holder->SetData(3);
    Step(2);
    EXPECT_THAT(TakeInfos(), IsEmpty());
    machine->GetGameObject()->SetActive(true);
    Step();
    EXPECT_THAT(TakeInfos(), ElementsAre("3", "3", "3", "3"));

    SendCustomEvent(machine->GetGameObject(), "stop");
    holder->SetData(4);
    EXPECT_THAT(TakeInfos(), IsEmpty());
    EXPECT_FALSE(holder->OnChangeData);
}

TEST_F(DataUINodesTest, OnceCallHearsOneChange) {
    RunAndEnter(ChangeGraph(R"({"onceCall": true})"), holder);
    holder->SetData(1);
    holder->SetData(2);
    EXPECT_THAT(TakeInfos(), ElementsAre("1"));
}

TEST_F(DataUINodesTest, ExposeAssignsOnlyConnectedDataAndPassesReadFailuresOn) {
    const auto expose = [](std::string_view data) {
        return Graph(
            Format(R"("type": "Ostwick.UI.DataUIExpose", "inputs": {{"dataUI": {{"from": "enter.argument_0"}}{0}}},
            "next": {{"exit": "log.enter"}})",
                   data),
            "valueByKeyPath");
    };
    RunAndEnter(expose(R"(, "data": 7)"), holder);
    RunAndEnter(expose(""), holder);
    EXPECT_THAT(TakeInfos(), ElementsAre("7", "7"));
    EXPECT_THROW(RunAndEnter(expose("")), NullReferenceError);
    EXPECT_THAT(TakeFailures(), SizeIs(1));
}

TEST_F(DataUINodesTest, ReadsFindTheHolderAndShowWhatItHas) {
    holder->SetData(7);
    const auto withHolder = Spawn(R"({"components": [{"type": "Ostwick.UI.DataUI"}]})");
    const auto shownHolder = Value(withHolder->GetComponent<DataUI>()).ToString();
    const auto expose = [](std::string_view output) {
        return Graph(
            Format(R"("type": "Ostwick.UI.DataUIExpose", "inputs": {{"dataUI": {{"from": "enter.argument_0"}}}},
            "next": {{"exit": "log.enter"}})"),
            output);
    };
    struct Case {
        std::string graph;
        Value argument;
        bool onHolder;
        std::vector<std::string> logged;
        int failures;
    };
    const Case cases[] = {
        {ReadGraph(R"("type": "Ostwick.UI.DataUIGet", "inputs": {"target": {"from": "enter.argument_0"}})", "dataUI"),
         withHolder,
         false,
         {shownHolder},
         0},
        {ReadGraph(R"("type": "Ostwick.UI.DataUIGet")", "dataUI"), Value(), true, {shownHolder}, 0},
        {ReadGraph(R"("type": "Ostwick.UI.DataUIGet")", "dataUI"), Value(), false, {""}, 0},
        {ReadGraph(R"("type": "Ostwick.UI.DataUIGet", "inputs": {"target": {"from": "enter.argument_0"}})", "dataUI"),
         "no object",
         false,
         {""},
         1},
        {expose("data_"), holder, false, {"7"}, 0},
        {expose("keyPath"), holder, false, {""}, 0},
        // The data is read before the missing holder fails.
        {PassingGraph("Ostwick.UI.DataUIExpose", {{"dataUI", ""}, {"data", "7"}}),
         Value(),
         false,
         {"read none", "read 7"},
         1},
    };
    for (const Case& test : cases) {
        Enter(RunGraph(test.graph, test.onHolder ? withHolder : nullptr), test.argument);
        EXPECT_EQ(TakeInfos(), test.logged) << test.graph;
        EXPECT_THAT(TakeFailures(), SizeIs(test.failures)) << test.graph;
    }
}

} // namespace
} // namespace Ostwick::UI
