/*
 * Collects fed events in a queue and turns them into held and pressed state once in each input
 * phase. ApplyQueue first clears what counts for one frame only, then applies events in order
 * until it meets a release whose press is still fresh. That release and everything behind it stay
 * queued, so order is kept even between different keys and pointers. A second hook notes physics
 * steps, which decide when a press stops being fresh.
 */
#include "engine/input/input.h"

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"

#include <map>
#include <set>

namespace Zendra::Input {
namespace {

struct Devices {
    /// An empty entry stands for the release of whatever is held by then.
    std::vector<std::optional<Event>> queue;
    std::set<Key> heldKeys;
    // May hold a key that is no longer held: a press followed by a release of all in one pass
    // leaves it here until the next frame.
    std::set<Key> pressedKeys;
    // The last position of each, which ReleaseAll uses as the place of the cancel.
    std::map<int, Vector2> heldPointers;
    /// Went down since the frame began, or since the last physics step; their release waits, so that a press between
    /// two frames is seen by the next frame and the next physics step.
    std::set<Key> freshKeys;
    std::set<int> freshPointers;
    bool stepped = false;
    Vector2 pointerPosition;
    bool pointerPressed = false;
    Callback<Event> onEvent;
};

PerBoot<Devices> devices;

void TakeIn(const KeyEvent& event) {
    if (!event.down)
        devices->heldKeys.erase(event.key);
    else if (event.key != Key::None && devices->heldKeys.insert(event.key).second) {
        // Reached only when the insertion was new, so a key's repeat is neither a new press nor
        // fresh again.
        devices->pressedKeys.insert(event.key);
        devices->freshKeys.insert(event.key);
    }
}

void TakeIn(const PointerAction& action) {
    using enum PointerAction::Kind;
    devices->pointerPosition = action.position;
    devices->pointerPressed |= action.kind == Down;
    if (action.kind == Down)
        devices->freshPointers.insert(action.pointer);
    // A move of a pointer that is not down changes the shared position but must not enter it here,
    // or it would count as held.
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
    // Both loops run over copies, because applying a release erases from the set or map itself.
    for (const Key key : std::set(devices->heldKeys))
        Apply(KeyEvent{key, false});
    for (const auto& [pointer, position] : std::map(devices->heldPointers))
        Apply(PointerAction{PointerAction::Kind::Cancel, position, pointer});
}

// Only a key's release and a pointer's Up can wait; a Cancel and the empty entry take effect at
// once when reached.
bool ReleasesFresh(const std::optional<Event>& event) {
    if (const auto* key = event ? std::get_if<KeyEvent>(&*event) : nullptr)
        return !key->down && devices->freshKeys.contains(key->key);
    const auto* action = event ? std::get_if<PointerAction>(&*event) : nullptr;
    return action && action->kind == PointerAction::Kind::Up && devices->freshPointers.contains(action->pointer);
}

void ApplyQueue() {
    devices->pressedKeys.clear();
    devices->pointerPressed = false;
    // While the clock stands still no physics step comes, and none is waited for.
    if (devices->stepped || Time::TimeScale() <= 0) {
        devices->freshKeys.clear();
        devices->freshPointers.clear();
    }
    devices->stepped = false;
    // Subscribers may feed more; that goes after what is left of this.
    std::vector<std::optional<Event>> queue = std::exchange(devices->queue, {});
    auto event = queue.begin();
    for (; event != queue.end() && !ReleasesFresh(*event); ++event) {
        if (const std::optional<Event>& fed = *event)
            Apply(*fed);
        else
            ReleaseAll();
    }
    // The remainder goes in front of whatever subscribers fed during the loop.
    devices->queue.insert(devices->queue.begin(), std::make_move_iterator(event), std::make_move_iterator(queue.end()));
}

const FrameHook applyQueue(FramePhase::Input, &ApplyQueue);
const FrameHook noteStep(FramePhase::FixedUpdate, [] { devices->stepped = true; });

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
