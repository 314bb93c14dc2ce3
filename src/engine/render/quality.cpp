/*
 * Keeps the detail bias in per-boot settings and offers it to reflection as `lodBias`; the setter
 * stores the number as given.
 */
#include "engine/render/quality.h"

#include "engine/core/hooks.h"
#include "engine/core/reflection.h"

namespace Zendra::Quality {
namespace {

struct Settings {
    float lodBias = 1;
};

PerBoot<Settings> settings;

const auto registered = StaticClass("Zendra.Quality").Property("lodBias", &LodBias, &SetLodBias);

} // namespace

float LodBias() {
    return settings->lodBias;
}

void SetLodBias(float bias) {
    settings->lodBias = bias;
}

} // namespace Zendra::Quality
