#pragma once

#include "engine/content/library.h"
#include "foundation/prelude.h"

// The racers of a track that starts itself.
namespace Karvo::Track {

class TrackTestRacerAsset final : public Asset {
public:
    Ref<TextAsset> schemeJson;
    Ref<TextAsset> dataJson;
    Ref<TextAsset> statsJson;
    std::string characterKey;
    std::string characterStyleKey;
};

class TrackTestRacer final : public Scriptlet {
public:
    Ref<TrackTestRacerAsset> asset;
};

class TrackLoadCharacter final : public Scriptlet {
public:
    static constexpr std::string_view DefaultKey = "Sam";

    /// An empty `character` becomes the default first.
    JsonNode GetDataItemJson();

    std::string character{DefaultKey};
};

class TrackLoadVehicle final : public Scriptlet {
public:
    static constexpr std::string_view DefaultKey = "Trial";

    /// An empty `vehicle` becomes the default first.
    JsonNode GetDataItemJson();
    JsonNode GetStatsJson() const;

    std::string vehicle{DefaultKey};
    int level = 1;
    float Velocity = 5;
    float Power = 5;
    float Agility = 5;
};

} // namespace Karvo::Track
