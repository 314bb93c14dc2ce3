#include "appcore/audio/audio_source_pool.h"
#include "engine/physics/contact.h"

namespace Quarnel::Utils {
namespace {

/// Plays a sound where its body is struck.
class HitSfx final : public Scriptlet, public IContactListener {
public:
    bool debugMessages = false;

    void OnCollisionEnter(const Collision& collision) override {
        if (collision.contacts.empty())
            return;
        const ContactPoint& contact = collision.contacts.front();
        const float speed = Vector3::Project(collision.relativeVelocity, contact.normal).Magnitude();
        const float strength = Math::InverseLerp(_min, _max, speed);
        const auto now = static_cast<float>(Time::Now());
        if (strength > 0 && now + clockRounding >= _lastHitTime + _coolDown && _audioListAsset) {
            _lastHitTime = now;
            _audioListAsset->Play(Ostwick::ApplicationCore::PlayMode::PlayAtPoint, contact.point);
        }
    }

private:
    static const Registration registered;
    /// Hits come on physics steps, whose game time the floats round either way: a hit one cooldown after the last
    /// sound may read a little short of it.
    static constexpr float clockRounding = 0.001f;

    /// The speeds along the contact normal that give the strengths 0 and 1.
    float _min = 4;
    float _max = 20;
    Ref<Ostwick::ApplicationCore::AudioListAsset> _audioListAsset;
    /// Seconds of game time between two sounds.
    float _coolDown = 0.3f;
    Ref<AudioSource> _source;
    float _lastHitTime = 0;
};

const Registration HitSfx::registered = Class<HitSfx>("Quarnel.Utils.HitSfx")
                                            .Field("_min", &HitSfx::_min)
                                            .Field("_max", &HitSfx::_max)
                                            .Field("_audioListAsset", &HitSfx::_audioListAsset)
                                            .Field("_coolDown", &HitSfx::_coolDown)
                                            .Field("_source", &HitSfx::_source)
                                            .State("_lastHitTime", &HitSfx::_lastHitTime)
                                            .Field("debugMessages", &HitSfx::debugMessages);

} // namespace
} // namespace Quarnel::Utils
