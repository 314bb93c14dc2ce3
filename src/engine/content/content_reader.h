#pragma once

#include "engine/json/json_value.h"
#include "engine/scene/game_object.h"

namespace Zendra {

/// Malformed content. The message begins with the file and the place in it.
class ContentError : public Error {
public:
    using Error::Error;
};

/// Reads the values, objects and assets of one content file, and keeps track of where in the file it is.
class ContentReader {
public:
    explicit ContentReader(std::string file) : _file(std::move(file)) {}

    /// Runs `read` one step further in; whatever fails there becomes a ContentError that names the place.
    void At(std::string_view key, const std::function<void()>& read);
    void At(int index, const std::function<void()>& read);
    [[noreturn]] void Fail(std::string_view problem) const;

    /// Calls `read` at each member of an object, or each element of an array. An absent node has none.
    void ForEachMember(const JsonNode& object, const std::function<void(const std::string&, const JsonNode&)>& read);
    void ForEachElement(const JsonNode& array, const std::function<void(const JsonNode&)>& read);
    /// Fails unless `object` is an object with no other keys than these.
    void RequireKeys(const JsonNode& object, std::initializer_list<std::string_view> allowed);

    /// A record's members that are left out keep what they have in `current`.
    Value Read(const JsonNode& json, const Type& type, const Value& current = {});
    /// The member `key` of an object, or `fallback` when it is left out.
    template <class T>
    T Read(const JsonNode& object, std::string_view key, T fallback) {
        if (object.Has(key))
            At(key, [&] { fallback = Read(object[key], TypeOf<T>()).template As<T>(); });
        return fallback;
    }
    /// The registered type under the key "type", which must be a `base` that can be created.
    const Type& ReadType(const JsonNode& object, const Type& base);
    /// Sets the stored members of `target` from the keys of `fields`, "type" aside.
    void ReadMembers(const Value& target, const JsonNode& fields);

    /// Dormant objects. On a failure none is left behind.
    std::vector<Ref<GameObject>> ReadScene(const JsonNode& objects);
    Ref<GameObject> ReadTemplate(const JsonNode& object);

    /// How many references to objects of this file have been read.
    int ObjectReferenceCount() const { return _objectReferences; }

private:
    friend class ObjectReader;

    void Enter(std::string_view step, const std::function<void()>& read);
    void Expect(bool holds, std::string_view expected, const JsonNode& found) const;
    std::optional<Value> ReadReference(const JsonNode& json, const Type& type);
    Ref<GameObject> FindObject(std::string_view path) const;
    Value ReadUntyped(const JsonNode& json);
    int64_t ReadWhole(const JsonNode& json) const;
    float ReadFloat(const JsonNode& json) const;
    std::vector<float> ReadFloats(const JsonNode& json, int minCount, int maxCount);
    Value ReadVector(const JsonNode& json, const Type& type);
    Value ReadEnum(const JsonNode& json, const Type& type);
    Value ReadList(const JsonNode& json, const Type& elementType);
    Value ReadRecord(const JsonNode& json, const Type& type, const Value& current);
    Value ReadInstance(const JsonNode& json, const Type& type);
    void ReadMember(const Value& target, const Member& member, const JsonNode& json);

    std::string _file;
    std::string _place;
    std::vector<Ref<GameObject>> _roots;
    bool _isTemplate = false;
    int _objectReferences = 0;
};

/// For a class whose content is more than its stored members.
class IContentReadable {
public:
    virtual ~IContentReadable() = default;
    virtual void Read(ContentReader& reader, const JsonNode& json) = 0;
};

} // namespace Zendra
