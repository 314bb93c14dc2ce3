#pragma once

#include "engine/core/ref.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Zendra {

class JsonData;
class JsonReader;
class JsonTable;
struct JsonMember;

enum class JsonKind { Absent, Placeholder, Null, Bool, Number, String, Array, Object };

/// A handle to a node of a shared, mutable JSON tree. Like a pointer, a copy leads to the same node and a const handle
/// can change it. An absent handle may be tested, compared and stored; any other use is a NullReferenceError.
///
/// A missing key reads as a placeholder, which equals null. Reading it as a number or a boolean stores 0 or false under
/// that key; using it as an array or an object turns it into an empty one and stores that. A placeholder that was read
/// from an array stores nothing there.
class JsonNode {
public:
    /// Parsing deeper text is a FormatError; writing, cloning or comparing a deeper tree is a StackOverflowError.
    static constexpr int MaxDepth = 512;

    /// Absent.
    JsonNode() = default;
    JsonNode(std::nullptr_t) {}
    template <std::same_as<bool> Bool>
    JsonNode(Bool value) : JsonNode(FromBool(value)) {}
    template <std::integral Integer>
        requires(sizeof(Integer) > 1)
    JsonNode(Integer value)
        : JsonNode(std::in_range<int64_t>(value) ? FromInteger(static_cast<int64_t>(value))
                                                 : JsonNode(static_cast<double>(value))) {}
    /// A float is widened exactly. What is not finite is written as null.
    template <std::floating_point Real>
    JsonNode(Real value) : JsonNode(FromReal(value)) {}
    JsonNode(std::string text);
    JsonNode(std::string_view text);
    /// Absent when there is no text.
    JsonNode(const char* text);
    JsonNode(const std::optional<std::string>& text);
    explicit JsonNode(Ref<JsonData> data) : _data(std::move(data)) {}

    JsonNode(const JsonNode&) = default;
    JsonNode(JsonNode&&) = default;
    // Only variables: `node["key"] = 1` would change nothing but a temporary handle.
    JsonNode& operator=(const JsonNode&) & = default;
    JsonNode& operator=(JsonNode&&) & = default;
    ~JsonNode() = default;

    static JsonNode Null();
    static JsonNode NewObject(std::initializer_list<JsonMember> members = {});
    /// A key that comes again keeps its first place and takes the last value.
    static JsonNode NewObject(std::vector<JsonMember> members);
    static JsonNode NewArray(std::initializer_list<JsonNode> elements = {});
    static JsonNode NewArray(std::vector<JsonNode> elements);
    /// Empty text gives an absent node; malformed text is a FormatError that starts "line L, column C: ".
    static JsonNode Parse(std::string_view text);

    const Ref<JsonData>& Data() const { return _data; }

    JsonKind Kind() const;
    bool IsAbsent() const { return !_data.IsAssigned(); }
    /// Absent, a placeholder or a JSON null.
    bool IsNull() const { return Kind() <= JsonKind::Null; }
    bool IsPlaceholder() const { return Kind() == JsonKind::Placeholder; }
    bool IsBool() const { return Kind() == JsonKind::Bool; }
    bool IsNumber() const { return Kind() == JsonKind::Number; }
    /// A number held as an exact 64-bit integer: made from one, or parsed without fraction and exponent.
    bool IsInteger() const;
    bool IsString() const { return Kind() == JsonKind::String; }
    bool IsArray() const { return Kind() == JsonKind::Array; }
    bool IsObject() const { return Kind() == JsonKind::Object; }

    /// A placeholder when the key is missing or this is an array; absent when this is a scalar or a JSON null.
    JsonNode operator[](std::string_view key) const;
    /// As by key. An object gives its values by position.
    JsonNode operator[](int64_t index) const;
    /// Absent unless this is an object that holds the key.
    JsonNode Find(std::string_view key) const;
    bool Has(std::string_view key) const;
    /// Of elements or members; 0 for anything else.
    int Count() const;
    /// A snapshot, in insertion order. The elements of an array have empty keys.
    std::vector<JsonMember> Members() const;
    /// A snapshot of an array's elements or an object's values.
    std::vector<JsonNode> Elements() const;

    // These share `value`, not copy it; absent and a placeholder are stored as a JSON null. They return false, with no
    // effect, on a node of the wrong kind. A node that would contain itself is an InvalidOperationError.

    /// An existing key keeps its position.
    bool Set(std::string_view key, JsonNode value) const;
    /// An index outside the array is a RangeError.
    bool Set(int64_t index, JsonNode value) const;
    bool Add(JsonNode value) const;
    bool Insert(int64_t index, JsonNode value) const;

    /// Returns whether there was something to remove.
    bool Remove(std::string_view key) const;
    bool Remove(int64_t index) const;
    void Clear() const;

    /// A string gives the number that it spells, a boolean 0 or 1, anything else 0. Integers truncate and saturate.
    int32_t AsInt() const;
    int64_t AsInt64() const;
    float AsFloat() const;
    double AsDouble() const;
    /// True for a number other than 0, and for a string that is neither empty nor "false" in any case.
    bool AsBool() const;
    /// A string's text, the JSON text of a number or a boolean; empty for anything else.
    std::string AsText() const;
    /// This node, or absent when it is of another kind.
    JsonNode AsArray() const;
    JsonNode AsObject() const;

    /// A copy that shares no array or object with this one.
    JsonNode Clone() const;
    /// Equal content; the order of keys does not count.
    bool DeepEquals(const JsonNode& other) const;
    /// The very same node, or both absent.
    bool IsSame(const JsonNode& other) const { return _data == other._data; }
    /// Scalars by value, arrays and objects by identity; all that `IsNull` are equal.
    friend bool operator==(const JsonNode& a, const JsonNode& b) { return a.Equals(b); }
    friend bool operator==(const JsonNode& a, std::nullptr_t) { return a.IsNull(); }

