#pragma once

#include "engine/core/value_traits.h"
#include "engine/json/json.h"

namespace Zendra {

/// A JSON node travels by reference, and an absent one as none. JSON scalars convert to and from plain ones.
template <>
struct ValueTraits<JsonNode> {
    static constexpr bool implicit = true;

    static const Type& GetType() { return TypeOf<JsonData>(); }
    static Value Wrap(const JsonNode& node) { return node.Data(); }
    static bool Holds(const Value& value) { return value.Is<Ref<JsonData>>(); }
    static JsonNode Unwrap(const Value& value) { return JsonNode(value.As<Ref<JsonData>>()); }
};

} // namespace Zendra
