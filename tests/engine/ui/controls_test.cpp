/*
 * Drives UI controls with simulated pointer and key input and checks who reacts. Listeners write
 * to the log, and the tests compare the taken log lines, so both the choice of element and the
 * order of events show. The fixture owns a canvas to which the helpers add square elements; some
 * tests spawn a canvas of their own from JSON. Most clicks land on the screen's middle, where
 * elements are stacked on purpose.
 */
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "support/ui_test.h"

namespace Zendra::Testing {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr Vector2 middle = {640, 360};

// Logs each drag callback; the logged number is the movement since the previous event, not since
// the press.
class DragLog final : public Component, public IDragListener {
    void OnDragStart(const PointerEvent&) override { Log::Info("start"); }
    void OnDrag(const PointerEvent& event) override { Log::Info(Format("drag {0}", event.delta.x)); }
    void OnDragEnd(const PointerEvent&) override { Log::Info("end"); }
};

// The window covers 440 to 840 by 300 to 500 and so contains `middle`, where its only button is
// expected to take the click.
class Dialog final : public GuiScriptlet {
    void OnGui() override {
        Gui::Window({440, 300, 400, 200}, "Title", _scroll, [this](Gui::Column& rows) {
            if (rows.Button("Close"))
                Destroy(GetGameObject());
        });
    }

    Vector2 _scroll;
};

class ControlsTest : public UiTest {
protected:
    /// A square of 100 pixels, `x` to the right of its parent's middle.
    template <class T>
    Ref<T> Add(std::string name, float x = 0, const Ref<Component>& parent = nullptr) {
        const auto rect =
            RectTransform::Create(std::move(name), parent ? parent->GetTransform() : canvas->GetTransform());
        rect->SetAnchoredPosition({x, 0});
        rect->GetGameObject()->AddComponent<Image>();
        // The image is what the pointer can hit. When T is itself Image, the one just added is
        // returned instead of a second.
        return rect->GetGameObject()->GetOrAddComponent<T>();
    }

    Ref<Button> AddButton(const std::string& name, float x = 0, const Ref<Component>& parent = nullptr) {
        const auto button = Add<Button>(name, x, parent);
        // The name is captured by value because the listener outlives this call.
        button->onClick += [name] { Log::Info(name); };
        return button;
    }

    std::vector<std::string> Clicked() {
        Click(middle);
        return TakeInfos();
    }

    Ref<GameObject> canvas = SpawnCanvas("[]");
};

TEST_F(ControlsTest, TheFrontmostElementTakesTheClick) {
    const auto back = AddButton("back");
    const auto front = AddButton("front");
    // The icon lies on top but has no click handler, so the click passes up to the button that is
    // its parent.
    Add<Image>("icon", 0, front);
    EXPECT_THAT(Clicked(), ElementsAre("front"));

    const auto group = front->GetGameObject()->AddComponent<CanvasGroup>();
    // A group that is not interactable still takes the pointer: the front button stays silent, yet
    // nothing reaches the one behind. Only clearing takesPointer lets the click through.
    group->interactable = false;
    EXPECT_THAT(Clicked(), IsEmpty());
    group->takesPointer = false;
    EXPECT_THAT(Clicked(), ElementsAre("back"));
    group->SetEnabled(false);

    const auto nested = back->GetGameObject()->AddComponent<Canvas>();
    // The sorting order of a nested canvas has no effect until overrideSorting is set.
    nested->sortingOrder = 1;
    EXPECT_THAT(Clicked(), ElementsAre("front"));
    nested->overrideSorting = true;
    EXPECT_THAT(Clicked(), ElementsAre("back"));
    // Scaled to zero, the back button has no area left to hit, although it still sorts in front.
    back->GetTransform()->SetLocalScale(Vector3::Zero);
    EXPECT_THAT(Clicked(), ElementsAre("front"));
}

TEST_F(ControlsTest, CanvasesOfAllModesSortByCameraThenOrderThenDistance) {
    const auto addCanvas = [&](const char* name, CanvasMode mode, const Ref<Camera>& camera, float distance) {
        const auto added = RectTransform::Create(name)->GetGameObject()->AddComponent<Canvas>();
        added->renderMode = mode;
        added->worldCamera = camera;
        added->planeDistance = distance;
        AddButton(name, 0, added);
        return added;
    };
    const auto world = Spawn(R"({"position": [50, 3, 0], "rotation": [0, 90, 0], "tag": "MainCamera",
        "components": [{"type": "Zendra.Camera"}]})")
                           ->GetComponent<Camera>();
    // The stacked camera has the lower depth, but it draws over the camera whose stack holds it,
    // so its canvas comes before those of `world`.
    const auto stacked = GameObject::Create()->AddComponent<Camera>();
    stacked->isOverlay = true;
    stacked->depth = -1;
    world->stack = {stacked};