    /// Compact, or on lines with `indent` spaces a level. Bytes that are not UTF-8 are written as U+FFFD.
    std::string ToString(int indent = 0) const;

private:
    friend class JsonData;
    friend class JsonReader;

    template <class Content>
    static JsonNode Make(Content content);
    static JsonNode FromBool(bool value);
    static JsonNode FromInteger(int64_t value);
    static JsonNode FromReal(double value);

    template <class Content>
    Content* GetIf() const;
    JsonTable* Table() const;
    bool Equals(const JsonNode& other) const;
    bool Contains(const JsonNode& container) const;
    JsonNode Admit(JsonNode value) const;
    JsonNode Settle(JsonKind kind) const;
    JsonNode Clone(int depth) const;
    bool DeepEquals(const JsonNode& other, int depth) const;
    void Write(std::string& out, int indent, int depth) const;

    Ref<JsonData> _data;
};

struct JsonMember {
    std::string key;
    JsonNode value;
};

/// The elements of a JSON array: up to three held in place, more in a buffer of their own. Most arrays are short,
/// and a nested one holds a single element.
class JsonArray {
public:
    JsonArray() = default;
    /// Takes the elements, leaving them moved from.
    explicit JsonArray(std::span<JsonNode> elements);
    JsonArray(JsonArray&& other) noexcept;
    JsonArray& operator=(JsonArray&& other) noexcept;
    ~JsonArray();

    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    JsonNode* begin() { return Items(); }
    JsonNode* end() { return Items() + _size; }
    const JsonNode* begin() const { return Items(); }
    const JsonNode* end() const { return Items() + _size; }
    JsonNode* data() { return Items(); }
    const JsonNode* data() const { return Items(); }
    JsonNode& operator[](size_t index) { return Items()[index]; }
    const JsonNode& operator[](size_t index) const { return Items()[index]; }

    /// `index` is at most `size()`.
    void Insert(size_t index, JsonNode value);
    /// `index` is below `size()`.
    void Erase(size_t index);
    void Clear();

private:
    static constexpr uint32_t LocalCapacity = 3;

    /// A buffer of its own is always larger than the place within.
    bool IsLocal() const { return _capacity == LocalCapacity; }
    JsonNode* Items() { return IsLocal() ? std::launder(reinterpret_cast<JsonNode*>(_local)) : _heap; }
    const JsonNode* Items() const {
        return IsLocal() ? std::launder(reinterpret_cast<const JsonNode*>(_local)) : _heap;
    }
    /// Moves the elements of `other` into this empty array, leaving `other` empty.
    void TakeOver(JsonArray& other) noexcept;
    /// Leaves this empty and in place, the elements destroyed and any buffer freed.
    void Release();

    uint32_t _size = 0;
    uint32_t _capacity = LocalCapacity;
    union {
        JsonNode* _heap;
        alignas(JsonNode) std::byte _local[LocalCapacity * sizeof(JsonNode)];
    };
};

/// The members of a JSON object in insertion order: a plain list while small, with a hash index once large. It is
/// held within its node, so that a small object costs its node and its list.
class JsonTable {
public:
    JsonTable();
    /// As `Adopt`.
    explicit JsonTable(std::vector<JsonMember> members);
    JsonTable(JsonTable&& other) noexcept;
    JsonTable& operator=(JsonTable&& other) noexcept;
    ~JsonTable();

    size_t Count() const;
    /// Valid until the next change.
    std::span<const JsonMember> Members();
    /// Every member, holes too.
    std::span<JsonMember> Storage() { return _members; }
    /// Absent when missing.
    JsonNode Find(std::string_view key) const;
    /// `value` is not absent.
    void Set(std::string_view key, JsonNode value);
    /// Takes the members of an empty table at once, none of them absent. A key that comes again keeps its first place
    /// and takes the last value.
    void Adopt(std::vector<JsonMember> members);
    bool Remove(std::string_view key);

private:
    struct HashIndex;

    uint32_t PositionOf(std::string_view key) const;
    void Index(uint32_t position);
    /// As `Index`, unless another member holds the key; returns whether it did index.
    bool IndexUnique(uint32_t position);
    void Rebuild();

    std::vector<JsonMember> _members;
    /// Only while large: where each key is, and the holes that removal leaves there.
    std::unique_ptr<HashIndex> _index;
};

/// The counted node behind a `JsonNode`, for where an `Object` is needed.
class JsonData final : public Object {
public:
    /// Where a placeholder was read.
    struct Vacancy;
    using Content = std::variant<std::monostate, bool, int64_t, double, std::string, JsonArray, JsonTable,
                                 std::unique_ptr<Vacancy>>;

    explicit JsonData(Content&& content);
    /// An array made in place, which takes the elements and leaves them moved from.
    JsonData(std::in_place_type_t<JsonArray> type, std::span<JsonNode> elements);
    /// An object made in place, as by `JsonTable::Adopt`.
    JsonData(std::in_place_type_t<JsonTable> type, std::vector<JsonMember> members);
    ~JsonData() override;

    /// The compact JSON text.
    std::string ToString() const override;
    /// As `==` of the handles.
    bool Equals(const Object& other) const override;

private:
    friend class JsonNode;
    friend class JsonReader;

    JsonNode Handle() const;

    Content _content;
    /// Whether it was ever stored in a container. Until then no other node can lead to it.
    bool _nested = false;
};

} // namespace Zendra
