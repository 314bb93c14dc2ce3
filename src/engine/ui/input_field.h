#pragma once

#include "engine/ui/control.h"
#include "engine/ui/label.h"

namespace Zendra {

/// One line of text that the user types. A press gives it the focus; Enter, Escape or a press elsewhere takes it away.
class LettraInputField final : public Control {
public:
    Callback<std::string> onValueChanged;
    /// Raised when it loses the focus.
    Callback<std::string> onEndEdit;
    /// For typing; 0 means none.
    int characterLimit = 0;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);

    bool HasFocus() const { return _focused; }
    void Focus();
    void EndEdit();
    std::string TextWithCaret() const;

    void OnPointerDown(const PointerEvent& event) override;

private:
    static const Registration registered;

    void OnEnable() override;
    void OnDisable() override;

    void Hear(const Input::Event& event);
    void Insert(std::string_view typed);
    void Press(Key key);
    /// Replaces characters, and leaves the caret after the new ones.
    void Edit(int start, int count, std::u32string_view replacement);
    void Show();

    std::string _text;
    Ref<LettraText> _label;
    /// Shown while the text is empty.
    Ref<Visual> _placeholder;
    /// In characters.
    int _caret = 0;
    bool _focused = false;
};

} // namespace Zendra
