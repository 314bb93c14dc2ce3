/*
 * Turns raw pointer actions into the calls of the listener interfaces. Dispatch() finds the
 * Pointer for the action, whose Act() first moves it, which updates hit, hover and drag, then ends
 * a press or begins one. RaycastInterface() supplies the elements under a position, and
 * NearestListener() climbs from the frontmost one to the object that gets the event. The targets
 * found at the press are kept for the drag, which goes on when the pointer has left its object.
 */
#include "engine/ui/pointer_events.h"

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_sheet.h"
#include "engine/ui/gui.h"

#include <map>
#include <ranges>

namespace Zendra {
namespace {

constexpr float dragThresholdPixels = 10;

template <class Listener>
std::vector<Ref<Component>> ListenersOn(const Ref<GameObject>& object) {
    if (!object)
        return {};
    // A list made in advance, so a listener may add or remove components during the calls; Send()
    // asks again whether each is still enabled.
    auto listeners = object->GetComponents<Component>();
    std::erase_if(listeners, [](const auto& it) { return !it->IsActiveAndEnabled() || !it.template Is<Listener>(); });
    return listeners;
}

template <class Listener>
Ref<GameObject> NearestListener(const Ref<GameObject>& hit) {
    for (Ref<Transform> above = hit ? hit->GetTransform() : nullptr; above; above = above->Parent()) {
        if (!ListenersOn<Listener>(above->GetGameObject()).empty())
            return above->GetGameObject();
    }
    return nullptr;
}

/// The mouse, or one finger while it touches the screen.
class Pointer {
public:
    void Act(const Input::PointerAction& action) {
        using enum Input::PointerAction::Kind;
        _event.pointer = action.pointer;
        // A press has no delta, since a finger may come down far from the last place.
        MoveTo(action.position, action.kind != Down);
        if (action.kind == Move)
            return;
        // Also before a press, to close one whose release never came; that and a cancel give no
        // click.
        Release(action.kind == Up);
        if (action.kind == Down)
            Press();
        else if (action.pointer != Input::Mouse)
            Hover(nullptr);
    }

private:
    template <class Listener>
    void Send(const Ref<GameObject>& target, void (Listener::*method)(const PointerEvent&)) const {
        for (const Ref<Component>& listener : ListenersOn<Listener>(target)) {
            if (listener->IsActiveAndEnabled())
                Log::Guard(listener, [&] { (*listener.As<Listener>().*method)(_event); });
        }
    }

    void MoveTo(Vector2 position, bool mayDrag) {
        const auto hits = Gui::Covers(position) ? std::vector<Ref<GameObject>>() : RaycastInterface(position);
        _event.hit = hits.empty() ? nullptr : hits.front();
        _event.delta = mayDrag ? position - _event.position : Vector2::Zero;
        _event.position = position;
        Hover(NearestListener<IHoverListener>(_event.hit));
        if (_dragTarget && _event.delta != Vector2::Zero)
            Drag();
    }

    void Hover(const Ref<GameObject>& target) {
        if (target == _hovered)
            return;
        // The new state stands before any listener runs, and the exit comes before the enter.
        Send(std::exchange(_hovered, target), &IHoverListener::OnPointerExit);
        Send(target, &IHoverListener::OnPointerEnter);
    }

    void Press() {
        _event.pressPosition = _event.position;
        // The two targets may differ, as with a button in a list that can be dragged.
        _pressed = NearestListener<IPressListener>(_event.hit);
        _dragTarget = NearestListener<IDragListener>(_event.hit);
        Send(_pressed, &IPressListener::OnPointerDown);
    }

    void Drag() {
        if (!_dragging) {
            // Measured straight from the press: 6 across and 8 up make 10 and start the drag, 7
            // and 7 make 9.9 and do not.
            if (Vector2::Distance(_event.position, _event.pressPosition) < dragThresholdPixels)
                return;
            _dragging = true;
            // A drag by another object ends the press here, and the emptied _pressed keeps
            // Release() from sending a second OnPointerUp.
            if (_pressed != _dragTarget)
                Send(std::exchange(_pressed, nullptr), &IPressListener::OnPointerUp);
            Send(_dragTarget, &IDragListener::OnDragStart);
        }
        Send(_dragTarget, &IDragListener::OnDrag);
    }

    void Release(bool mayClick) {
        // All three are cleared before a listener is called, so one that causes a new event finds
        // no press left over.
        const Ref<GameObject> pressed = std::exchange(_pressed, nullptr);
        const Ref<GameObject> dragTarget = std::exchange(_dragTarget, nullptr);
        const bool dragged = std::exchange(_dragging, false);
        // Over nothing both sides can be null; the click is then sent to no one.
        const bool clicks = mayClick && !dragged && pressed == NearestListener<IPressListener>(_event.hit);
        Send(pressed, &IPressListener::OnPointerUp);
        if (clicks)
            Send(pressed, &IPressListener::OnPointerClick);
        if (dragged)
            Send(dragTarget, &IDragListener::OnDragEnd);
    }

    PointerEvent _event;
    Ref<GameObject> _hovered;
    Ref<GameObject> _pressed;
    Ref<GameObject> _dragTarget;
    bool _dragging = false;
};

PerBoot<std::map<int, Pointer>> pointers;

void Dispatch(const Input::Event& event) {
    using enum Input::PointerAction::Kind;
    const auto* action = std::get_if<Input::PointerAction>(&event);
    if (!action)
        return;
    // Listeners are often attached at the start, which is still due in a scene's first frame.
    ComponentCalls::Run(ComponentCalls::Start);
    (*pointers)[action->pointer].Act(*action);
    // The next touch with this number starts afresh; the mouse stays, as its hover outlasts the
    // press.
    if (action->pointer != Input::Mouse && (action->kind == Up || action->kind == Cancel))
        pointers->erase(action->pointer);
}

const StartupHook listen(StartupPhase::BeforeSplashScreen, [] { Input::OnEvent() += &Dispatch; });

const auto registered = Class<PointerEvent>("Zendra.PointerEvent")
                            .Field("pointer", &PointerEvent::pointer)
                            .Field("position", &PointerEvent::position)
                            .Field("delta", &PointerEvent::delta)
                            .Field("pressPosition", &PointerEvent::pressPosition)
                            .Field("hit", &PointerEvent::hit);

} // namespace

std::vector<Ref<GameObject>> RaycastInterface(Vector2 screenPosition) {
    std::vector<Ref<GameObject>> hits;
    const std::vector<CanvasSheet> sheets = CollectCanvasSheets();
    // Sheets and elements run from back to front, so both are read backwards to get the frontmost
    // first.
    for (const CanvasSheet& sheet : std::views::reverse(sheets)) {
        const std::optional<Ray> ray = sheet.canvas->PointerRay(screenPosition);
        if (!ray)
            continue;
        for (const CanvasSheet::Element& element : std::views::reverse(sheet.elements)) {
            if (element.takesPointer && element.visual->IsHitBy(*ray))
                hits.push_back(element.visual->GetGameObject());
        }
    }
    return hits;
}

} // namespace Zendra
