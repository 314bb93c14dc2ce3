#include "engine/audio/audio_source.h"
#include "engine/physics/contact.h"
#include "foundation/collections/array_utils.h"
#include "foundation/components/command.h"

namespace Quarnel::Utils {
namespace {

/// Plays one of its clips: at the point, or through its source unless that is busy.
class SfxSource final : public Command {
    static const Registration registered;

    void Execute(const Ref<Transform>& point) override {
        const Ref<AudioClip> clip = ArrayUtils::RandomItem(_clips);
        if (!clip)
            return;
        if (!_source) {
            AudioSource::PlayAtPoint(clip, point->Position());
        } else if (!_source->IsPlaying()) {
            _source->SetClip(clip);
            _source->Play();
        }
    }

    std::vector<Ref<AudioClip>> _clips;
    Ref<AudioSource> _source;
};

const Registration SfxSource::registered = Class<SfxSource>("Quarnel.Utils.SfxSource")
                                               .Field("_clips", &SfxSource::_clips)
                                               .Field("_source", &SfxSource::_source);

/// Runs a command when its body is hit hard enough.
class Hit final : public Scriptlet, public IContactListener {
public:
    Ref<Command> action;

private:
    static const Registration registered;

    void OnCollisionEnter(const Collision& collision) override {
        if (collision.relativeVelocity.SqrMagnitude() > _min * _min && action)
            action->Execute(GetTransform());
    }

    /// In units a second.
    float _min = 4;
};

const Registration Hit::registered =
    Class<Hit>("Quarnel.Utils.Hit").Field("action", &Hit::action).Field("_min", &Hit::_min);

const auto registered = Class<Command>("Quarnel.Utils.Command").Method("Execute", &Command::Execute);

} // namespace
} // namespace Quarnel::Utils
