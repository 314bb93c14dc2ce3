/*
 * Simulates particles in the world and emits new ones. Once a frame `LateUpdate` moves and ages
 * the living particles, drops the expired ones, lets `Release` emit, and last looks whether the
 * object is to be destroyed. Both the timed release and direct calls add particles through
 * `EmitWith`, which keeps to `maxParticles`. `_emitting` says whether a round is running, and
 * `_roundSeconds` being zero marks the start of one.
 */
#include "engine/render/particle_system.h"

#include "engine/core/time.h"

namespace Zendra {
namespace {

constexpr int mostParticles = 100'000;

const auto registered = Class<ParticleSystem>("Zendra.ParticleSystem")
                            .Field("duration", &ParticleSystem::duration)
                            .Field("loop", &ParticleSystem::loop)
                            .Field("playOnEnable", &ParticleSystem::playOnEnable)
                            .Field("destroyWhenStopped", &ParticleSystem::destroyWhenStopped)
                            .Field("rate", &ParticleSystem::rate)
                            .Field("burst", &ParticleSystem::burst)
                            .Field("maxParticles", &ParticleSystem::maxParticles)
                            .Range(0, mostParticles)
                            .Field("radius", &ParticleSystem::radius)
                            .Field("spread", &ParticleSystem::spread)
                            .Field("lifetime", &ParticleSystem::lifetime)
                            .Field("speed", &ParticleSystem::speed)
                            .Field("size", &ParticleSystem::size)
                            .Field("variation", &ParticleSystem::variation)
                            .Field("growth", &ParticleSystem::growth)
                            .Field("startColor", &ParticleSystem::startColor)
                            .Field("endColor", &ParticleSystem::endColor)
                            .Field("acceleration", &ParticleSystem::acceleration)
                            .Field("drag", &ParticleSystem::drag)
                            .Property("isPlaying", &ParticleSystem::IsPlaying)
                            .Property("particleCount", &ParticleSystem::ParticleCount)
                            .Method("Play", &ParticleSystem::Play)
                            .Method("Stop", &ParticleSystem::Stop)
                            .Method("Clear", &ParticleSystem::Clear)
                            .Method("Emit", &ParticleSystem::Emit);

} // namespace

void ParticleSystem::Play() {
    for (const auto& system : GetComponentsInChildren<ParticleSystem>()) {
        // A system that is already emitting keeps its round, so calling this twice does not repeat
        // the burst.
        if (!system->_emitting)
            system->BeginRound();
    }
}

void ParticleSystem::Stop() {
    for (const auto& system : GetComponentsInChildren<ParticleSystem>())
        system->_emitting = false;
}

void ParticleSystem::Clear() {
    for (const auto& system : GetComponentsInChildren<ParticleSystem>())
        system->_particles.clear();
}

// Adds fewer than `count` when room runs out: with 990 of 1000 alive, a count of 25 adds ten. If
// `maxParticles` was lowered below the living number, `left` starts negative and nothing is added.
void ParticleSystem::EmitWith(const Overrides& overrides, int count) {
    const Ref<Transform>& transform = GetTransform();
    if (!IsActiveAndEnabled())
        return;
    // Only the x scale counts, and without its sign, so a mirrored object does not get negative
    // sizes.
    const float scale = std::abs(transform->WorldScale().x);
    const auto varied = [&](float value) { return value * Roll(1 - variation, 1 + variation); };
    for (int left = std::min(count, maxParticles - ParticleCount()); left > 0; --left) {
        Particle& particle = _particles.emplace_back();
        const Vector3 away = RollDirection(180);
        // Distances are rolled evenly, so particles lie denser towards the centre. `value_or`
        // works out its argument even when an override is present, so the dice advance equally
        // either way.
        particle.position = overrides.position.value_or(transform->Position() + away * Roll(0, radius * scale));
        const Vector3 heading = transform->TransformDirection(RollDirection(spread));
        particle.velocity = overrides.velocity.value_or(heading * varied(speed * scale));
        particle.size = overrides.size.value_or(varied(size * scale));
        particle.lifetime = overrides.lifetime.value_or(varied(lifetime));
    }
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnEnable)
        BeginRound();
}

// `_hasPlayed` stays set, so a system that played before still counts as having played when it is
// enabled again.
void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    _emitting = false;
    _particles.clear();
}

void ParticleSystem::LateUpdate() {
    const float seconds = Time::DeltaTime();
    // The clamp stops a particle in a long frame instead of turning it back: drag 5 over half a
    // second would give -1.5.
    const float kept = Math::Clamp01(1 - drag * seconds);
    for (Particle& particle : _particles) {
        particle.velocity = particle.velocity * kept + acceleration * seconds;
        particle.position += particle.velocity * seconds;
        particle.age += seconds;
    }
    // Written as a negation so that an age or lifetime that is not a number also removes the
    // particle.
    std::erase_if(_particles, [](const Particle& particle) { return !(particle.age < particle.lifetime); });
    // New particles come after the moving, so they are first shown where they were emitted, at age
    // zero.
    if (_emitting)
        Release(seconds);
    if (destroyWhenStopped && HasStopped())
        Destroy(GetGameObject());
}

// Without `_hasPlayed`, a system still waiting for its first `Play` would count as stopped and be
// destroyed.
bool ParticleSystem::HasStopped() const {
    const auto isPlaying = [](const Ref<ParticleSystem>& system) { return system->IsPlaying(); };
    return _hasPlayed && !IsPlaying() && std::ranges::none_of(GetComponentsInChildren<ParticleSystem>(), isPlaying);
}

void ParticleSystem::BeginRound() {
    _emitting = true;
    _hasPlayed = true;
    _roundSeconds = 0;
}

void ParticleSystem::Release(float seconds) {
    // With no time passing, `_roundSeconds` would stay zero and the burst would come again every
    // frame.
    if (seconds <= 0)
        return;
    // The burst waits for the frame's end, since a fresh copy is often placed and scaled only after it has woken.
    if (_roundSeconds == 0)
        Emit(burst);
    // At rate 10 and frames of 0.25 seconds, 2.5 are due: two are emitted and 0.5 is kept, so the
    // next frame emits three.
    _due += rate * seconds;
    Emit(Math::FloorToInt(_due));
    _due = Math::Repeat(_due, 1);
    _roundSeconds += seconds;
    // Zero makes the next call begin a round with its burst; time beyond `duration` is not carried
    // over.
    if (_roundSeconds >= duration) {
        _emitting = loop;
        _roundSeconds = 0;
    }
}

float ParticleSystem::Roll(float min, float max) {
    return Math::Lerp(min, max, static_cast<float>(_dice()) / static_cast<float>(std::minstd_rand::max()));
}

// Rolling the height evenly, not the angle, spreads directions evenly over the sphere's cap. For
// 25 degrees the height runs from about 0.906 to 1, for 180 from -1 to 1.
Vector3 ParticleSystem::RollDirection(float maxDegreesFromUp) {
    const float height = Roll(std::cos(maxDegreesFromUp * Math::Deg2Rad), 1);
    const float width = std::sqrt(std::max(0.0f, 1 - height * height));
    const float turn = Roll(0, 2 * Math::Pi);
    return {width * std::cos(turn), height, width * std::sin(turn)};
}

} // namespace Zendra
