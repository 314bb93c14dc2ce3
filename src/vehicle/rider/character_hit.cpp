/*
 * Turns physics contacts on a rider's body into Hurt events and dust. A new contact may do both,
 * while a lasting one adds a single particle per call as long as it scrapes fast enough. Dust
 * needs `_dust`; the Hurt event does not.
 */
#include "engine/physics/contact.h"
#include "engine/render/particle_system.h"
#include "race/racer/racer.h"

namespace Karvo::Character {
namespace {

// Speeds are in metres a second.
constexpr float HurtingSpeed = 4;
constexpr float ScrapingSpeed = 4;
constexpr float ImpactDustSpeed = 3;
constexpr float ScrapeDustSpeed = 1;
constexpr float DustPerSpeed = 5;
/// An impact too soft for more particles than this raises none.
constexpr int SwallowedDust = 2;
constexpr float DustRadiusMeters = 0.2f;

/// On a body of the rider: a hard contact hurts the racer and raises dust.
class CharacterHit final : public Scriptlet, public IContactListener {
public:
    void OnCollisionEnter(const Collision& collision) override {
        const ContactPoint& contact = At(collision.contacts, 0);
        // Only the speed along the contact normal counts. Sliding at 10 while pressing in at 3
        // does not hurt, and neither does exactly 4.
        if (Vector3::Project(collision.relativeVelocity, contact.normal).Magnitude() > HurtingSpeed) {
            if (const auto racer = GetComponentInParent<Track::Racer>())
                racer->SendRacerEvent(Vehicle::Code::RacerEvents::Hurt);
        }
        if (!_dust)
            return;
        // Uses the full speed, sliding included. At 3 this gives 15 - 2 = 13 particles; at 0.5 it
        // gives 2 - 2 = 0. A negative count skips the loop, and maxParticles caps a large one.
        const int count = Math::FloorToInt(collision.relativeVelocity.Magnitude() * DustPerSpeed) - SwallowedDust;
        for (int left = std::min(count, _dust->maxParticles); left > 0; --left)
            RaiseDust(contact.point, ImpactDustSpeed);
    }

    void OnCollisionStay(const Collision& collision) override {
        if (_dust && collision.relativeVelocity.Magnitude() > ScrapingSpeed)
            RaiseDust(At(collision.contacts, 0).point, ScrapeDustSpeed);
    }

private:
    static const Registration registered;

    void RaiseDust(Vector3 point, float maxSpeed) const {
        _dust->EmitWith({.position = point + Random::InsideUnitSphere() * DustRadiusMeters,
                         .velocity = Random::InsideUnitSphere() * maxSpeed});
    }

    Ref<ParticleSystem> _dust;
};

const Registration CharacterHit::registered =
    Class<CharacterHit>("Karvo.Character.CharacterHit").Field("_dust", &CharacterHit::_dust);

} // namespace
} // namespace Karvo::Character
