/*
 * Paints text, and lets a label that serves an input field show that field's text with its caret
 * while it has the focus.
 */
#include "engine/ui/label.h"

#include "engine/ui/input_field.h"

namespace Zendra {
namespace {

const Registration registered[] = {
    Class<TextVisual>("Zendra.TextVisual")
        .StoredProperty("text", &TextVisual::GetText, &TextVisual::SetText)
        .Field("style", &TextVisual::style),
    Class<Label>("Zendra.Label"),
    Class<LettraText>("Zendra.LettraText").Method("SetText", &LettraText::SetTextAndInput),
};

} // namespace

void TextVisual::Paint(Painter& painter, Rect rect, Color shade) const {
    painter.Write(rect, shade, _text, style);
}

// This ends after one round: the field writes back through the plain SetText(), which does not
// reach for the field.
void LettraText::SetTextAndInput(std::string text) {
    SetText(text);
    if (_field)
        _field->SetText(std::move(text));
}

void LettraText::Paint(Painter& painter, Rect rect, Color shade) const {
    if (_field && _field->HasFocus())
        painter.Write(rect, shade, _field->TextWithCaret(), style);
    else
        TextVisual::Paint(painter, rect, shade);
}

} // namespace Zendra
