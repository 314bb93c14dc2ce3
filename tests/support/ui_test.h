#pragma once

#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "support/engine_test.h"

namespace Zendra::Testing {

/// An engine test that works the interface as a user does: through fed input and the ray cast. Each action steps the
/// frames that it needs. Positions are in screen pixels from the bottom left.
class UiTest : public EngineTest {
protected:
    /// Loads an overlay canvas with these "children", given as their array.
    Ref<GameObject> SpawnCanvas(std::string_view children);

    /// The T on the active object with that name or path.
    template <class T>
    static Ref<T> Find(std::string_view path) {
        return SceneManager::FindObject(path)->GetComponent<T>();
    }
    /// Where the middle of an element is on the screen.
    static Vector2 CenterOf(const Ref<Component>& element);

    /// Steps on until a physics step has seen the press too, so that the release is taken in with the next frame.
    void Press(Vector2 position, int pointer = Input::Mouse);
    void MoveTo(Vector2 position, int pointer = Input::Mouse);
    void Release(Vector2 position, int pointer = Input::Mouse);
    void Click(Vector2 position);
    void Click(const Ref<Component>& element) { Click(CenterOf(element)); }
    void Drag(Vector2 from, Vector2 to, int moves = 4);
    /// Presses a key and lets it go.
    void Tap(Key key);
    void TypeText(std::string text);

private:
    void StepThroughAPhysicsStep();
};

} // namespace Zendra::Testing
