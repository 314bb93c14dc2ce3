/*
 * Drains SDL's event queue and hands the events it knows to Input, Screen and Application; it
 * keeps no state of its own. PumpWindowEvents polls, OnEvent sorts by event type, and the helpers
 * turn SDL's key codes and coordinates into the engine's. SDL counts y from the top, so mouse and
 * finger positions go through Screen::FlipY before they are fed.
 */
#include "engine/render/window_events.h"

#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/scene/application.h"

#include <SDL.h>

namespace Zendra {
namespace {

using Action = Input::PointerAction::Kind;

/// By place on the keyboard, so that the controls are the same in every layout.
Key KeyAt(SDL_Scancode code) {
    // Maps a run of scancodes to a run of keys by offset, so Key must hold A to Z, Digit1 to
    // Digit9 and F1 to F12 in SDL's order without gaps. SDL_SCANCODE_C lies 2 past SDL_SCANCODE_A
    // and gives the key 2 past Key::A.
    const auto after = [code](Key first, SDL_Scancode firstCode) {
        return static_cast<Key>(static_cast<int>(first) + code - firstCode);
    };
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return after(Key::A, SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return after(Key::Digit1, SDL_SCANCODE_1);
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return after(Key::F1, SDL_SCANCODE_F1);
    switch (code) {
    // SDL puts 0 after 9, outside the run from 1 to 9, so it needs a case of its own.
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_LEFT: return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT: return Key::RightArrow;
    case SDL_SCANCODE_UP: return Key::UpArrow;
    case SDL_SCANCODE_DOWN: return Key::DownArrow;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    default: return Key::None;
    }
}

void FeedMouse(Action action, int x, int y) {
    Input::Feed(Input::PointerAction{action, Screen::FlipY({static_cast<float>(x), static_cast<float>(y)})});
}

void FeedFinger(Action action, const SDL_TouchFingerEvent& finger) {
    // SDL gives finger positions as fractions of the window, so they are scaled to pixels before
    // the flip: x = 0.5 on a screen 800 wide becomes 400.
    const Vector2 position = Screen::FlipY(Vector2::Scale({finger.x, finger.y}, Screen::Size()));
    // SDL's finger id has 64 bits. The mask keeps the low 31, so the int cannot turn out negative.
    Input::Feed(Input::PointerAction{action, position, static_cast<int>(finger.fingerId & SDL_MAX_SINT32)});
}

void OnWindowChange(const SDL_WindowEvent& change) {
    switch (change.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: Screen::SetResolution({change.data1, change.data2}); break;
    // Keys let go while another window has the focus are not reported here, so held ones would
    // otherwise stay down.
    case SDL_WINDOWEVENT_FOCUS_LOST: Input::FeedReleaseOfAll(); break;
    case SDL_WINDOWEVENT_MINIMIZED: Application::SetPaused(true); break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: Application::SetPaused(false); break;
    default: break;
    }
}

void OnEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: Application::Quit(); break;
    case SDL_WINDOWEVENT: OnWindowChange(event.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Keys without a counterpart are dropped. SDL repeats SDL_KEYDOWN while a key is held, and
        // the repeats are passed on too.
        if (const Key key = KeyAt(event.key.keysym.scancode); key != Key::None)
            Input::Feed(Input::KeyEvent{key, event.type == SDL_KEYDOWN});
        break;
    case SDL_TEXTINPUT: Input::Feed(Input::TextEvent{event.text.text}); break;
    case SDL_MOUSEMOTION: FeedMouse(Action::Move, event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            FeedMouse(event.type == SDL_MOUSEBUTTONDOWN ? Action::Down : Action::Up, event.button.x, event.button.y);
        break;
    case SDL_MOUSEWHEEL: Input::Feed(Input::WheelEvent{event.wheel.preciseY}); break;
    case SDL_FINGERDOWN: FeedFinger(Action::Down, event.tfinger); break;
    case SDL_FINGERMOTION: FeedFinger(Action::Move, event.tfinger); break;
    case SDL_FINGERUP: FeedFinger(Action::Up, event.tfinger); break;
    default: break;
    }
}

} // namespace

void PumpWindowEvents() {
    for (SDL_Event event; SDL_PollEvent(&event);)
        OnEvent(event);
}

} // namespace Zendra
