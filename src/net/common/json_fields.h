#pragma once

#include "foundation/prelude.h"

/// Reading the members of what a server sent, which need not even be an object.
namespace Karvo::Net {

/// `record[key]`, but a JSON null where `record` can have no members.
inline JsonNode FieldOf(const JsonNode& record, std::string_view key) {
    return record.IsObject() ? record[key] : JsonNode::Null();
}

/// Empty when the member is missing.
inline std::string TextOf(const JsonNode& record, std::string_view key) {
    return FieldOf(record, key).AsText();
}

/// None when the member is missing or null.
inline std::optional<std::string> OptionalTextOf(const JsonNode& record, std::string_view key) {
    const JsonNode value = FieldOf(record, key);
    return value.IsNull() ? std::nullopt : std::optional(value.AsText());
}

inline void RequireNode(const JsonNode& node) {
    if (node.IsNull())
        throw ArgumentError("The argument \"node\" must not be null.");
}

} // namespace Karvo::Net
