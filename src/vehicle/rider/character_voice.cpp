/*
 * Turns racer events into voice clips. The speaker writes the event into its asset and then asks
 * the asset to play; the event travels in that field and not as an argument, so the write must
 * come first. The choice of clip reads the field and draws a random item from the list that fits
 * it. Events without a list give no clip.
 */
#include "appcore/audio/audio_system.h"
#include "appcore/components/array_utils.h"
#include "race/racer/racer.h"
#include "race/track/track.h"
#include "vehicle/rider/character_speaker.h"

namespace Karvo::Character {

using namespace Ostwick::ApplicationCore;
using Vehicle::Code::RacerEvents;

/// A rider's voice. It keeps no minimum delay between plays.
class CharacterAudioAsset final : public AudioAsset {
public:
    /// The event that the next play takes its clip for.
    RacerEvents takeAudioFromRacerEvent = RacerEvents::Alive;

    // Die shares the list of Hurt, so there is no list for death alone. An event without a case
    // here, such as the initial Alive, gives null.
    Ref<AudioClip> Clip() override {
        switch (takeAudioFromRacerEvent) {
        case RacerEvents::Die:
        case RacerEvents::Hurt: return ArrayUtils::RandomItem(_hurts);
        case RacerEvents::Scream: return ArrayUtils::RandomItem(_screams);
        case RacerEvents::Grunt: return ArrayUtils::RandomItem(_grunts);
        case RacerEvents::Surprise: return ArrayUtils::RandomItem(_surprises);
        default: return nullptr;
        }
    }

    // Asks for the audio system only while the application is not quitting. With no system it
    // returns null before Playing is set, so a play that never began leaves the flag as it was.
    Ref<AudioSourceInPool> Play(PlayMode playMode, Vector3 point) override {
        const Ref<AudioSystem> system = Application::IsQuitting() ? nullptr : GetAudioSystem();
        if (!system)
            return nullptr;
        Playing = true;
        return system->Play(this, playMode, point);
    }

private:
    static const Registration registered;

    std::vector<Ref<AudioClip>> _screams;
    std::vector<Ref<AudioClip>> _surprises;
    std::vector<Ref<AudioClip>> _hurts;
    std::vector<Ref<AudioClip>> _grunts;
};

const Registration CharacterAudioAsset::registered =
    Class<CharacterAudioAsset>("Karvo.Character.CharacterAudioAsset")
        .Field("_screams", &CharacterAudioAsset::_screams)
        .Field("_surprises", &CharacterAudioAsset::_surprises)
        .Field("_hurts", &CharacterAudioAsset::_hurts)
        .Field("_grunts", &CharacterAudioAsset::_grunts)
        .Field("takeAudioFromRacerEvent", &CharacterAudioAsset::takeAudioFromRacerEvent);

void CharacterSpeaker::OnRacerEvent(const Ref<Track::Track>& /*track*/, const Ref<Track::Racer>& /*racer*/,
                                    RacerEvents e) {
    _audioAsset->takeAudioFromRacerEvent = e;
    _audioAsset->Play(PlayMode::Play, Vector3::Zero);
}

const Registration CharacterSpeaker::registered = Class<CharacterSpeaker>("Karvo.Character.CharacterSpeaker")
                                                      .Field("_audioAsset", &CharacterSpeaker::_audioAsset)
                                                      .Method("OnRacerEvent", &CharacterSpeaker::OnRacerEvent);

} // namespace Karvo::Character
