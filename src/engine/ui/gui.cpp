/*
 * Draws simple windows with rows of text and buttons, built anew in each pass by the OnGui calls
 * of enabled members. Hear collects clicks and wheel turns between passes; RunPass clears the last
 * drawing, runs the members and then drops that input. All of it shares one Pass, whose window
 * list also tells Hear whether a press landed on a window.
 */
#include "engine/ui/gui.h"

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/ui/painter.h"

namespace Zendra {
namespace {

constexpr float rowPixels = 36;
constexpr float marginPixels = 8;
constexpr TextStyle rowStyle = {.fontSize = 18, .alignment = {0, 0.5f}, .wrap = false};
constexpr TextStyle captionStyle = {.fontSize = 18, .bold = true, .alignment = {0.5f, 0.5f}, .wrap = false};
constexpr Color windowColor = {0.16f, 0.17f, 0.2f, 0.96f};
constexpr Color viewColor = {0.1f, 0.1f, 0.12f};
constexpr Color buttonColor = {0.3f, 0.33f, 0.4f};

/// Positions are from the top left, but for those of the drawing.
struct Pass {
    std::vector<Ref<GuiScriptlet>> members;
    DrawList drawing = {.sortingOrder = std::numeric_limits<int>::max()};
    std::vector<Rect> windows;
    std::optional<Vector2> press;
    /// Where this frame's click began and where it ended.
    std::optional<std::pair<Vector2, Vector2>> click;
    float wheelNotches = 0;
};

PerBoot<Pass> pass;

Rect OnScreen(Rect rect) {
    // The bottom edge is the one to flip, as it holds the corner that the drawing counts from.
    return {Screen::FlipY({rect.x, rect.Max().y}), rect.Size()};
}

void Fill(Rect rect, Color color) {
    Painter(pass->drawing, Matrix4::Identity).Fill(OnScreen(rect), color);
}

void Hear(const Input::Event& event) {
    using enum Input::PointerAction::Kind;
    if (const auto* wheel = std::get_if<Input::WheelEvent>(&event))
        pass->wheelNotches += wheel->notches;
    const auto* action = std::get_if<Input::PointerAction>(&event);
    if (!action || action->kind == Move)
        return;
    const Vector2 position = Screen::FlipY(action->position);
    // Must come before the press is overwritten below. The click then waits in the pass until the
    // members have run.
    if (const std::optional<Vector2>& press = pass->press; action->kind == Up && press)
        pass->click = {*press, position};
    // A press that opens a window must not click in it.
    pass->press = action->kind == Down && Gui::Covers(action->position) ? std::optional(position) : std::nullopt;
}

void RunPass() {
    pass->drawing.strokes.clear();
    pass->windows.clear();
    // Runs over a copy, since OnGui may enable or disable members and so change the list; the
    // check inside skips those disabled meanwhile.
    for (const Ref<GuiScriptlet>& member : std::vector(pass->members)) {
        if (member->IsActiveAndEnabled())
            Log::Guard(member, [&] { member->OnGui(); });
    }
    // Dropped only after the loop, so that each member sees the same input, and in one pass only.
    pass->click.reset();
    pass->wheelNotches = 0;
}

const StartupHook listen(StartupPhase::BeforeSplashScreen, [] { Input::OnEvent() += &Hear; });
const FrameHook runPass(FramePhase::Layout, &RunPass, 1);
const DrawListSource drawPass([](std::vector<DrawList>& lists) { lists.push_back(pass->drawing); }, 1);
const auto registered = Class<GuiScriptlet>("Zendra.GuiScriptlet");

} // namespace

void GuiScriptlet::OnEnable() {
    pass->members.emplace_back(this);
}

void GuiScriptlet::OnDisable() {
    std::erase(pass->members, Ref(this));
}

namespace Gui {

std::optional<Rect> Column::NextRow() {
    const Rect row = {_view.x + marginPixels, _top + marginPixels, _view.width - 2 * marginPixels, rowPixels};
    // Moves on even when the row is out of view, because Window measures the whole content by
    // where this ends.
    _top = row.Max().y;
    // A row only partly in view is left out whole: unscrolled in a view 100 high, rows at 8 to 44
    // and 52 to 88 show, but not the one at 96 to 132.
    return row.y >= _view.y && row.Max().y <= _view.Max().y ? std::optional(row) : std::nullopt;
}

void Column::Label(std::string_view text) {
    if (const auto row = NextRow())
        Gui::Label(*row, text, rowStyle);
}

bool Column::Button(std::string_view text) {
    const auto row = NextRow();
    if (!row)
        return false;
    Fill(*row, buttonColor);
    Gui::Label(*row, text, captionStyle);
    const auto& click = pass->click;
    // Press and release must both fall in the row, so dragging off a button cancels the click.
    return click && row->Contains(click->first) && row->Contains(click->second);
}

void Label(Rect rect, std::string_view text, const TextStyle& style, Color color) {
    Painter(pass->drawing, Matrix4::Identity).Write(OnScreen(rect), color, std::string(text), style);
}

void Window(Rect rect, std::string_view title, Vector2& scrollPosition, const std::function<void(Column&)>& rows) {
    const Rect view =
        Rect::FromMinMax(rect.Min() + Vector2(marginPixels, rowPixels), rect.Max() - Vector2::One * marginPixels);
    pass->windows.push_back(rect);
    Fill(rect, windowColor);
    Fill(view, viewColor);
    Label({rect.x, rect.y, rect.width, rowPixels}, title, captionStyle);

    Column column(view, scrollPosition.y);
    rows(column);

    // Adding the scroll position back gives the unscrolled height: five rows take 5 * 44 + 8 =
    // 228, so a view 100 high hides 128. Content that fits hides nothing and cannot scroll.
    const float hidden = std::max(column._top + scrollPosition.y + marginPixels - view.Max().y, 0.0f);
    const float notches = rect.Contains(Screen::FlipY(Input::PointerPosition())) ? pass->wheelNotches : 0;
    // One notch moves by the height of a row. The rows are already drawn by now, so the change
    // shows in the next pass.
    scrollPosition.y = Math::Clamp(scrollPosition.y - notches * rowPixels, 0, hidden);
}

bool Covers(Vector2 screenPosition) {
    return std::ranges::any_of(pass->windows,
                               [&](Rect window) { return window.Contains(Screen::FlipY(screenPosition)); });
}

} // namespace Gui
} // namespace Zendra
