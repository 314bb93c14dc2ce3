/*
 * Breaks an object into debris and a ruin. A hard collision or any trigger contact calls Activate,
 * which starts Die as a coroutine. That waits out the delay, detaches the object, removes its
 * colliders, makes the fragments and the ruin, starts the effect and the sound and has the object
 * destroyed. The copies of Fragment then move by themselves, with the velocities that
 * ScatterFragments gave them, until their time is up.
 */
#include "appcore/audio/audio_asset.h"
#include "appcore/components/array_utils.h"
#include "vehicle/levels/level_object.h"

namespace Karvo::Levels {
namespace {

namespace Core = Ostwick::ApplicationCore;

/// Debris that falls without physics, for a few seconds.
class Fragment final : public Scriptlet {
public:
    Vector3 velocity;
    /// Degrees a second about the world's axes.
    Vector3 angularVelocity;

private:
    static constexpr float LifeSeconds = 5;

    void Awake() override {
        _transform = GetTransform();
        Destroy(GetGameObject(), LifeSeconds);
    }

    void Update() override {
        const float seconds = Time::DeltaTime();
        // The velocity is updated before the position, so a step already moves by the new speed.
        // From rest, with a gravity of -10 and a step of 0.1 s, the velocity becomes -1 and the
        // piece drops by 0.1. The step's turn stands to the left of the rotation, which makes it a
        // turn about the world's axes.
        velocity += Physics::Gravity() * seconds;
        _transform->SetPositionAndRotation(_transform->Position() + velocity * seconds,
                                           Quaternion::Euler(angularVelocity * seconds) * _transform->Rotation());
    }

    static const Registration registered;

    Ref<Transform> _transform;
};

const Registration Fragment::registered = Class<Fragment>("Karvo.Levels.Fragment")
                                              .State("_transform", &Fragment::_transform)
                                              .Field("velocity", &Fragment::velocity)
                                              .Field("angularVelocity", &Fragment::angularVelocity);

/// Breaks, once, when it is hit hard enough or something enters its trigger.
class Breakable final : public LevelObject {
public:
    float effectSourceScaleValue = 1;
    /// The relative speed that a collision must exceed.
    float impactForceSum = 1;
    /// In seconds.
    float delay = 0;
    /// What stays in its place.
    Ref<GameObject> ruine;
    // Templates to copy, not the pieces themselves. One entry is enough for all the debris, and
    // with none there is no debris.
    std::vector<Ref<Fragment>> fragments;
    bool died = false;

    void Activate() { StartCoroutine(Die()); }

    void OnCollisionEnter(const Collision& collision) override {
        // Compares squares to spare a square root: with a limit of 3, a speed of 4 breaks it, as
        // 16 > 9, and a speed of exactly 3 does not.
        if (collision.relativeVelocity.SqrMagnitude() > impactForceSum * impactForceSum)
            Activate();
    }
    void OnTriggerEnter(const Ref<Collider>& /*other*/) override { Activate(); }

private:
    static constexpr int FragmentCount = 10;
    static const Registration registered;

    void Awake() override {
        // A missing sound is reported but does not stop the object from breaking; Die then leaves
        // the sound out.
        if (!_audioAsset)
            Log::Error("Не установлен звук для этого объекта", GetGameObject());
    }

    Routine Die() {
        // The flag is set before the wait, so a second hit during the delay starts a coroutine
        // that ends here at once.
        if (std::exchange(died, true))
            co_return;
        if (delay > 0)
            co_await WaitForSeconds(delay);

        // Read before the object is detached, since afterwards the ruin's parent would be lost.
        const Ref<Transform> parent = GetTransform()->Parent();
        GetTransform()->SetParent(nullptr);
        for (const Ref<Collider>& collider : GetComponentsInChildren<Collider>())
            Destroy(collider);
        if (!fragments.empty())
            ScatterFragments();
        if (ruine)
            LeaveRuin(parent);
        PlayEffect(_effectSource, effectSourceScaleValue);
        Destroy(GetGameObject());
        if (_audioAsset)
            _audioAsset->Play(Core::PlayMode::PlayAtPoint, GetTransform()->Position());
    }

    void ScatterFragments() const {
        // The random vector is at most 1 long, so the factor is an upper limit and not the speed
        // itself: a vector of length 0.5 with a factor of 8 gives 4. The + 1 lets `mostFactor`
        // itself be drawn.
        const auto scatter = [](int leastFactor, int mostFactor) {
            const Vector3 direction = Random::InsideUnitSphere();
            return direction * static_cast<float>(Random::Range(leastFactor, mostFactor + 1));
        };
        for (int made = 0; made < FragmentCount; ++made) {
            // Picked anew for each piece, so the same template may come up several times.
            const Ref<Fragment> source = Core::ArrayUtils::RandomItem(fragments);
            const Vector3 position = GetTransform()->Position() + Random::InsideUnitSphere();
            const Ref<Fragment> fragment = Instantiate(source, position, Random::Rotation());
            fragment->velocity = scatter(5, 9);
            fragment->angularVelocity = scatter(2, 4);
        }
    }

    void LeaveRuin(const Ref<Transform>& parent) const {
        const Ref<GameObject> ruin = Instantiate(ruine, GetTransform()->Position(), GetTransform()->Rotation());
        // The ruin takes the place of the broken object under its former parent, which is null if
        // it had none.
        ruin->GetTransform()->SetParent(parent);
        for (const Ref<Renderer>& renderer : ruin->GetComponentsInChildren<Renderer>()) {
            renderer->castShadows = false;
            renderer->receiveShadows = false;
        }
    }

    Ref<ParticleSystem> _effectSource;
    Ref<Core::AudioAsset> _audioAsset;
};

// Both names, Activate and Die, lead to Activate, so a call by either name starts the coroutine.
const Registration Breakable::registered = Class<Breakable>("Karvo.Levels.Breakable")
                                               .Field("_EffectSource", &Breakable::_effectSource)
                                               .Field("effectSourceScaleValue", &Breakable::effectSourceScaleValue)
                                               .Field("impactForceSum", &Breakable::impactForceSum)
                                               .Field("delay", &Breakable::delay)
                                               .Field("ruine", &Breakable::ruine)
                                               .Field("fragments", &Breakable::fragments)
                                               .Field("_audioAsset", &Breakable::_audioAsset)
                                               .Field("died", &Breakable::died)
                                               .Method("Activate", &Breakable::Activate)
                                               .Method("Die", &Breakable::Activate);

} // namespace
} // namespace Karvo::Levels
