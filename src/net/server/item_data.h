#pragma once

#include "foundation/prelude.h"

#include <map>

namespace Quarnel::Server {

class CommandItemData;

/// What the two field mappings share. An empty key stands for the field's own name.
class ItemDataFieldAttribute : public Object {
public:
    explicit ItemDataFieldAttribute(std::string recordKey = {}) : key(std::move(recordKey)) {}

    std::string key;
};

/// The field takes the record's value.
class ItemDataValueAttribute final : public ItemDataFieldAttribute {
public:
    using ItemDataFieldAttribute::ItemDataFieldAttribute;
};

/// The field takes the profile item that the record's text names.
class ItemDataReferenceAttribute final : public ItemDataFieldAttribute {
public:
    using ItemDataFieldAttribute::ItemDataFieldAttribute;
};

/// The record types that an item class stands for.
class ItemDataTypeAttribute final : public Object {
public:
    explicit ItemDataTypeAttribute(std::string name) : typeName(std::move(name)) {}
    explicit ItemDataTypeAttribute(std::vector<std::string> names) : typeNames(std::move(names)) {}

    std::string typeName;
    std::vector<std::string> typeNames;
};

/// An item of the server profile. Its mapped fields are refreshed in place when a reply changes its record.
class ItemData : public Object {
public:
    std::string type;
    std::string key;
    /// Raised after a profile merge has refreshed it.
    Callback<Ref<ItemData>> Changed;

    ItemData() = default;
    /// These two only keep the record; they fill no field.
    explicit ItemData(JsonNode record) : _jsonNode(std::move(record)) {}
    explicit ItemData(const std::string& json) : _jsonNode(JsonNode::Parse(json)) {}

    /// The record that it was last filled from.
    const JsonNode& GetJsonNode() const { return _jsonNode; }
    std::string ToString() const override { return Describe("ItemData: {0}"); }
    /// Does nothing for a null record.
    virtual void Deserialize(const JsonNode& record);
    void RunChanged() { Changed(this); }

    /// Absent when the record has no such entry.
    Ref<CommandItemData> GetCommand(std::string_view name) const;
    /// Whether the profile meets the command's conditions and can pay for it.
    bool CommandCheckPossibilityUsing(std::string_view name) const;
    Task<JsonNode> RunCommand(std::string name, JsonNode data);
    /// The last result of that command; absent before the first.
    JsonNode GetCommandCache(const std::string& name) const;

protected:
    /// `format` with the record's text.
    std::string Describe(std::string_view format) const { return Format(format, _jsonNode); }
    /// Absent when the record has no such entry.
    JsonNode FindEntry(std::string_view name) const { return _jsonNode.IsObject() ? _jsonNode.Find(name) : nullptr; }

private:
    static const Registration registered;

    JsonNode _jsonNode;
    std::map<std::string, JsonNode> _resultCommandsCache;
};

/// Registers an item class.
template <std::derived_from<ItemData> T>
class ItemClass : public Class<T> {
public:
    using Class<T>::Class;

    template <class Names>
    ItemClass& StandsFor(Names recordTypes) {
        this->Attribute(New<ItemDataTypeAttribute>(std::move(recordTypes)));
        return *this;
    }
    /// A field that takes the record's value of the same name.
    template <class F>
    ItemClass& Mapped(std::string_view name, F T::* field) {
        this->Field(name, field).Attribute(New<ItemDataValueAttribute>());
        return *this;
    }
};

} // namespace Quarnel::Server
