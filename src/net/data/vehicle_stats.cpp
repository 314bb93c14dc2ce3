/*
 * Reads a vehicle's numbers from JSON by the same keys that the fields are registered under, and
 * prints them as one line of text.
 */
#include "net/data/vehicle_stats.h"

#include "net/common/json_fields.h"

namespace Karvo::Data {
namespace {

const auto registered = Class<VehicleStats>("Karvo.Data.VehicleStats")
                            .Field("Velocity", &VehicleStats::Velocity)
                            .Field("Power", &VehicleStats::Power)
                            .Field("Tilt", &VehicleStats::Tilt)
                            .Field("Agility", &VehicleStats::Agility)
                            .Field("Next", &VehicleStats::Next)
                            .Method("Decode", &VehicleStats::Decode);

} // namespace

void VehicleStats::Decode(const JsonNode& node) {
    Velocity = node["Velocity"].AsFloat();
    Power = node["Power"].AsFloat();
    Tilt = node["Tilt"].AsFloat();
    // Decoding into an object that is already filled keeps the old value here, while the other
    // fields are overwritten. With `Agility` at 3, decoding an object that holds only "Power": 2
    // gives `Power` 2, `Velocity` 0 and `Agility` still 3.
    if (const JsonNode agility = node["Agility"]; !agility.IsNull())
        Agility = agility.AsFloat();
    Next = Net::OptionalTextOf(node, "Next");
}

std::string VehicleStats::ToString() const {
    return Format("{0}:{1}; {2}:{3}; {4}:{5}; {6}:{7}; {8}:{9};", "Velocity", Velocity, "Power", Power, "Tilt", Tilt,
                  "Agility", Agility, "Next", Next);
}

} // namespace Karvo::Data
