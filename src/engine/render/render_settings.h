#pragma once

#include "engine/core/color.h"

namespace Zendra {

/// The fog and the ambient light. A `Zendra.Atmosphere` component sets them for as long as it is enabled.
struct RenderSettings {
    /// Read anew for each camera, after its before-rendering calls.
    static RenderSettings& Current();

    bool fog = false;
    Color fogColor = Color::Gray;
    /// What shows through at a distance d is exp(-(density d)²).
    float fogDensity = 0.01f;
    /// The light on surfaces that face up, and on those that face down.
    Color ambientSky = {0.45f, 0.48f, 0.55f};
    Color ambientGround = {0.25f, 0.23f, 0.2f};
};

} // namespace Zendra
