/*
 * Runs mines and water, both of them trigger volumes on the detector layer. A contact with a mine
 * goes through Explosive::OnTriggerEnter, which decides whether it goes off and then calls Blast
 * for the colliders in reach that have a body. Subclasses choose through IsMineKills who can set
 * it off and through Blast how bodies are pushed. Water acts on entry, with an optional kill and a
 * splash, and then on every stay contact, with drag and lift. Both use CopyAt and PlaySoundAt for
 * their show.
 */
#include "appcore/audio/audio_asset.h"
#include "race/racer/racer.h"
#include "vehicle/layers.h"
#include "vehicle/levels/level_object.h"

namespace Karvo::Levels {
namespace {

using Ostwick::ApplicationCore::AudioAsset;

/// A volume on the detector layer that makes a show and a sound.
class Hazard : public LevelObject {
protected:
    void Start() override {
        GetGameObject()->SetLayer(Layers::DETECTOR);
        // Accepts a collider of any shape, but one must be on the object.
        MakeTrigger<Collider>();
    }

    /// A stopped copy of `source` at `position`, to be played.
    static Ref<ParticleSystem> CopyAt(const Ref<ParticleSystem>& source, Vector3 position) {
        const Ref<ParticleSystem> copy = Instantiate(source);
        // Stopped first so that the caller can still change the copy, as Water does with its
        // speed, before it calls Play.
        copy->Stop();
        copy->GetTransform()->SetPosition(position);
        return copy;
    }

    void PlaySoundAt(const Ref<AudioAsset>& sound, Vector3 position) const {
        // An exception from playing the sound is logged here and does not reach the contact
        // handler.
        try {
            sound->Play(Ostwick::ApplicationCore::PlayMode::PlayAtPoint, position);
        } catch (...) {
            Log::Error(DescribeError(), GetGameObject());
        }
    }
};

/// Explodes once and pushes the bodies around it. One that kills is set off only by a racer.
class Explosive : public Hazard {
public:
    virtual bool IsMineKills() const = 0;

    void OnTriggerEnter(const Ref<Collider>& other) final {
        const Ref<Track::Racer> victim = IsMineKills() ? other->GetComponentInParent<Track::Racer>() : nullptr;
        // A crate that touches a killing mine has no racer among its parents, so the mine stays
        // armed. With IsMineKills false, any collider passes.
        if (_processed || (IsMineKills() && !victim))
            return;
        // Set before anything else happens, so that further contacts, including those from the
        // explosion itself, cannot set it off again.
        _processed = true;
        if (victim)
            victim->Kill(true);
        // The effect appears where the other collider is, while the push and the sound start from
        // the mine's own position.
        if (_explosionSource)
            CopyAt(_explosionSource, other->GetTransform()->Position())->Play();

        const Vector3 center = GetTransform()->Position();
        for (const Ref<Collider>& collider : Physics::OverlapSphere(center, _explosionRadius)) {
            // Colliders without a body, such as fixed scenery, are found too and passed over.
            if (const Ref<Rigidbody> body = collider->AttachedRigidbody())
                Blast(*body, center);
        }
        Destroy(GetGameObject());
        PlaySoundAt(_audioAsset, center);
    }

protected:
    explicit Explosive(float force) : _explosionForce(force) {}

    /// Called once for each of the body's colliders within the radius.
    virtual void Blast(Rigidbody& body, Vector3 center) const = 0;

    // Its unit depends on the subclass: Mine hands it to AddExplosionForce, while MineNoKills2
    // uses it as a speed in metres a second.
    float _explosionForce;
    float _explosionRadius = 10;

private:
    static const Registration registered;

    Ref<ParticleSystem> _explosionSource;
    Ref<AudioAsset> _audioAsset;
    bool _processed = false;
};

const Registration Explosive::registered = Class<Explosive>()
                                               .Field("_explosionSource", &Explosive::_explosionSource)
                                               .Field("_audioAsset", &Explosive::_audioAsset)
                                               .Field("_explosionForce", &Explosive::_explosionForce)
                                               .Field("_explosionRadius", &Explosive::_explosionRadius)
                                               .Field("_processed", &Explosive::_processed)
                                               .Property("IsMineKills", &Explosive::IsMineKills);

class Mine : public Explosive {
public:
    Mine() : Explosive(DefaultNewtons) {}
    bool IsMineKills() const override { return true; }

private:
    static constexpr float DefaultNewtons = 300;

