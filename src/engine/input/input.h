#pragma once

#include "engine/core/callback.h"
#include "engine/core/vector.h"
#include "engine/input/key.h"

#include <string>
#include <variant>

/// The keyboard, the mouse and touches. What is fed takes effect, in order, in the next input phase; but the release
/// of a key or pointer waits until its press has been held through a frame and a physics step, so that a press and
/// release between two frames still count once.
/// Positions are in screen pixels from the bottom left.
namespace Zendra::Input {

/// The pointer that the mouse is; a touch has any other number.
inline constexpr int Mouse = -1;

bool IsHeld(Key key);
/// It went down in this frame.
bool WasPressed(Key key);

/// Of the pointer that acted last.
Vector2 PointerPosition();
/// The primary mouse button or a finger is down.
bool IsPointerHeld();
bool WasPointerPressed();

struct KeyEvent {
    Key key = Key::None;
    /// Going down again while held is the key's repeat.
    bool down = false;
};

struct TextEvent {
    std::string text;
};

struct PointerAction {
    /// `Cancel` ends a press without a click.
    enum class Kind { Move, Down, Up, Cancel };

    Kind kind = Kind::Move;
    Vector2 position;
    int pointer = Mouse;
};

struct WheelEvent {
    /// Positive away from the user.
    float notches = 0;
};

using Event = std::variant<KeyEvent, TextEvent, PointerAction, WheelEvent>;

void Feed(Event event);
/// Lets go of every key and pointer, as when the window loses the focus.
void FeedReleaseOfAll();

/// Raised for each event, when the state above has taken it in. Subscriptions last for one boot.
Callback<Event>& OnEvent();

} // namespace Zendra::Input
