#pragma once

/// The numbers of the physics layers that code relies on.
namespace Layers {

inline constexpr int DEFAULT = 0;
inline constexpr int WATER = 4;
inline constexpr int UI = 5;
inline constexpr int VEHICLE = 9;
inline constexpr int CHARACTER = 10;
inline constexpr int ATTRACTION = 25;
/// Trigger volumes. Objects on it keep their layer when a rider or a racer is moved to another.
inline constexpr int TRIGGER = 26;
/// Mines and water.
inline constexpr int DETECTOR = 27;

} // namespace Layers