    void Blast(Rigidbody& body, Vector3 center) const final {
        body.AddExplosionForce(_explosionForce, center, _explosionRadius);
    }
};

// Differs from Mine only in that anything can set it off and no racer is killed; force and push
// are inherited.
class MineNoKills final : public Mine {
public:
    bool IsMineKills() const override { return false; }
};

/// Gives every body in reach the same speed, whatever its mass and distance.
class MineNoKills2 final : public Explosive {
public:
    MineNoKills2() : Explosive(DefaultMetersPerSecond) {}
    bool IsMineKills() const override { return false; }

private:
    static constexpr float DefaultMetersPerSecond = 5;

    void Blast(Rigidbody& body, Vector3 center) const override {
        // Normalizing drops the distance, and VelocityChange ignores the mass. A centre of mass 3
        // to the side and 4 above the mine gives the direction (0.6, 0.8), and a force of 5 makes
        // that a change of (3, 4).
        body.AddForce((body.WorldCenterOfMass() - center).Normalized() * _explosionForce, ForceMode::VelocityChange);
    }
};

/// Brakes the bodies inside and floats them at the height of its box's centre.
class Water final : public Hazard {
public:
    bool kill = false;

    void OnTriggerEnter(const Ref<Collider>& other) override {
        const Ref<Rigidbody> body = other->AttachedRigidbody();
        if (!body)
            return;
        // The racer is searched for from the body upwards, and only if this water kills.
        if (const auto racer = kill ? body->GetComponentInParent<Track::Racer>() : nullptr)
            racer->Kill(true);

        const float speed = body->Velocity().Magnitude();
        // Slow or light bodies enter without a splash; both limits must be exceeded.
        if (_splashSource && speed > SplashingMetersPerSecond && body->Mass() > SplashingKilograms) {
            const Vector3 position = other->GetTransform()->Position();
            _splash = CopyAt(_splashSource, position);
            // The faster the entry, the larger the value, with its sign reversed: a body at 10 m/s
            // gives -2.
            _splash->speed = SplashSpeedFactor * speed;
            _splash->Play();
            PlaySoundAt(_audioAsset, position);
        }
    }

    void OnTriggerStay(const Ref<Collider>& other) override {
        const Ref<Rigidbody> body = other->AttachedRigidbody();
        if (!body)
            return;
        // The drag grows with the speed and does not depend on the mass. In a physics step of 0.02
        // s it takes away 30 * 0.02 = 0.6 of the velocity, so 10 m/s becomes 4. A step longer than
        // 1/30 s would turn the velocity round.
        body->AddForce(body->Velocity() * -DragPerSecond, ForceMode::Acceleration);
        // The box's centre is local and has to be brought into the world before its height can be
        // compared. With a level of 2, a body at 1.5 is lifted to 2 and one at 2.3 is left alone;
        // x and z stay.
        const float level = GetTransform()->TransformPoint(_collider->Center()).y;
        if (const Vector3 position = body->Position(); position.y < level)
            body->SetPosition({position.x, level, position.z});
    }

private:
    static constexpr float DragPerSecond = 30;
    static constexpr float SplashingMetersPerSecond = 2;
    static constexpr float SplashingKilograms = 1;
    static constexpr float SplashSpeedFactor = -0.2f;
    static const Registration registered;

    void Start() override {
        // The base call has to stay: it sets the layer and the trigger, without which no trigger
        // contacts would arrive.
        Hazard::Start();
        _collider = GetComponent<BoxCollider>();
    }

    Ref<ParticleSystem> _splashSource;
    Ref<AudioAsset> _audioAsset;
    // The latest splash only; each new one replaces the reference.
    Ref<ParticleSystem> _splash;
    Ref<BoxCollider> _collider;
};

const Registration Water::registered = Class<Water>("Karvo.Levels.Water")
                                           .Field("_splashSource", &Water::_splashSource)
                                           .Field("_audioAsset", &Water::_audioAsset)
                                           .Field("kill", &Water::kill)
                                           .State("_splash", &Water::_splash)
                                           .State("_collider", &Water::_collider);

// The mines list only their names, as Explosive registers the fields they share.
const Registration registeredMines[] = {
    Class<Mine>("Karvo.Levels.Mine"),
    Class<MineNoKills>("Karvo.Levels.MineNoKills"),
    Class<MineNoKills2>("Karvo.Levels.MineNoKills2"),
};

} // namespace
} // namespace Karvo::Levels
