#pragma once

#include <cstdint>
#include <string>

namespace Karvo::Testing {

/// A seeded random `--input` file of `seconds` of play: the arrow keys, Space and Escape, pressed and held for a while,
/// and clicks on the buttons of the boot, the lobby and the race, and at random points. The throttle is held for long
/// stretches, so that races reach their end now and then. Now and then the window is minimised for a moment or a few
/// seconds, which pauses the game.
std::string ChaosInput(uint32_t seed, double seconds);

} // namespace Karvo::Testing
