/*
 * Drives the interface with fed input events. Each gesture queues an event and then steps frames,
 * so the engine has handled it by the time the call returns. Presses, of keys as of pointers, wait
 * longer than the other events: they step on until the physics clock has moved. Clicks and drags
 * are put together from the single pointer actions, with positions that can be taken from an
 * element on its canvas.
 */
#include "support/ui_test.h"

#include "engine/ui/canvas.h"

#include <fmt/format.h>

namespace Zendra::Testing {

using Input::PointerAction;

// The doubled braces are literal ones for `fmt`. `children` is pasted in as it is, so it must be a
// whole JSON array, with single braces.
Ref<GameObject> UiTest::SpawnCanvas(std::string_view children) {
    return Spawn(fmt::format(R"({{"name": "Canvas", "children": {},
        "components": [{{"type": "Zendra.RectTransform"}}, {{"type": "Zendra.Canvas"}}]}})",
                             children));
}

// Takes the middle of the rectangle from local to world space and then through the canvas's
// camera. Without a camera the world position already counts as the screen position. The element
// needs a canvas above it.
Vector2 UiTest::CenterOf(const Ref<Component>& element) {
    const Ref<RectTransform> rect = RectTransform::Of(*element);
    const Vector3 center = rect->TransformPoint(Vector3(rect->GetRect().Center()));
    const Ref<Camera> camera = rect->GetComponentInParent<Canvas>(true)->ViewCamera();
    return Vector2(camera ? camera->WorldToScreenPoint(center) : center);
}

// `pointer` is fed on as given, so one gesture has to pass the same number to Press, MoveTo and
// Release.
void UiTest::Press(Vector2 position, int pointer) {
    Input::Feed(PointerAction{PointerAction::Kind::Down, position, pointer});
    StepThroughAPhysicsStep();
}

void UiTest::StepThroughAPhysicsStep() {
    // A stopped clock has no step to wait for; a few frames always bring one otherwise.
    const double before = Time::FixedNow();
    Step();
    // Steps one frame at least and six at most; it ends as soon as the physics time differs from
    // `before`.
    for (int frame = 0; frame < 5 && Time::FixedNow() == before && Time::TimeScale() > 0; ++frame)
        Step();
}

void UiTest::MoveTo(Vector2 position, int pointer) {
    Input::Feed(PointerAction{PointerAction::Kind::Move, position, pointer});
    Step();
}

void UiTest::Release(Vector2 position, int pointer) {
    Input::Feed(PointerAction{PointerAction::Kind::Up, position, pointer});
    Step();
}

void UiTest::Click(Vector2 position) {
    Press(position);
    Release(position);
}

void UiTest::Drag(Vector2 from, Vector2 to, int moves) {
    Press(from);
    // The count starts at 1, so the last move lands on `to` and the release adds no movement. Four
    // moves from (0, 0) to (12, 80) pass (3, 20), (6, 40) and (9, 60). With no moves at all, only
    // the press and the release remain.
    for (int move = 1; move <= moves; ++move)
        MoveTo(Vector2::Lerp(from, to, static_cast<float>(move) / static_cast<float>(moves)));
    Release(to);
}

void UiTest::Tap(Key key) {
    Input::Feed(Input::KeyEvent{key, true});
    // The key stays down across a physics step, and its release gets a frame of its own.
    StepThroughAPhysicsStep();
    Input::Feed(Input::KeyEvent{key, false});
    Step();
}

// Feeds the text alone, without key events for its letters.
void UiTest::TypeText(std::string text) {
    Input::Feed(Input::TextEvent{std::move(text)});
    Step();
}

} // namespace Zendra::Testing
