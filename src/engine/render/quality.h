#pragma once

/// How much detail the game shows.
namespace Zendra::Quality {

/// Content that asks for this much or more is left out. It is 1 unless it is set.
float LodBias();
void SetLodBias(float bias);

} // namespace Zendra::Quality
