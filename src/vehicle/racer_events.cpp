/*
 * Makes the racer events and their listener interface known to the type registry by name, as part
 * of static initialization.
 */
#include "vehicle/racer_events.h"

#include "race/racer/racer.h"
#include "race/track/track.h"

namespace Karvo::Vehicle::Code {
namespace {

// The names are paired with the values by hand, so a new enumerator needs its own pair here.
// Reordering the enum in the header changes the number behind a name, but not the pairing.
const Registration registered[] = {
    Enum<RacerEvents>("Karvo.Vehicle.Code.RacerEvents", {{"Alive", RacerEvents::Alive},
                                                         {"Die", RacerEvents::Die},
                                                         {"Spawned", RacerEvents::Spawned},
                                                         {"Finish", RacerEvents::Finish},
                                                         {"Scream", RacerEvents::Scream},
                                                         {"Hurt", RacerEvents::Hurt},
                                                         {"Grunt", RacerEvents::Grunt},
                                                         {"Surprise", RacerEvents::Surprise}}),
    Class<IRacerEventListener>("Karvo.Vehicle.Code.IRacerEventListener")
        .Method("OnRacerEvent", &IRacerEventListener::OnRacerEvent),
};

} // namespace
} // namespace Karvo::Vehicle::Code
