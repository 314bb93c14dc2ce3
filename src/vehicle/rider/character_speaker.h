#pragma once

#include "vehicle/racer_events.h"

namespace Karvo::Character {

class CharacterAudioAsset;

/// Speaks for the racer events that reach it.
class CharacterSpeaker final : public Scriptlet, public Vehicle::Code::IRacerEventListener {
public:
    void OnRacerEvent(const Ref<Track::Track>& track, const Ref<Track::Racer>& racer,
                      Vehicle::Code::RacerEvents e) override;

private:
    static const Registration registered;

    Ref<CharacterAudioAsset> _audioAsset;
};

} // namespace Karvo::Character