    // Camera mode without a camera acts as an overlay, in front of everything despite its order of
    // -5.
    const auto overlay = addCanvas("overlay", CanvasMode::Camera, nullptr, 0);
    overlay->sortingOrder = -5;
    const auto top = addCanvas("stacked", CanvasMode::Camera, stacked, 90);
    // The sorting order outranks distance: at 80 with order 1 this canvas beats `near` at 5.
    const auto ordered = addCanvas("ordered", CanvasMode::Camera, world, 80);
    ordered->sortingOrder = 1;
    const auto near = addCanvas("near", CanvasMode::Camera, world, 5);
    const auto sign = addCanvas("sign", CanvasMode::World, nullptr, 0);
    // The camera stands at x = 50 and looks along x, so the sign is 20 away, behind `near` at 5.
    sign->GetTransform()->SetPositionAndRotation({70, 3, 0}, Quaternion::Euler(0, 60, 0));
    sign->GetTransform()->SetLocalScale(Vector3::One);
    Step();

    // Whatever its distance, a unit of a camera's canvas is a pixel.
    const auto corner = RectTransform::Of(*near->GetTransform()->GetChild(0))->WorldCorners()[2];
    // The button is 100 units wide and centred, so its upper right corner must lie 50 pixels from
    // the middle on both axes.
    EXPECT_LT(Vector2::Distance(Vector2(world->WorldToScreenPoint(corner)), middle + Vector2(50, 50)), 0.01);
    // The list runs from front to back. Disabling each canvas after its click uncovers the next.
    for (const Ref<Canvas>& front : {overlay, top, ordered, near, sign}) {
        EXPECT_THAT(Clicked(), ElementsAre(front->Name()));
        front->SetEnabled(false);
    }
}

TEST_F(ControlsTest, AClickNeedsPressAndReleaseOnOneLiveButton) {
    const auto left = AddButton("left");
    const auto right = AddButton("right", 200);
    Drag(CenterOf(left), CenterOf(right));
    EXPECT_THAT(TakeInfos(), IsEmpty());

    // Two pointers are down at once, and each remembers its own pressed button. The log follows
    // the order of release, not of press.
    Press(CenterOf(left), 0);
    Press(CenterOf(right), 1);
    Release(CenterOf(right), 1);
    Release(CenterOf(left), 0);
    EXPECT_THAT(TakeInfos(), ElementsAre("right", "left"));

    Press(middle);
    // The left button sits at the middle and dies between press and release, so the release must
    // find no click to deliver.
    DestroyImmediate(left->GetGameObject());
    Release(middle);
    // This listener destroys the button in the middle of its own click; the logging listener was
    // added earlier and has already run.
    right->onClick += [right] { DestroyImmediate(right->GetGameObject()); };
    Click(right);
    EXPECT_THAT(TakeInfos(), ElementsAre("right"));
}

TEST_F(ControlsTest, ADragBeginsPastAThresholdAndTakesTheClickAway) {
    AddButton("button", 0, Add<DragLog>("pager"));
    Drag(middle, middle + Vector2(8, 0));
    EXPECT_THAT(TakeInfos(), ElementsAre("button"));
    // Three moves of 8 pixels: the first stays within the threshold, the second, at 16, starts the
    // drag, and the third continues it. That gives two drag lines and no click.
    Drag(middle, middle + Vector2(24, 0), 3);
    EXPECT_THAT(TakeInfos(), ElementsAre("start", "drag 8", "drag 8", "end"));
}

