#pragma once

#include "engine/render/renderer.h"

#include <random>

namespace Zendra {

/// Emits, moves and draws small pictures that face the camera; it is its own renderer. Particles live in the world,
/// and the scale of its object scales their size and speed. It draws nothing from the game's random sequence.
class ParticleSystem final : public Renderer {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float size = 1;
        float lifetime = 1;
        float age = 0;
    };

    /// What `EmitWith` gives the particles in place of the system's settings.
    struct Overrides {
        std::optional<Vector3> position;
        std::optional<Vector3> velocity;
        std::optional<float> size;
        std::optional<float> lifetime;
    };

    // These three reach the systems below it too.
    /// Starts emitting, unless it already is.
    void Play();
    /// Emits no more; the particles live on.
    void Stop();
    void Clear();

    void Emit(int count) { EmitWith({}, count); }
    void EmitWith(const Overrides& overrides, int count = 1);

    /// Emitting, or some particles are left.
    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }

    /// Of one round of emitting, in seconds.
    float duration = 5;
    bool loop = true;
    bool playOnEnable = true;
    /// Its object is destroyed when it has played and the last particle, here and below, is gone.
    bool destroyWhenStopped = false;
    /// Particles a second, and at the start of each round.
    float rate = 10;
    int burst = 0;
    int maxParticles = 1000;
    /// They start within this distance of its position, heading within `spread` degrees of its up axis.
    float radius = 0;
    float spread = 25;
    float lifetime = 2;
    float speed = 2;
    float size = 0.5f;
    /// The share by which lifetime, speed and size vary either way.
    float variation = 0.3f;
    /// The size at the end of a life, as a factor.
    float growth = 1;
    Color startColor = Color::White;
    Color endColor = {1, 1, 1, 0};
    Vector3 acceleration;
    /// The share of its velocity that a particle loses in a second.
    float drag = 0;

private:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    bool HasStopped() const;
    void BeginRound();
    void Release(float seconds);
    float Roll(float min, float max);
    Vector3 RollDirection(float maxDegreesFromUp);

    std::vector<Particle> _particles;
    // The product wraps on purpose: it scatters neighbouring ids over the seeds.
    std::minstd_rand _dice{
        static_cast<std::minstd_rand::result_type>(static_cast<uint32_t>(InstanceId()) * 2654435761U)};
    bool _emitting = false;
    bool _hasPlayed = false;
    float _roundSeconds = 0;
    /// The fraction of a particle that the rate has built up.
    float _due = 0;
};

} // namespace Zendra
