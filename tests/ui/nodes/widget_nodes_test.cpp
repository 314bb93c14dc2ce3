/*
 * Runs the widget nodes inside small graphs and checks their effect on real widgets, their log
 * output and how they fail. A test spawns what it needs, builds the graph text, enters the graph
 * with an argument or on the widget's own object, and then drains the infos and failures. Draining
 * empties both lists, so the order of the checks matters.
 */
#include "engine/ui/button.h"
#include "ui/nodes/node_test.h"
#include "ui/toggles/active_camera_for_raycast.h"
#include "ui/widgets/rect_transform_progress.h"

namespace Ostwick::UI {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

using WidgetNodesTest = NodeTest;

TEST_F(WidgetNodesTest, PressesFireUntilTheGraphStopsListening) {
    SpawnCanvas(R"([{"name": "Panel", "components": [{"type": "Zendra.RectTransform"}, {"type": "Zendra.Image"}]}])");
    const auto panel = Find<RectTransform>("Panel");
    for (const bool once : {false, true}) {
        const auto machine = RunAndEnter(Graph(Format(R"("type": "Ostwick.UI.OnPointerDownEventDetectorNode",
            "settings": {{"onceCall": {0}}}, "inputs": {{"gameObject": {{"from": "enter.argument_0"}}}},
            "next": {{"exit": "log.enter", "onEvent": "log.enter"}})",
                                                      once ? "true" : "false")),
                                         panel->GetGameObject());
        // Entering the node leaves by `exit` at once, which logs one line before there is a press.
        EXPECT_THAT(TakeInfos(), SizeIs(1));
        Click(panel);
        Click(panel);
        // Two presses give two lines, or one with `onceCall`, which stops listening after the
        // first.
        EXPECT_THAT(TakeInfos(), SizeIs(once ? 1 : 2));

        // Switching the machine off drops the listener, and switching it on does not bring it
        // back, so the press is not heard. The entry without an argument has no object to listen
        // to: it logs nothing and leaves one failure.
        machine->SetEnabled(false);
        machine->SetEnabled(true);
        Click(panel);
        Enter(machine);
        EXPECT_THAT(TakeInfos(), IsEmpty());
        EXPECT_THAT(TakeFailures(), SizeIs(1));
    }
}

TEST_F(WidgetNodesTest, AFlightReportsItsSourceOnArrival) {
    // Both paces take the same time here: 0.5 s as set, or a way of 200 at a speed of 400, which
    // is also 0.5 s. So nothing has arrived at 0.4 s, and both have at 0.8 s.
    for (const char* pace : {R"("movementType": "ByTime")", R"("movementType": "BySpeed")"}) {
        const auto canvas = SpawnCanvas(R"([{"name": "Coin", "components": [{"type": "Zendra.RectTransform"}]},
            {"name": "Purse", "components": [{"type": "Zendra.RectTransform", "anchoredPosition": [200, 0]}]}])");
        const auto coin = Find<RectTransform>("Coin");
        const auto purse = Find<RectTransform>("Purse");
        // No source is wired in: the coin flies because the graph runs on its object. `source_` is
        // the output that gets logged.
        Enter(RunGraph(Graph(Format(R"("type": "Ostwick.UI.RectTransformMovementTo", "settings": {{{0}}},
            "inputs": {{"target": {{"from": "enter.argument_0"}}, "movementSpeed": 400, "movementForSeconds": 0.5}},
            "next": {{"onFinish": "log.enter"}})",
                                    pace),
                             "source_"),
                       coin->GetGameObject()),
              purse);
        StepSeconds(0.4f);
        EXPECT_THAT(TakeInfos(), IsEmpty());
        StepSeconds(0.4f);
        EXPECT_THAT(TakeInfos(), ElementsAre(HasSubstr("Coin")));
        EXPECT_LT(Vector3::Distance(coin->Position(), purse->Position()), 0.01f);
        // Gone at once, so that the next pass finds its own Coin and Purse.
        DestroyImmediate(canvas);
    }
}

