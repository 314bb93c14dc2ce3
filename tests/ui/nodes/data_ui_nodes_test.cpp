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

} // namespace
} // namespace Ostwick::UI
