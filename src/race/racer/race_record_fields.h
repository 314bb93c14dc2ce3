#pragma once

#include "race/recording/record_scheme.h"

namespace Karvo::Track {

/// Records whether the racer above has crashed and where it respawns. A replay kills and respawns the racer.
class GameObjectAliveRecordDataComponent final : public Quarnel::Recording::GameObjectRecordDataComponent {
public:
    void Init(bool isTest) override;
};

/// Records whether the boost effect of the racer above shows.
class GameObjectBoostRecordDataComponent final : public Quarnel::Recording::GameObjectRecordDataComponent {
public:
    void Init(bool isTest) override;
};

/// Records the progress of the rail follower on or above its object.
class GameObjectRacerProgressOnTrackRecordDataComponent final
    : public Quarnel::Recording::GameObjectRecordDataComponent {
public:
    void Init(bool isTest) override;
};

} // namespace Karvo::Track
