/*
 * Publishes the enabled emitter holder to the rest of the track and spawns splashes that remove
 * themselves.
 */
#include "race/volumes/track_particle_system.h"

namespace Karvo::Track::Code {
namespace {

constexpr float SplashSeconds = 10;

PerBoot<Ref<TrackParticleSystem>> instance;

const auto registered = Class<TrackParticleSystem>("Karvo.Track.Code.TrackParticleSystem")
                            .Field("dust", &TrackParticleSystem::dust)
                            .Field("waterSource", &TrackParticleSystem::waterSource)
                            .Property("instance", &TrackParticleSystem::Instance)
                            .Method("WaterSplash", &TrackParticleSystem::WaterSplash);

} // namespace

Ref<TrackParticleSystem> TrackParticleSystem::Instance() {
    // Null after the current holder has been disabled, until another is enabled.
    return *instance;
}

void TrackParticleSystem::WaterSplash(Vector3 position) const {
    const Ref<ParticleSystem> splash = Instantiate(waterSource);
    splash->GetTransform()->SetPosition(position);
    // Each splash is a separate copy with its own 10 seconds, so a new one does not cut an earlier
    // one short.
    Destroy(splash->GetGameObject(), SplashSeconds);
}

void TrackParticleSystem::OnEnable() {
    *instance = this;
}

void TrackParticleSystem::OnDisable() {
    // If a second holder was enabled after this one, the slot is already its own and must not be
    // cleared.
    if (*instance == this)
        *instance = nullptr;
}

} // namespace Karvo::Track::Code
