/*
 * Registers the test racer classes and turns the fields of the two load components into the JSON
 * that racers are created from. A character yields just a key, while a vehicle adds its stats as a
 * nested object. Both `GetDataItemJson` methods may write to their component, which is why they
 * are not const.
 */
#include "race/volumes/track_test_racer.h"

namespace Karvo::Track {
namespace {

const Registration registered[] = {
    Class<TrackTestRacerAsset>("Karvo.Track.TrackTestRacerAsset")
        .Field("schemeJson", &TrackTestRacerAsset::schemeJson)
        .Field("dataJson", &TrackTestRacerAsset::dataJson)
        .Field("statsJson", &TrackTestRacerAsset::statsJson)
        .Field("characterKey", &TrackTestRacerAsset::characterKey)
        .Field("characterStyleKey", &TrackTestRacerAsset::characterStyleKey),
    Class<TrackTestRacer>("Karvo.Track.TrackTestRacer").Field("asset", &TrackTestRacer::asset),
    Class<TrackLoadCharacter>("Karvo.Track.TrackLoadCharacter")
        .Field("character", &TrackLoadCharacter::character)
        .Method("GetDataItemJson", &TrackLoadCharacter::GetDataItemJson),
    Class<TrackLoadVehicle>("Karvo.Track.TrackLoadVehicle")
        .Field("vehicle", &TrackLoadVehicle::vehicle)
        .Field("level", &TrackLoadVehicle::level)
        .Field("Velocity", &TrackLoadVehicle::Velocity)
        .Field("Power", &TrackLoadVehicle::Power)
        .Field("Agility", &TrackLoadVehicle::Agility)
        .Method("GetDataItemJson", &TrackLoadVehicle::GetDataItemJson)
        .Method("GetStatsJson", &TrackLoadVehicle::GetStatsJson),
};

} // namespace

JsonNode TrackLoadCharacter::GetDataItemJson() {
    // The default is stored in the field, not just returned, so later readers of `character` see
    // "Sam" as well.
    if (character.empty())
        character = DefaultKey;
    return JsonNode::NewObject({{"key", character}});
}

JsonNode TrackLoadVehicle::GetDataItemJson() {
    if (vehicle.empty())
        vehicle = DefaultKey;
    // With the initial field values this gives the key "Trial" and stats of 5, 5 and 5. `level` is
    // not passed on.
    return JsonNode::NewObject({{"key", vehicle}, {"stats", GetStatsJson()}});
}

JsonNode TrackLoadVehicle::GetStatsJson() const {
    // Reads the stats alone, so it can be called without settling the vehicle's key.
    return JsonNode::NewObject({{"Velocity", Velocity}, {"Power", Power}, {"Agility", Agility}});
}

} // namespace Karvo::Track
