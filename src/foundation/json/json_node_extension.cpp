/*
 * Dot-joined keys are followed into a JSON tree, records are turned into JSON text, and text held
 * by a field is parsed into a tree on demand. The path lookup splits at dots alone and gives
 * brackets no meaning.
 */
#include "foundation/json/json_node_extension.h"

namespace Ostwick::Json {
namespace {

const Registration registeredHelpers[] = {
    Class<IJsonDecoding>("Ostwick.Json.IJsonDecoding").Method("Decode", &IJsonDecoding::Decode),
    Class<IJsonEncoding>("Ostwick.Json.IJsonEncoding").Method("Encode", &IJsonEncoding::Encode),
    StaticClass("Ostwick.Json.JsonNodeExtension")
        .Method("GetByKeyPath", &JsonNodeExtension::GetByKeyPath)
        .Method(
            "ToJson", +[](const Ref<IJsonEncoding>& record) { return JsonNodeExtension::ToJson(*record); }),
};

} // namespace

const Registration JSONNodeField::registered = Class<JSONNodeField>("Ostwick.Json.JSONNodeField")
                                                   .Field("_data", &JSONNodeField::_data)
                                                   .State("_value", &JSONNodeField::_value)
                                                   .Property("Value", &JSONNodeField::GetValue)
                                                   .Property("FactValue", &JSONNodeField::FactValue)
                                                   .Method("SetValue", &JSONNodeField::SetValue);

JsonNode JSONNodeField::GetValue() const {
    // Null stands for "not parsed yet", so text that itself parses to null is parsed again on each
    // call. The method is const but writes the mutable `_value`.
    if (_value.IsNull())
        _value = FactValue();
    return _value;
}

JsonNode JsonNodeExtension::GetByKeyPath(const JsonNode& value, std::string_view keyPath) {
    JsonNode current = value;
    while (!keyPath.empty()) {
        // Tested only while keys remain: a null on the way gives absent, but a null at the end of
        // the path is returned as it is.
        if (current.IsNull())
            return {};
        // Without a dot the whole rest is the key. For "b" this gives 1, and the second `min` then
        // removes 1 character, not 2. A dot at the very end adds no step, so "a." reads the same
        // as "a".
        const size_t dot = std::min(keyPath.find('.'), keyPath.size());
        current = current[keyPath.substr(0, dot)];
        keyPath.remove_prefix(std::min(dot + 1, keyPath.size()));
    }
    return current;
}

std::string JsonNodeExtension::ToJson(const IJsonEncoding& record) {
    const JsonNode node = JsonNode::NewObject();
    record.Encode(node);
    return node.ToString();
}

} // namespace Ostwick::Json
