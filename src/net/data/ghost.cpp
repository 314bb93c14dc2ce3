/*
 * One list of keys and member pointers drives the registration, the decoding and the encoding, so
 * a field added to that list takes part in all three. Decoding then makes a second pass over the
 * "user" object for the selections.
 */
#include "net/data/ghost.h"

#include "net/common/json_fields.h"

namespace Karvo::Data {
namespace {

using namespace Net;

/// Calls `visit` with the key and the pointer of each field, in order.
template <class Visit>
void ForEachField(Visit visit) {
    visit("user", &Ghost::user);
    visit("name", &Ghost::name);
    visit("icon", &Ghost::icon);
    visit("vehicle", &Ghost::vehicle);
    visit("character", &Ghost::character);
    visit("country", &Ghost::country);
    visit("rate", &Ghost::rate);
    visit("level", &Ghost::level);
    visit("levelVersion", &Ghost::levelVersion);
    visit("recordElapsedTime", &Ghost::recordElapsedTime);
    visit("createdAt", &Ghost::createdAt);
    visit("expiredAt", &Ghost::expiredAt);
    visit("record", &Ghost::record);
    visit("recordVersion", &Ghost::recordVersion);
    visit("owner", &Ghost::owner);
}

void Read(const JsonNode& node, std::string_view key, std::optional<std::string>& field) {
    field = OptionalTextOf(node, key);
}

void Read(const JsonNode& node, std::string_view key, int32_t& field) {
    field = FieldOf(node, key).AsInt();
}

// The type of the field picks the overload. This one serves both float and double: `rate` is
// narrowed to float, while `createdAt` keeps the full double.
template <std::floating_point Real>
void Read(const JsonNode& node, std::string_view key, Real& field) {
    field = static_cast<Real>(FieldOf(node, key).AsDouble());
}

const auto registered = [] {
    Class<Ghost> ghost("Karvo.Data.Ghost");
    // The parameter is `auto` because the member pointers differ in type from field to field.
    ForEachField([&](std::string_view key, auto field) { ghost.Field(key, field); });
    return ghost.Method("Decode", &Ghost::Decode).Method("Encode", &Ghost::Encode);
}();

} // namespace

void Ghost::Decode(const JsonNode& node) {
    RequireNode(node);
    ForEachField([&](std::string_view key, auto field) { Read(node, key, this->*field); });

    // Must follow the general pass, as it overwrites what that has read. With "vehicle" as "a" and
    // a user whose "selectedVehicle" is "b", `vehicle` ends as "b"; without that selection it
    // stays "a".
    const JsonNode player = FieldOf(node, "user");
    if (auto selected = OptionalTextOf(player, "selectedVehicle"))
        vehicle = std::move(selected);
    if (auto selected = OptionalTextOf(player, "selectedCharacter"))
        character = std::move(selected);
}

void Ghost::Encode(const JsonNode& node) const {
    RequireNode(node);
    ForEachField([&](std::string_view key, auto field) { node.Set(key, this->*field); });
}

} // namespace Karvo::Data
