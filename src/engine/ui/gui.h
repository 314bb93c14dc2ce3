#pragma once

#include "engine/render/font.h"
#include "engine/scene/scriptlet.h"

namespace Zendra {

/// The immediate-mode interface, for development aids: described anew in every frame, also without a window, and
/// drawn over everything else. Rectangles are in screen pixels from the top left.
namespace Gui {

/// The rows of a window, from top to bottom. What does not fit scrolls with the mouse wheel.
class Column {
public:
    void Label(std::string_view text);
    /// Whether it was clicked in this frame.
    bool Button(std::string_view text);

private:
    friend void Window(Rect, std::string_view, Vector2&, const std::function<void(Column&)>&);

    Column(Rect view, float scroll) : _view(view), _top(view.y - scroll) {}
    /// None when it is scrolled out of view.
    std::optional<Rect> NextRow();

    Rect _view;
    float _top;
};

void Label(Rect rect, std::string_view text, const TextStyle& style = {}, Color color = Color::White);
/// Keeps the pointer from the canvases behind it.
void Window(Rect rect, std::string_view title, Vector2& scrollPosition, const std::function<void(Column&)>& rows);

/// Whether a window lies over a screen position, which is from the bottom left as everywhere else.
bool Covers(Vector2 screenPosition);

} // namespace Gui

/// A component that takes part in the immediate-mode pass while it is enabled.
class GuiScriptlet : public Scriptlet {
public:
    /// Once a frame, after the late calls. The only place for the calls of `Gui`.
    virtual void OnGui() = 0;

private:
    void OnEnable() final;
    void OnDisable() final;
};

} // namespace Zendra
