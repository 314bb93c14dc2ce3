#pragma once

namespace Zendra {

/// Passes on what has happened to the window: to the input, the screen and the application.
void PumpWindowEvents();

} // namespace Zendra
