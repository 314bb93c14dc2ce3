/*
 * Registers graph nodes that click buttons, switch their interactability, listen to buttons and
 * toggles, and read or write text controls. A plain node resolves its target from an input and
 * calls it directly. A listening node asks for an event point tied to its onComplete port, then
 * gives RelayWhileRegistered a relay for the control's callback. The relay stores the control in a
 * member that an output shows and only then fires the point, because the flow that starts there
 * may read that output.
 */
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "scripting/linked_input.h"
#include "ui/nodes/ui_event_nodes.h"

namespace Ostwick::VisualScripting {
namespace {

using UI::RelayWhileRegistered;
using UI::WidgetEventNode;

/// The component itself, or that of a scene object, which may have none. Any other value is an error.
template <class T>
Ref<T> ResolveComponent(const Value& value) {
    if (value.Is<Ref<T>>())
        return value.AsObject<T>();
    // The lookup's result is returned untested, so callers check it before use: an object without
    // a T ends in no action, not in an error.
    if (value.Is<Ref<GameObject>>())
        return value.AsObject<GameObject>()->GetComponent<T>();
    throw ArgumentError(
        Format("The value \"{0}\" is neither a {1} nor a scene object.", value, TypeOf<Ref<T>>().ShortName()));
}

class ButtonClickNode final : public Unit {
    void Definition() override {
        auto button = ValueInput<Value>("button");
        Action("enter", "exit", [=](Flow& flow) {
            if (const auto found = ResolveComponent<Button>(flow.Get(button)))
                found->onClick();
        });
    }
};

/// The ports of the two nodes that run "onComplete" for the clicks of a button.
class ClickEventNode : public WidgetEventNode {
protected:
    static constexpr std::string_view HookPrefix = "ButtonOnClick_";

    virtual void Subscribe(Flow& flow, const Ref<Button>& button) = 0;

    // Assigned at the end of Definition, after the entry action is built. The action captures
    // `this` and not the port, so it reads this member when a flow enters.
    ControlOut _onComplete = nullptr;
    // The button of the latest click that fired, not of the latest entry: both subclasses write it
    // just before firing.
    Value _button;

private:
    void Definition() final {
        auto button = SelfInput<Ref<Button>>("button");
        ValueOutput("button", _button);
        GuardedAction("enter", "exit", [=, this](Flow& flow) { Subscribe(flow, flow.Get(button)); });
        _onComplete = ControlOutput("onComplete");
    }
};

/// An entry replaces an earlier one by `eventType`, and a click waits for the graph's object to be active.
class ButtonOnClickEvent final : public ClickEventNode {
    static const Registration registered;

    // Two callbacks are nested: the outer one runs on the click and hands the inner one to
    // WhenActive. `_button` is set by the inner one, so a click that still waits does not change
    // the output early.
    void Subscribe(Flow& flow, const Ref<Button>& button) override {
        const GraphReference& reference = flow.Reference();
        const auto point = ListenByEventType(flow, HookPrefix, _onComplete);
        // `reference` is declared as a C++ reference, yet [=] copies the object it names, so the
        // callback does not depend on the flow that made it.
        const Callback<> deliver{this, [=, this] {
                                     _button = button;
                                     FirePoint(reference, point);
                                 }};
        RelayWhileRegistered(point, button, &Button::onClick, {this, [=, this] { WhenActive(reference, deliver); }});
    }
};

/// Every entry adds a listener, which never waits.
class ButtonOnClickEventNode final : public ClickEventNode {
    static const Registration registered;

    void Subscribe(Flow& flow, const Ref<Button>& button) override {
        // Leaves before ListenPerCall, so an absent button adds no event point.
        if (!button)
            return;
        const auto point = ListenPerCall(flow, HookPrefix, _onComplete);
        const auto relay = [=, this, reference = flow.Reference()] {
            _button = button;
            FirePoint(reference, point);
        };
        RelayWhileRegistered(point, button, &Button::onClick, {this, relay});
    }
};

class ButtonSetInteractableNode final : public Unit {
    void Definition() override {
        auto button = SelfInput<Ref<Button>>("button");
        auto interactable = ValueInput<bool>("interactable", false);
        GuardedAction("enter", "exit", [=](Flow& flow) {
            // Both inputs are read before the test, so whatever feeds "interactable" is evaluated
            // even when there is no button.
            const auto target = flow.Get(button);
            const bool state = flow.Get(interactable);
            if (target)
                target->SetInteractable(state);
        });
    }
};

class ToggleOnChangeEventNode final : public WidgetEventNode {
    static const Registration registered;

    void Definition() override {
        auto toggle = ValueInput<Value>("toggle");
        ValueOutput("toggle", _toggle);
        ValueOutput("value", _value);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            if (const auto found = ResolveComponent<Toggle>(flow.Get(toggle)))
                Subscribe(flow, found);
        });
        _onComplete = ControlOutput("onComplete");
    }

