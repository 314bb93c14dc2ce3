#pragma once

#include "engine/core/geometry.h"

namespace Zendra {

enum class ScreenOrientation { Landscape, Portrait };

/// In pixels.
struct Resolution {
    int width = 0;
    int height = 0;

    bool operator==(const Resolution&) const = default;
};

/// What the game is shown on. Positions on it are in pixels from the bottom left.
namespace Screen {

inline constexpr Resolution DefaultResolution = {1280, 720};

Resolution CurrentResolution();
int Width();
int Height();
Vector2 Size();
ScreenOrientation Orientation();
/// The part that no notch or rounded corner covers.
Rect SafeArea();
/// A device that is turned in the hand.
bool IsMobile();

/// Converts a position that is measured from the top left, and back again.
Vector2 FlipY(Vector2 position);

// For the window.
/// At least one pixel each way.
void SetResolution(Resolution resolution);
/// None is the whole screen.
void SetSafeArea(std::optional<Rect> area);
void SetMobile(bool mobile);

} // namespace Screen
} // namespace Zendra
