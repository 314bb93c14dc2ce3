#pragma once

#include "engine/ui/visual.h"

namespace Zendra {

class LettraInputField;

/// What the two kinds of text share. Neither is the other, so a search for one does not find the other.
class TextVisual : public Visual {
public:
    TextStyle style;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    void Paint(Painter& painter, Rect rect, Color shade) const override;

protected:
    TextVisual() = default;

private:
    std::string _text;
};

/// The interface's plain text.
class Label final : public TextVisual {};

/// The text label of the Lettra family; it can be the face of an input field.
class LettraText final : public TextVisual {
public:
    /// As `SetText`, and an input field that shows itself here takes the text too.
    void SetTextAndInput(std::string text);

    void Paint(Painter& painter, Rect rect, Color shade) const override;

private:
    friend class LettraInputField;

    Weak<LettraInputField> _field;
};

} // namespace Zendra