TEST_F(WidgetNodesTest, OneGraphSetsABarAndAnotherHearsIt) {
    SpawnCanvas(
        R"([{"name": "Bar", "components": [{"type": "Zendra.RectTransform"}, {"type": "Ostwick.UI.RectTransformProgress"}]}])");
    const auto bar = Find<RectTransformProgress>("Bar");
    // The listening graph has to run first, or the change would pass unheard. The setter below
    // names no bar and takes the one on its own object.
    RunAndEnter(Graph(R"("type": "Ostwick.UI.RectTransformProgressOnChangeProgress", "next": {"onChange": "log.enter"},
                         "inputs": {"rectTransformProgress": {"from": "enter.argument_0"}})",
                      "rectTransformProgress_"),
                bar);
    Enter(RunGraph(Graph(R"("type": "Ostwick.UI.RectTransformProgressSetProgress", "inputs": {"progressValue": 1.5})"),
                   bar->GetGameObject()));
    EXPECT_THAT(TakeInfos(), ElementsAre(HasSubstr("Bar")));
    // 1.5 is limited to the full bar.
    EXPECT_EQ(bar->Progress(), 1);
}

TEST_F(WidgetNodesTest, SettersReadEveryInputBeforeAMissingWidgetFails) {
    // `reads` lists the inputs in the order in which the node pulls them. An input left empty
    // reads as none, and the later ones are still read before the failure.
    struct Case {
        std::string graph;
        std::vector<std::string> reads;
        /// Whether the node reports the failure itself, rather than passing it on.
        bool reported;
    };
    const Case cases[] = {
        {PassingGraph("Ostwick.UI.RectTransformFullSizeSliderSetProgress", {{"target", ""}, {"progress", "0.5"}}),
         {"read none", "read 0.5"},
         false},
        {PassingGraph("Ostwick.UI.RectTransformProgressSetProgress",
                      {{"rectTransformProgress", ""}, {"progressValue", "0.5"}}),
         {"read none", "read 0.5"},
         true},
        // By time, the speed is not read.
        {PassingGraph("Ostwick.UI.RectTransformMovementTo",
                      {{"source", ""},
                       {"target", ""},
                       {"localScaleMoveAtScale", R"({"from": "enter.argument_0"})"},
                       {"movementSpeed", "400"},
                       {"movementForSeconds", "0.5"},
                       {"setParent", ""}}),
         {"read none", "read none", "read (2.00, 2.00, 2.00)", "read 0.5", "read none"},
         true},
    };
    // A scale comes as the event's argument.
    const Vector3 scale(2, 2, 2);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.graph);
        // A failure that the node reports is counted and the call returns; one that it passes on
        // leaves RunAndEnter as an exception and is not counted.
        if (test.reported)
            RunAndEnter(test.graph, scale);
        else
            EXPECT_THROW(RunAndEnter(test.graph, scale), NullReferenceError);
        EXPECT_EQ(TakeInfos(), test.reads);
        EXPECT_THAT(TakeFailures(), SizeIs(test.reported ? 1 : 0));
    }
}

TEST_F(WidgetNodesTest, TheRaycastCameraIsReadWhenAsked) {
    const std::string read = ReadGraph(R"("type": "Ostwick.UI.GetActiveCameraForRaycast")", "camera");
    // No camera is set yet, which logs an empty line; the second run of the same text finds the
    // one set in between.
    RunAndEnter(read);
    const auto camera = Spawn(R"({"name": "Eye", "components": [{"type": "Zendra.Camera"}]})")->GetComponent<Camera>();
    ActiveCameraForRaycast::SetCamera(camera);
    RunAndEnter(read);
    EXPECT_THAT(TakeInfos(), ElementsAre("", Value(camera).ToString()));
}

TEST_F(WidgetNodesTest, LayoutAndLockingNodesActAndCatchNothing) {
    const auto canvas = SpawnCanvas(R"([{"name": "Buy", "components": [{"type": "Zendra.RectTransform"},
        {"type": "Zendra.Button"}, {"type": "Ostwick.UI.ButtonTagComponent", "_tag": "shop"}]}])");
    RunAndEnter(Graph(R"("type": "Ostwick.UI.SetInteractableButtonByTag", "inputs": {"tag": "shop"})"));
    EXPECT_FALSE(Find<Button>("Buy")->Interactable());

    // With no input the node works on the object that its graph runs on, which then fills the
    // canvas corner to corner.
    Enter(RunGraph(Graph(R"("type": "Ostwick.UI.RectTransformSetFullSize")"), SceneManager::FindObject("Buy")));
    EXPECT_EQ(Find<RectTransform>("Buy")->WorldCorners(), canvas->GetComponent<RectTransform>()->WorldCorners());
    EXPECT_THROW(RunAndEnter(Graph(R"("type": "Ostwick.UI.RectTransformFullSizeSliderSetProgress")")),
                 NullReferenceError);
}

} // namespace
} // namespace Ostwick::UI
