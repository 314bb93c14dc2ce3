/*
 * Holds trigger zones that act on whatever collider enters or stays in them, without asking what
 * it belongs to. Each makes its collider a trigger in Start and then works from the physics
 * callbacks. Two of them only set a flag there and do the work in Update, while the others act at
 * once. They share no state with each other.
 */
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "vehicle/layers.h"
#include "vehicle/levels/level_object.h"

namespace Karvo::Levels {
namespace {

/// Once anything has entered, it destroys the listed objects.
class DropTrigger final : public LevelObject {
public:
    // Never cleared once set. It is also a registered field, so an object loaded with it true
    // drops its list on the first Update, with no collider involved.
    bool isDestroing = false;

    // Only marks the request; the immediate destruction waits for Update and so stays out of the
    // physics callback.
    void OnTriggerEnter(const Ref<Collider>& /*other*/) override { isDestroing = true; }

private:
    static const Registration registered;

    void Start() override { MakeTrigger(); }

    void Update() override {
        if (!isDestroing)
            return;
        // A copy: the list may hold this very object.
        for (const Ref<GameObject>& object : std::vector(_dropingObjects))
            DestroyImmediate(object);
    }

    std::vector<Ref<GameObject>> _dropingObjects;
};

const Registration DropTrigger::registered = Class<DropTrigger>("Karvo.Levels.DropTrigger")
                                                 .Field("_dropingObjects", &DropTrigger::_dropingObjects)
                                                 .Field("isDestroing", &DropTrigger::isDestroing);

/// Slows the bodies inside. Only whether a setting is zero matters; tracks were tuned that way.
class Damping final : public LevelObject {
public:
    void OnTriggerStay(const Ref<Collider>& other) override {
        // Searches upwards from the collider, so a body on a parent object is found too.
        const Ref<Rigidbody> body = other->GetComponentInParent<Rigidbody>();
        if (!body)
            return;
        // The setting is a switch, not a strength: 0.1 and 5 act alike. The change is the velocity
        // times the step, whatever the mass: at 10 units per second and a step of 0.02, one call
        // takes away 0.2.
        if (_linearDamping != 0)
            body->AddForce(body->Velocity() * -Time::FixedDeltaTime(), ForceMode::VelocityChange);
        if (_angularDamping != 0)
            body->AddTorque(body->AngularVelocity() * -Time::FixedDeltaTime(), ForceMode::VelocityChange);
    }

private:
    static const Registration registered;

    void Start() override { MakeTrigger(); }

    float _linearDamping = 0;
    float _angularDamping = 0;
};

const Registration Damping::registered = Class<Damping>("Karvo.Levels.Damping")
                                             .Field("_linearDamping", &Damping::_linearDamping)
                                             .Field("_angularDamping", &Damping::_angularDamping);

/// Accelerates the bodies inside that are awake.
class Stream final : public LevelObject {
public:
    /// Along its own axes.
    Vector3 localForse;

    void OnTriggerStay(const Ref<Collider>& other) override {
        // Sleeping bodies are passed over because a force would wake them. Acceleration mode gives
        // light and heavy bodies the same push, and its direction turns with this object.
        if (const Ref<Rigidbody> body = other->AttachedRigidbody(); body && !body->IsSleeping())
            body->AddForce(GetTransform()->TransformDirection(localForse), ForceMode::Acceleration);
    }
};

const auto registeredStream = Class<Stream>("Karvo.Levels.Stream").Field("localForse", &Stream::localForse);

/// Keeps the listed objects and the bodies below it asleep, with their animations, until something enters.
class WakeUp final : public LevelObject {
public:
    void OnTriggerEnter(const Ref<Collider>& /*other*/) override {
        // The list is built anew here, so bodies added below this object since Start are woken as
        // well.
        for (const Ref<GameObject>& object : Sleepers()) {
            if (const auto body = object->GetComponent<Rigidbody>()) {
                body->WakeUp();
                // Only objects that have a body are given a lifetime; a listed object with just an
                // animation stays.
                if (_lifeTime != 0)
                    Destroy(object, _lifeTime);
            }
            if (const auto animation = object->GetComponent<ClipPlayer>())
                animation->PlayDefault();
        }
        // Removes this component alone, not its object, so the waking happens once and the bodies
        // below are kept.
        Destroy(this);
    }

private:
    static const Registration registered;

