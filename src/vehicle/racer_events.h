#pragma once

#include "foundation/prelude.h"

namespace Karvo::Track {
class Racer;
class Track;
} // namespace Karvo::Track

namespace Karvo::Vehicle::Code {

enum class RacerEvents { Alive, Die, Spawned, Finish, Scream, Hurt, Grunt, Surprise };

/// A component under a racer that hears of its events while its object is active.
class IRacerEventListener {
public:
    virtual ~IRacerEventListener() = default;
    virtual void OnRacerEvent(const Ref<Track::Track>& track, const Ref<Track::Racer>& racer, RacerEvents e) = 0;
};

} // namespace Karvo::Vehicle::Code
