#pragma once

#include "engine/render/texture.h"

/// Where frames are shown. Until one of these is called, neither a display nor a graphics driver is touched.
/// When one cannot be had, that is an InvalidOperationError which says so.
namespace Zendra::Display {

/// From now on each frame takes its input from a resizable window and is drawn in it. Closing it quits.
void OpenWindow(const std::string& title);
/// Frames a second of the monitor that the window is on.
int RefreshRate();

/// Draws the scenes as they stand, off screen, at the size of the screen.
Ref<Texture> Capture();

} // namespace Zendra::Display