    void Start() override {
        MakeTrigger();
        GetGameObject()->SetLayer(Layers::TRIGGER);
        for (const Ref<GameObject>& object : Sleepers()) {
            if (const auto body = object->GetComponent<Rigidbody>()) {
                body->Sleep();
                // Zero or less leaves each body's own limit in place.
                if (_maxAngularVelocity > 0)
                    body->SetMaxAngularVelocity(_maxAngularVelocity);
            }
            if (const auto animation = object->GetComponent<ClipPlayer>())
                animation->Hold();
        }
    }

    // Joins the listed objects with those of the bodies below. One that is both listed and below
    // appears twice, so whatever is done to the result must bear repeating.
    std::vector<Ref<GameObject>> Sleepers() const {
        std::vector<Ref<GameObject>> sleepers = _objects;
        // Empty entries have to go, since the callers use each object without a check.
        std::erase(sleepers, nullptr);
        for (const Ref<Rigidbody>& body : GetComponentsInChildren<Rigidbody>())
            sleepers.push_back(body->GetGameObject());
        return sleepers;
    }

    std::vector<Ref<GameObject>> _objects;
    /// Seconds from waking to destruction; 0 lets them stay.
    float _lifeTime = 0;
    float _maxAngularVelocity = 0;
};

const Registration WakeUp::registered = Class<WakeUp>("Karvo.Levels.WakeUp")
                                            .Field("_objects", &WakeUp::_objects)
                                            .Field("_lifeTime", &WakeUp::_lifeTime)
                                            .Field("_maxAngularVelocity", &WakeUp::_maxAngularVelocity);

/// Keeps the bodies below it kinematic until something enters.
class WakeUpKinematic final : public LevelObject {
public:
    void OnTriggerEnter(const Ref<Collider>& /*other*/) override { _isKinematic = false; }

private:
    static const Registration registered;

    void Start() override {
        MakeTrigger();
        GetGameObject()->SetLayer(Layers::TRIGGER);
        // Runs whatever the flag says. If the flag was loaded as false, the first Update frees the
        // bodies again.
        SetBodiesKinematic(true);
    }

    void Update() override {
        // Runs on every frame after the first entry, so bodies that are added below later, or made
        // kinematic again, are freed too.
        if (!_isKinematic)
            SetBodiesKinematic(false);
    }

    void SetBodiesKinematic(bool kinematic) const {
        for (const Ref<Rigidbody>& body : GetComponentsInChildren<Rigidbody>()) {
            // Skips bodies already in the wanted state, which spares the repeated calls from
            // Update a needless write.
            if (body->IsKinematic() != kinematic)
                body->SetKinematic(kinematic);
        }
    }

    bool _isKinematic = true;
};

const Registration WakeUpKinematic::registered =
    Class<WakeUpKinematic>("Karvo.Levels.WakeUpKinematic").Field("_isKinematic", &WakeUpKinematic::_isKinematic);

/// Plays an effect and its sounds for every collider that enters or, without sound, once at the start.
class ParticlePlayer final : public LevelObject {
public:
    bool isPlayByCollider = true;
    float effectSourceScaleValue = 1;
    std::vector<Ref<AudioClip>> soundSources;

    void OnTriggerEnter(const Ref<Collider>& /*other*/) override {
        // When the flag is off, the effect has already been played in Start, and entering
        // colliders do nothing, sounds included.
        if (!isPlayByCollider)
            return;
        PlayEffect(_effectSource, effectSourceScaleValue);
        if (soundSources.empty())
            return;
        // Detaches the object from its parent, so that it no longer moves or disappears with it.
        // This happens only when there are sounds to play.
        GetTransform()->SetParent(nullptr);
        for (const Ref<AudioClip>& clip : soundSources)
            AudioSource::PlayAtPoint(clip, GetTransform()->Position());
    }

private:
    static const Registration registered;

    void Start() override {
        MakeTrigger();
        if (!isPlayByCollider)
            PlayEffect(_effectSource, effectSourceScaleValue);
    }

    Ref<ParticleSystem> _effectSource;
};

const Registration ParticlePlayer::registered =
    Class<ParticlePlayer>("Karvo.Levels.ParticlePlayer")
        .Field("isPlayByCollider", &ParticlePlayer::isPlayByCollider)
        .Field("_EffectSource", &ParticlePlayer::_effectSource)
        .Field("effectSourceScaleValue", &ParticlePlayer::effectSourceScaleValue)
        .Field("soundSources", &ParticlePlayer::soundSources);

} // namespace
} // namespace Karvo::Levels
