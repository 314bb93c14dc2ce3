/*
 * Edits one line of text from raw input events. Focus() subscribes Hear() to the input, which
 * turns typing and keys into Edit() and so into SetText(), the one place where the text changes;
 * Show() then brings the label and the placeholder up to date. EndEdit() unsubscribes and reports
 * the final text. A shared weak reference to the field focused last lets a new focus end the
 * previous one.
 */
#include "engine/ui/input_field.h"

#include "engine/core/hooks.h"
#include "engine/core/text.h"

namespace Zendra {
namespace {

PerBoot<Weak<LettraInputField>> lastFocused;

} // namespace

const Registration LettraInputField::registered =
    Class<LettraInputField>("Zendra.LettraInputField")
        .StoredProperty("text", &LettraInputField::GetText, &LettraInputField::SetText)
        .Field("label", &LettraInputField::_label)
        .Field("placeholder", &LettraInputField::_placeholder)
        .Field("characterLimit", &LettraInputField::characterLimit)
        .State("onValueChanged", &LettraInputField::onValueChanged)
        .State("onEndEdit", &LettraInputField::onEndEdit)
        .Property("hasFocus", &LettraInputField::HasFocus)
        .Method("Focus", &LettraInputField::Focus)
        .Method("EndEdit", &LettraInputField::EndEdit);

void LettraInputField::SetText(std::string text) {
    if (text == _text)
        return;
    _text = text;
    // A shorter text pulls the caret back: from 5 to 2 when "hello" becomes "hi".
    _caret = std::min(_caret, Text::Length(_text));
    if (HasWoken())
        Show();
    onValueChanged(text);
}

void LettraInputField::Focus() {
    if (_focused || !IsUsable())
        return;
    // The previous field is ended last, when this one is already set up, since its onEndEdit
    // handlers may run any code. It may have lost the focus before, and then its EndEdit() does
    // nothing.
    const Ref<LettraInputField> previous = std::exchange(*lastFocused, this).Lock();
    _focused = true;
    _caret = Text::Length(_text);
    Input::OnEvent() += {this, &LettraInputField::Hear};
    Show();
    if (previous && previous != this)
        previous->EndEdit();
}

void LettraInputField::EndEdit() {
    // Clearing the flag first means that a nested call, say from a handler of onEndEdit, returns
    // here, so each focus is reported once.
    if (!std::exchange(_focused, false))
        return;
    Input::OnEvent() -= {this, &LettraInputField::Hear};
    Show();
    onEndEdit(std::string(_text));
}

std::string LettraInputField::TextWithCaret() const {
    return Text::Substring(_text, 0, _caret) + '|' + Text::Substring(_text, _caret);
}

void LettraInputField::OnPointerDown(const PointerEvent& event) {
    Control::OnPointerDown(event);
    Focus();
}

void LettraInputField::OnEnable() {
    Show();
}

void LettraInputField::OnDisable() {
    Control::OnDisable();
    EndEdit();
}

void LettraInputField::Hear(const Input::Event& event) {
    if (!_focused || !IsUsable()) {
        EndEdit();
    } else if (const auto* typed = std::get_if<Input::TextEvent>(&event)) {
        Insert(typed->text);
    } else if (const auto* key = std::get_if<Input::KeyEvent>(&event); key && key->down) {
        Press(key->key);
    } else if (const auto* action = std::get_if<Input::PointerAction>(&event);
               action && action->kind == Input::PointerAction::Kind::Down) {
        const auto hits = RaycastInterface(action->position);
        if (hits.empty() || !hits.front()->GetTransform()->IsChildOf(GetTransform()))
            EndEdit();
    }
}

void LettraInputField::Insert(std::string_view typed) {
    std::u32string characters = Text::ToUtf32(typed);
    // Control characters such as tab and line feed go, which keeps typed text on one line.
    std::erase_if(characters, [](char32_t character) { return character < U' '; });
    // With a limit of 10 and 8 characters present, typing 5 keeps 2. A text set by code may exceed
    // the limit; the room is then 0, not negative.
    if (characterLimit > 0)
        characters = characters.substr(0, std::max(characterLimit - Text::Length(_text), 0));
    Edit(_caret, 0, characters);
}

void LettraInputField::Press(Key key) {
    switch (key) {
    case Key::Backspace: Edit(std::max(_caret - 1, 0), std::min(_caret, 1), {}); break;
    case Key::Delete: Edit(_caret, 1, {}); break;
    case Key::LeftArrow: _caret = std::max(_caret - 1, 0); break;
    case Key::RightArrow: _caret = std::min(_caret + 1, Text::Length(_text)); break;
    case Key::Home: _caret = 0; break;
    case Key::End: _caret = Text::Length(_text); break;
    case Key::Enter:
    case Key::Escape: EndEdit(); break;
    default: break;
    }
}

void LettraInputField::Edit(int start, int count, std::u32string_view replacement) {
    // Set before SetText(), whose handlers then see the new caret: "x" typed at 2 in "abcd" gives
    // "abxcd" and caret 3.
    _caret = start + static_cast<int>(replacement.size());
    SetText(Text::FromUtf32(Text::ToUtf32(_text).replace(start, count, replacement)));
}

void LettraInputField::Show() {
    if (_label) {
        _label->_field = this;
        _label->SetText(_text);
    }
    if (_placeholder)
        _placeholder->fade = _text.empty() && !_focused ? 1 : 0;
}

} // namespace Zendra
