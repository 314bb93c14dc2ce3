#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "ui/nodes/node_test.h"

namespace Ostwick::UI {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

class ControlNodesTest : public NodeTest {
protected:
    /// A control that fills the middle of the screen.
    template <class T>
    Ref<T> SpawnControl() {
        const auto canvas =
            SpawnCanvas(R"([{"components": [{"type": "Zendra.RectTransform"}, {"type": "Zendra.Image"}]}])");
        return canvas->GetTransform()->GetChild(0)->GetGameObject()->AddComponent<T>();
    }

    static std::string ClickGraph(std::string_view type, std::string_view settings) {
        return Graph(Format(R"("type": "Ostwick.VisualScripting.{0}", "settings": {1},
            "inputs": {{"button": {{"from": "enter.argument_0"}}}}, "next": {{"onComplete": "log.enter"}})",
                            type, settings));
    }
};

TEST_F(ControlNodesTest, TwoEntriesAndTwoClicks) {
    struct Case {
        const char* type;
        const char* settings;
        size_t runs;
    };
    const Case cases[] = {
        {"ButtonOnClickEvent", "{}", 2},
        {"ButtonOnClickEvent", R"({"eventType": "OneEventOnGameObject"})", 2},
        {"ButtonOnClickEvent", R"({"eventType": "NewEnterNewEvent"})", 4},
        {"ButtonOnClickEvent", R"({"onceCall": true})", 1},
        {"ButtonOnClickEventNode", "{}", 4},
        {"ButtonOnClickEventNode", R"({"onceCall": true})", 2},
    };
    const auto button = SpawnControl<Button>();
    for (const Case& test : cases) {
        SCOPED_TRACE(Format("{0} {1}", test.type, test.settings));
        const auto machine = RunAndEnter(ClickGraph(test.type, test.settings), button);
        Enter(machine, button->GetGameObject());
        Click(button);
        Click(button);
        EXPECT_THAT(TakeInfos(), SizeIs(test.runs));
        DestroyImmediate(machine);
        EXPECT_FALSE(button->onClick);
    }
}

TEST_F(ControlNodesTest, ClicksWaitForTheGraphsObjectAndALaterEntryTakesOver) {
    const auto first = GameObject::Create()->AddComponent<Button>();
    const auto second = GameObject::Create()->AddComponent<Button>();
    const auto machine = RunAndEnter(ClickGraph("ButtonOnClickEvent", "{}"), first);
    Enter(machine, second);
    machine->GetGameObject()->SetActive(false);
    const std::string click = Graph(R"("type": "Ostwick.VisualScripting.ButtonClickNode",
                                       "inputs": {"button": {"from": "enter.argument_0"}})");
    for (const Value& button : {Value(first), Value(second), Value(second->GetGameObject())})
        RunAndEnter(click, button);
    EXPECT_THAT(TakeInfos(), IsEmpty());
    machine->GetGameObject()->SetActive(true);
    EXPECT_THAT(TakeInfos(), SizeIs(2));
    EXPECT_THROW(RunAndEnter(click, 5), ArgumentError);
}

TEST_F(ControlNodesTest, OnlyTheNewerClickNodeMindsAMissingButton) {
    RunAndEnter(ClickGraph("ButtonOnClickEventNode", "{}"));
    EXPECT_THAT(TakeFailures(), IsEmpty());
    RunAndEnter(ClickGraph("ButtonOnClickEvent", "{}"));
    EXPECT_THAT(TakeFailures(), SizeIs(1));
}

TEST_F(ControlNodesTest, AGraphLocksItsOwnButton) {
    const auto button = SpawnControl<Button>();
    Enter(RunGraph(Graph(R"("type": "Ostwick.VisualScripting.ButtonSetInteractableNode")"), button->GetGameObject()));
    EXPECT_FALSE(button->Interactable());
}

TEST_F(ControlNodesTest, AToggleReportsItsChanges) {
    const auto toggle = SpawnControl<Toggle>();
    const auto machine = RunAndEnter(Graph(R"("type": "Ostwick.VisualScripting.ToggleOnChangeEventNode",
        "inputs": {"toggle": {"from": "enter.argument_0"}}, "next": {"onComplete": "log.enter"})",
                                           "value"),
                                     toggle->GetGameObject());
    Enter(machine, GameObject::Create());
    Click(toggle);
    Click(toggle);
    EXPECT_THAT(TakeInfos(), ElementsAre("True", "False"));
    Enter(machine, "text");
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("neither")));
}

TEST_F(ControlNodesTest, TextsComeOnlyThroughLinks) {
    const auto label = SpawnControl<LettraText>();
    const auto field = SpawnControl<LettraInputField>();
    const auto set = [&](std::string_view type, std::string_view text, const Value& target) {
        RunAndEnter(Graph(Format(R"("type": "Ostwick.VisualScripting.{0}",
            "inputs": {{"lettra_Text": {{"from": "enter.argument_0"}}, "text": {1}}})",
                                 type, text)),
                    target);
    };
    const char* linked = R"({"from": "enter.argument_0"})";
    for (const Value& target : {Value(label), Value(label->GetTransform()), Value(label->GetGameObject())}) {
        set("Lettra_TextSetText", linked, target);
        EXPECT_EQ(label->GetText(), target.ToString());
    }
    set("Lettra_TextSetText", R"("stale")", label);
    EXPECT_EQ(label->GetText(), "");
    set("Lettra_TextSetText", linked, 5);

    set("Lettra_InputFieldSetTextNode", linked, field->GetGameObject());
    EXPECT_EQ(field->GetText(), field->GetGameObject()->ToString());
}

TEST_F(ControlNodesTest, AnObjectWithoutAnInputFieldGivesTheLastText) {
    const auto field = SpawnControl<LettraInputField>();
    field->SetText("typed");
    const auto machine = RunAndEnter(ReadGraph(R"("type": "Ostwick.VisualScripting.Lettra_InputFieldGetTextNode",
        "inputs": {"inputField": {"from": "enter.argument_0"}})",
                                               "text"),
                                     field);
    Enter(machine, GameObject::Create());
    EXPECT_THAT(TakeInfos(), ElementsAre("typed", "typed"));
}

} // namespace
} // namespace Ostwick::UI
