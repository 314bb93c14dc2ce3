#pragma once

#include "foundation/json/json_node_extension.h"

namespace Karvo::Data {

/// How a vehicle drives.
class VehicleStats final : public Object, public Ostwick::Json::IJsonDecoding {
public:
    float Velocity = 0;
    float Power = 0;
    float Tilt = 0;
    float Agility = 0;
    std::optional<std::string> Next;

    /// A missing number reads as 0, except that a missing "Agility" leaves that as it is.
    void Decode(const JsonNode& node) override;
    std::string ToString() const override;
};

} // namespace Karvo::Data
