/*
 * Keeps the list of enabled lights, which each light joins and leaves through its own enable and
 * disable callbacks.
 */
#include "engine/render/light.h"

#include "engine/core/hooks.h"

namespace Zendra {
namespace {

PerBoot<std::vector<Ref<Light>>> enabledLights;

const Registration registered[] = {
    Enum<LightKind>("Zendra.LightKind", {{"Directional", LightKind::Directional}, {"Point", LightKind::Point}}),
    Class<Light>("Zendra.Light")
        .Field("kind", &Light::kind)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("shadows", &Light::shadows),
};

} // namespace

const std::vector<Ref<Light>>& Light::AllEnabled() {
    return *enabledLights;
}

void Light::OnEnable() {
    enabledLights->emplace_back(this);
}

void Light::OnDisable() {
    // The others keep their order: with A, B and C enabled in turn, disabling A makes B the first.
    std::erase(*enabledLights, Ref(this));
}

} // namespace Zendra
