#pragma once

#include "foundation/prelude.h"

// JSON text never depends on the process locale, so no start-up step has to fix a number format.
namespace Ostwick::Json {

/// A record that fills itself from a JSON object, which may lack any key.
class IJsonDecoding {
public:
    virtual ~IJsonDecoding() = default;
    /// `node` is absent when the value was no object.
    virtual void Decode(const JsonNode& node) = 0;
};

/// A record that writes itself into an empty JSON object.
class IJsonEncoding {
public:
    virtual ~IJsonEncoding() = default;
    virtual void Encode(const JsonNode& node) const = 0;
};

/// JSON text set in content, handed out as a tree.
class JSONNodeField {
public:
    /// Parsed on first use and kept, also across `SetValue`.
    JsonNode GetValue() const;
    /// Parsed anew; empty text gives an empty object.
    JsonNode FactValue() const { return JsonNode::Parse(_data.empty() ? "{}" : _data); }
    void SetValue(const JsonNode& value) { _data = value.ToString(); }

private:
    static const Registration registered;

    std::string _data;
    mutable JsonNode _value;
};

namespace JsonNodeExtension {

/// Follows object keys joined by "."; absent when a step on the way is missing.
JsonNode GetByKeyPath(const JsonNode& value, std::string_view keyPath);

/// A record that is an `Object` comes as a `Ref`, any other by value.
template <std::derived_from<IJsonDecoding> T>
auto Decode(const JsonNode& value) {
    if constexpr (std::is_base_of_v<Object, T>) {
        Ref<T> record = New<T>();
        record->Decode(value.AsObject());
        return record;
    } else {
        T record;
        record.Decode(value.AsObject());
        return record;
    }
}

/// Empty for anything but an array.
template <std::derived_from<IJsonDecoding> T>
auto DecodeArray(const JsonNode& value) {
    std::vector<decltype(Decode<T>(value))> records;
    if (value.IsArray()) {
        for (const JsonNode& element : value.Elements())
            records.push_back(Decode<T>(element));
    }
    return records;
}

template <std::derived_from<IJsonDecoding> T>
auto DecodeFromJson(std::string_view json) {
    return Decode<T>(JsonNode::Parse(json));
}

std::string ToJson(const IJsonEncoding& record);

} // namespace JsonNodeExtension
} // namespace Ostwick::Json
