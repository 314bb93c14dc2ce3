#include "engine/input/input.h"

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

#include <map>
#include <set>

namespace Zendra::Input {
namespace {

struct Devices {
    /// An empty entry stands for the release of whatever is held by then.
    std::vector<std::optional<Event>> queue;
    std::set<Key> heldKeys;
    std::set<Key> pressedKeys;
    std::map<int, Vector2> heldPointers;
    Vector2 pointerPosition;
    bool pointerPressed = false;
    Callback<Event> onEvent;
};

PerBoot<Devices> devices;

void TakeIn(const KeyEvent& event) {
    if (!event.down)
        devices->heldKeys.erase(event.key);
    else if (event.key != Key::None && devices->heldKeys.insert(event.key).second)
        devices->pressedKeys.insert(event.key);
}

void TakeIn(const PointerAction& action) {
    using enum PointerAction::Kind;
    devices->pointerPosition = action.position;
    devices->pointerPressed |= action.kind == Down;
    if (action.kind == Up || action.kind == Cancel)
        devices->heldPointers.erase(action.pointer);
    else if (action.kind == Down || devices->heldPointers.contains(action.pointer))
        devices->heldPointers[action.pointer] = action.position;
}

void Apply(const Event& event) {
    if (const auto* key = std::get_if<KeyEvent>(&event))
        TakeIn(*key);
    else if (const auto* action = std::get_if<PointerAction>(&event))
        TakeIn(*action);
    for (const Callback<Event>& subscriber : devices->onEvent.Subscribers())
        Log::Guard(nullptr, [&] { subscriber(event); });
}

void ReleaseAll() {
    for (const Key key : std::set(devices->heldKeys))
        Apply(KeyEvent{key, false});
    for (const auto& [pointer, position] : std::map(devices->heldPointers))
        Apply(PointerAction{PointerAction::Kind::Cancel, position, pointer});
}

void ApplyQueue() {
    devices->pressedKeys.clear();
    devices->pointerPressed = false;
    for (const std::optional<Event>& event : std::exchange(devices->queue, {})) {
        if (event)
            Apply(*event);
        else
            ReleaseAll();
    }
}

const FrameHook applyQueue(FramePhase::Input, &ApplyQueue);

const auto registered = StaticClass("Zendra.Input")
                            .Property("pointerPosition", &PointerPosition)
                            .Property("isPointerHeld", &IsPointerHeld)
                            .Property("wasPointerPressed", &WasPointerPressed)
                            .Method("IsHeld", &IsHeld)
                            .Method("WasPressed", &WasPressed);

} // namespace

bool IsHeld(Key key) {
    return devices->heldKeys.contains(key);
}

bool WasPressed(Key key) {
    return devices->pressedKeys.contains(key);
}

Vector2 PointerPosition() {
    return devices->pointerPosition;
}

bool IsPointerHeld() {
    return !devices->heldPointers.empty();
}

bool WasPointerPressed() {
    return devices->pointerPressed;
}

void Feed(Event event) {
    devices->queue.emplace_back(std::move(event));
}

void FeedReleaseOfAll() {
    devices->queue.emplace_back();
}

Callback<Event>& OnEvent() {
    return devices->onEvent;
}

} // namespace Zendra::Input