TEST_F(ControlsTest, GroupedTogglesNotifyOnChangeOnly) {
    const auto group = canvas->AddComponent<ToggleGroup>();
    const auto a = Add<Toggle>("a");
    const auto b = Add<Toggle>("b", 200);
    for (const Ref<Toggle>& toggle : {a, b}) {
        toggle->SetGroup(group);
        toggle->onValueChanged += [name = toggle->Name()](bool on) { Log::Info(name + (on ? "+" : "-")); };
    }
    Click(a);
    // Switching off is not allowed yet, so the second click on `a` changes and logs nothing. The
    // "a-" comes from the click on `b`, which turns `a` off before "b+".
    Click(a);
    Click(b);
    EXPECT_THAT(TakeInfos(), ElementsAre("a+", "a-", "b+"));

    // Setting `a` silently still switches `b` off through the group, and `b` logs nothing either.
    a->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(b->IsOn());
    group->allowSwitchOff = true;
    Click(a);
    EXPECT_THAT(TakeInfos(), ElementsAre("a-"));
    EXPECT_FALSE(group->ActiveToggle());
}

TEST_F(ControlsTest, SliderClampsAndFollowsThePointer) {
    SpawnCanvas(R"([{"name": "Slider", "components": [{"type": "Zendra.RectTransform", "sizeDelta": [200, 20]},
            {"type": "Zendra.Image"},
            {"type": "Zendra.Slider", "value": 5, "maxValue": 10, "handle": {"object": "Canvas/Slider/Handle"}}],
        "children": [{"name": "Handle", "components": [{"type": "Zendra.RectTransform"}]}]}])");
    const auto slider = Find<Slider>("Slider");
    EXPECT_EQ(slider->GetValue(), 5);
    // The slider spans 540 to 740, so x = 690 is 150 of 200, or 7.5 of 10. The pointer ends below
    // the 20 pixel high bar, and the drag goes on regardless.
    Drag(middle, {690, 300});
    EXPECT_EQ(slider->GetValue(), 7.5f);
    slider->SetValue(-3);
    // NaN compares false with both limits, so a plain clamp would let it through; the value has to
    // stay at 0.
    slider->SetValue(NAN);
    EXPECT_EQ(slider->GetValue(), 0);
    EXPECT_EQ(CenterOf(Find<RectTransform>("Handle")), Vector2(540, 360));
}

TEST_F(ControlsTest, InputFieldEditsByCharacterWhileItHasTheFocus) {
    SpawnCanvas(R"([{"name": "Field", "components": [{"type": "Zendra.RectTransform"}, {"type": "Zendra.LettraText"},
        {"type": "Zendra.LettraInputField", "characterLimit": 5, "label": {"object": "Canvas/Field"}}]}])");
    const auto field = Find<LettraInputField>("Field");
    const auto label = Find<LettraText>("Field");
    field->onEndEdit += [](const std::string& text) { Log::Info(text); };
    TypeText("unheard");
    Click(field);
    // The line break is dropped and the limit of 5 leaves "Приве". Left and Backspace remove "в",
    // and "Z" goes in its place. At the start Backspace does nothing and Delete removes "П",
    // leaving "риZе". Each of these Cyrillic letters takes two bytes in UTF-8, so editing by byte
    // would split them.
    TypeText("При\nвет");
    Tap(Key::LeftArrow);
    Tap(Key::Backspace);
    TypeText("Z");
    Tap(Key::Home);
    Tap(Key::Backspace);
    Tap(Key::Delete);
    // Clicking elsewhere takes the focus away, which fires onEndEdit once and makes the field deaf
    // to the typing after it.
    Click({0, 0});
    TypeText("unheard");
    EXPECT_THAT(TakeInfos(), ElementsAre("риZе"));
    EXPECT_EQ(label->GetText(), "риZе");

    label->SetTextAndInput("new");
    EXPECT_EQ(field->GetText(), "new");
}

TEST_F(ControlsTest, AnImmediateModeWindowTakesTheClickFromTheCanvas) {
    AddButton("behind");
    const auto dialog = GameObject::Create()->AddComponent<Dialog>();
    Step();
    EXPECT_THAT(Clicked(), IsEmpty());
    EXPECT_FALSE(dialog);
    // The dialog is already destroyed, but a step passes before the button behind is expected to
    // get clicks again.
    Step();
    EXPECT_THAT(Clicked(), ElementsAre("behind"));
}

} // namespace
} // namespace Zendra::Testing
