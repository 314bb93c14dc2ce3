/*
 * Connects JSON nodes to the reflection system: one conversion serves both directions, and Parse
 * is registered as a method by name. Both objects are built during static initialization, in the
 * order they stand here.
 */
#include "engine/json/json_value.h"

#include "engine/core/reflection.h"

namespace Zendra {
namespace {

std::optional<Value> FromJson(const JsonNode& node, const Type& to) {
    // Lists are settled before the switch: a node that is no array gives nothing, otherwise its
    // elements are wrapped and converted on to the wanted list type.
    if (to == TypeOf<List>() || to.Kind() == TypeKind::List)
        return node.IsArray() ? std::optional(Value(node.Elements()).ConvertTo(to)) : std::nullopt;
    switch (to.Kind()) {
    case TypeKind::Bool: return node.AsBool();
    case TypeKind::Int32: return node.AsInt();
    case TypeKind::Int64: return node.AsInt64();
    case TypeKind::Float: return node.AsFloat();
    case TypeKind::Double: return node.AsDouble();
    // Containers become their JSON text, while scalars go through AsText.
    case TypeKind::Text: return node.IsObject() || node.IsArray() ? node.ToString() : node.AsText();
    default: return std::nullopt;
    }
}

std::optional<Value> ToJson(const Value& value) {
    switch (value.GetType()->Kind()) {
    case TypeKind::Bool: return JsonNode(value.As<bool>());
    case TypeKind::Int32:
    case TypeKind::Int64: return JsonNode(value.As<int64_t>());
    case TypeKind::Float:
    case TypeKind::Double: return JsonNode(value.As<double>());
    case TypeKind::Text: return JsonNode(value.As<std::string>());
    default: return std::nullopt;
    }
}

const Conversion conversion([](const Value& from, const Type& to) -> std::optional<Value> {
    // A node as source is decided by FromJson alone, so it never reaches ToJson, even when the
    // target is JsonData.
    if (from.Is<JsonNode>())
        return FromJson(from.As<JsonNode>(), to);
    return to == TypeOf<JsonData>() ? ToJson(from) : std::nullopt;
});

const auto registered = Class<JsonData>("Zendra.JsonNode").Method("Parse", &JsonNode::Parse);

} // namespace
} // namespace Zendra
