#pragma once

#include "foundation/json/json_node_extension.h"

namespace Karvo::Data {

/// One player's run as the server keeps it.
class Ghost final : public Object, public Ostwick::Json::IJsonDecoding, public Ostwick::Json::IJsonEncoding {
public:
    /// Empty when the server sent the user as an object.
    std::optional<std::string> user;
    std::optional<std::string> name;
    std::optional<std::string> icon;
    std::optional<std::string> vehicle;
    std::optional<std::string> character;
    std::optional<std::string> country;
    float rate = 0;
    std::optional<std::string> level;
    int32_t levelVersion = 0;
    float recordElapsedTime = 0;
    double createdAt = 0;
    double expiredAt = 0;
    /// The Base64 ghost record.
    std::optional<std::string> record;
    int32_t recordVersion = 0;
    std::optional<std::string> owner;

    /// The selections inside a "user" object win over the top-level vehicle and character.
    void Decode(const JsonNode& node) override;
    /// A text that is none is written as null.
    void Encode(const JsonNode& node) const override;
};

} // namespace Karvo::Data
