/*
 * Keeps the display's resolution, safe area and mobile flag in one per-boot record that the
 * setters write and the getters read. Size, orientation and the clipped safe area are worked out
 * on each call, so a new resolution shows in them without further steps. The registration table
 * gives reflection the getters for size, orientation and safe area, but no setter.
 */
#include "engine/input/screen.h"

#include "engine/core/hooks.h"
#include "engine/core/reflection.h"

namespace Zendra::Screen {
namespace {

struct Display {
    Resolution resolution = DefaultResolution;
    std::optional<Rect> safeArea;
    bool mobile = false;
};

PerBoot<Display> display;

const Registration registered[] = {
    Enum<ScreenOrientation>("Zendra.ScreenOrientation",
                            {{"Landscape", ScreenOrientation::Landscape}, {"Portrait", ScreenOrientation::Portrait}}),
    Class<Resolution>("Zendra.Resolution").Field("width", &Resolution::width).Field("height", &Resolution::height),
    StaticClass("Zendra.Screen")
        .Property("width", &Width)
        .Property("height", &Height)
        .Property("currentResolution", &CurrentResolution)
        .Property("orientation", &Orientation)
        .Property("safeArea", &SafeArea),
};

} // namespace

Resolution CurrentResolution() {
    return display->resolution;
}

int Width() {
    return display->resolution.width;
}

int Height() {
    return display->resolution.height;
}

Vector2 Size() {
    return {static_cast<float>(Width()), static_cast<float>(Height())};
}

ScreenOrientation Orientation() {
    // A square screen counts as landscape.
    return Height() > Width() ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}

Rect SafeArea() {
    const Rect whole(Vector2::Zero, Size());
    const std::optional<Rect>& area = display->safeArea;
    // Clipped on reading, not on setting, so an area stored before the resolution shrank still
    // cannot reach past the screen.
    return area ? area->Intersection(whole) : whole;
}

bool IsMobile() {
    return display->mobile;
}

Vector2 FlipY(Vector2 position) {
    // Its own inverse: with a height of 720, a y of 100 becomes 620, and 620 becomes 100 again.
    return {position.x, Size().y - position.y};
}

void SetResolution(Resolution resolution) {
    // A resolution of 0 by -5 is stored as 1 by 1.
    display->resolution = {std::max(resolution.width, 1), std::max(resolution.height, 1)};
}

void SetSafeArea(std::optional<Rect> area) {
    display->safeArea = area;
}

void SetMobile(bool mobile) {
    display->mobile = mobile;
}

} // namespace Zendra::Screen