    // Each entry makes its own point and relay, so entering twice with one toggle runs onComplete
    // twice for each change.
    void Subscribe(const Flow& flow, const Ref<Toggle>& toggle) {
        const auto point = ListenPerCall(flow, "ToggleOnChange_", _onComplete);
        const auto relay = [=, this, reference = flow.Reference()](bool value) {
            _value = value;
            _toggle = toggle;
            FirePoint(reference, point);
        };
        RelayWhileRegistered(point, toggle, &Toggle::onValueChanged, {this, relay});
    }

    ControlOut _onComplete = nullptr;
    Value _toggle;
    // False until the first change arrives, since entering the node does not read the toggle's
    // present state.
    bool _value = false;
};

/// An object without a field gives the text that was read last.
class Lettra_InputFieldGetTextNode final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto inputField = ValueInput<Value>("inputField");
        ValueOutput("text", [=, this](Flow& flow) {
            if (const auto field = ResolveComponent<LettraInputField>(flow.Get(inputField)))
                _text = field->GetText();
            return _text;
        });
    }

    // Empty until a field has been read, which keeps "never read" apart from an empty text. The
    // node has one memory for all its targets: after one field gave "abc", an object without a
    // field gives "abc" too.
    std::optional<std::string> _text;
};

class Lettra_InputFieldSetTextNode final : public Unit {
    void Definition() override {
        auto target = ValueInput<Value>("lettra_Text");
        auto text = ValueInput<std::string>("text", "");
        Action("enter", "exit", [=](Flow& flow) {
            const std::string newText = GetIfLinked(flow, text);
            if (const auto field = ResolveComponent<LettraInputField>(flow.Get(target)))
                field->SetText(newText);
        });
    }
};

class Lettra_TextSetText final : public Unit {
    void Definition() override {
        auto target = ValueInput<Value>("lettra_Text");
        auto text = ValueInput<std::string>("text", "");
        Action("enter", "exit", [=](Flow& flow) {
            const std::string newText = GetIfLinked(flow, text);
            if (const auto label = FindLabel(flow.Get(target)))
                label->SetTextAndInput(newText);
        });
    }

    // Accepts a transform as well, which ResolveComponent would refuse. The first cast that
    // succeeds decides: a scene object without a label yields its empty lookup, and the later
    // casts are not tried.
    static Ref<LettraText> FindLabel(const Value& value) {
        if (const auto object = value.AsObject<GameObject>())
            return object->GetComponent<LettraText>();
        if (const auto transform = value.AsObject<Transform>())
            return transform->GetComponent<LettraText>();
        return value.AsObject<LettraText>();
    }
};

template <class T>
Node<T> ControlNode(std::string_view name, std::string_view title) {
    return Node<T>(name).Title(title).Category("_Ostwick/UI");
}

// A static member, because its initializer has class scope and may name the protected `_button`.
// The pointer is formed through this class, as C++ does not let a derived class write
// `&ClickEventNode::_button`.
const Registration ButtonOnClickEvent::registered =
    ControlNode<ButtonOnClickEvent>("Ostwick.VisualScripting.ButtonOnClickEvent", "Button.OnClick")
        .State("_button", &ButtonOnClickEvent::_button);

const Registration ButtonOnClickEventNode::registered =
    ControlNode<ButtonOnClickEventNode>("Ostwick.VisualScripting.ButtonOnClickEventNode", "Button.OnClick (old)")
        .State("_button", &ButtonOnClickEventNode::_button);

const Registration ToggleOnChangeEventNode::registered =
    ControlNode<ToggleOnChangeEventNode>("Ostwick.VisualScripting.ToggleOnChangeEventNode", "Toggle.OnChange")
        .State("_toggle", &ToggleOnChangeEventNode::_toggle)
        .State("_value", &ToggleOnChangeEventNode::_value);

const Registration Lettra_InputFieldGetTextNode::registered =
    ControlNode<Lettra_InputFieldGetTextNode>("Ostwick.VisualScripting.Lettra_InputFieldGetTextNode",
                                              "Lettra_InputField.GetText")
        .State("_text", &Lettra_InputFieldGetTextNode::_text);

// These nodes keep no fields between entries, so they can be registered from outside their
// classes.
const Registration registered[] = {
    ControlNode<ButtonClickNode>("Ostwick.VisualScripting.ButtonClickNode", "Button.Click"),
    ControlNode<ButtonSetInteractableNode>("Ostwick.VisualScripting.ButtonSetInteractableNode",
                                           "Button.SetInteractable"),
    ControlNode<Lettra_InputFieldSetTextNode>("Ostwick.VisualScripting.Lettra_InputFieldSetTextNode",
                                              "Lettra_InputField.SetText"),
    ControlNode<Lettra_TextSetText>("Ostwick.VisualScripting.Lettra_TextSetText", "Lettra_Text.SetText"),
};

} // namespace
} // namespace Ostwick::VisualScripting
