#pragma once

#include "foundation/json/json_node_extension.h"

namespace Quarnel::Server {

/// A value that the server sent; never a null.
class Result final : public Object {
public:
    /// An ArgumentError for any kind of null.
    explicit Result(JsonNode node);

    const JsonNode& Node() const { return _node; }
    /// False only for the JSON false.
    bool AsBool() const { return !_node.IsBool() || _node.AsBool(); }

    template <class T>
    auto Decode() const {
        return Ostwick::Json::JsonNodeExtension::Decode<T>(_node);
    }
    /// The default when the key is absent.
    template <class T>
    auto Decode(std::string_view key) const {
        const JsonNode value = _node[key];
        return value.IsNull() ? decltype(Decode<T>())() : Ostwick::Json::JsonNodeExtension::Decode<T>(value);
    }
    template <class T>
    auto DecodeArray() const {
        return Ostwick::Json::JsonNodeExtension::DecodeArray<T>(_node);
    }

private:
    JsonNode _node;
};

} // namespace Quarnel::Server
