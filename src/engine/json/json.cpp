/*
 * Implements a shared, mutable JSON tree: handles lead to counted nodes, whose variant holds a
 * scalar, an array, a table or a vacancy. Reading a missing key makes a vacancy that remembers its
 * parent and key, and a later use settles it into the tree. What the handle's mutators store
 * passes through `Admit` first, which turns absent values into nulls and refuses cycles. Cloning,
 * comparing and writing recurse with a depth limit, while the cycle check and the destruction of
 * nested containers use explicit stacks, since mutation can nest deeper than that limit.
 */
#include "engine/json/json.h"

#include "engine/core/math.h"
#include "engine/core/text.h"
#include "engine/json/json_text.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <stdexcept>
#include <unordered_set>

namespace Zendra {

struct JsonData::Vacancy {
    /// An object or another placeholder; absent when there is nowhere to store.
    JsonNode parent;
    // The key to fill in `parent`, which is itself unfilled when lookups were chained.
    std::string key;
    // How many unfilled placeholders lie above this one; it bounds the recursion in `Settle`.
    int depth = 0;
};

namespace {

using Array = JsonArray;
using VacancyPtr = std::unique_ptr<JsonData::Vacancy>;

// Walks the variant's alternatives at compile time, so the indices below follow `Content` when it
// is reordered.
template <class Alternative, class Variant, size_t Index = 0>
constexpr size_t IndexOf() {
    if constexpr (std::is_same_v<std::variant_alternative_t<Index, Variant>, Alternative>)
        return Index;
    else
        return IndexOf<Alternative, Variant, Index + 1>();
}

constexpr size_t ArrayIndex = IndexOf<Array, JsonData::Content>();
constexpr size_t TableIndex = IndexOf<JsonTable, JsonData::Content>();

// Depth counts from 0 at the root, so 512 nested containers pass and the 513th throws.
void CheckDepth(int depth) {
    if (depth >= JsonNode::MaxDepth)
        throw StackOverflowError("The JSON is nested too deeply.");
}

bool IsContainer(JsonKind kind) {
    return kind == JsonKind::Array || kind == JsonKind::Object;
}

} // namespace

JsonArray::JsonArray(std::span<JsonNode> elements) {
    if (elements.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("The JSON array is too long.");
    // Up to three elements stay in place. Four get a buffer of exactly four, and the next
    // insertion doubles it.
    _size = static_cast<uint32_t>(elements.size());
    if (_size > LocalCapacity) {
        _capacity = _size;
        _heap = std::allocator<JsonNode>().allocate(_capacity);
    }
    std::uninitialized_move(elements.begin(), elements.end(), Items());
}

JsonArray::JsonArray(JsonArray&& other) noexcept {
    TakeOver(other);
}

JsonArray& JsonArray::operator=(JsonArray&& other) noexcept {
    if (this != &other) {
        Release();
        TakeOver(other);
    }
    return *this;
}

JsonArray::~JsonArray() {
    Release();
}

// `value` is a handle of its own, so it stays valid while the elements move, even if it was copied
// from this array.
void JsonArray::Insert(size_t index, JsonNode value) {
    if (_size == _capacity) {
        if (_capacity > std::numeric_limits<uint32_t>::max() / 2)
            throw std::length_error("The JSON array is too long.");
        const uint32_t capacity = _capacity * 2;
        JsonNode* grown = std::allocator<JsonNode>().allocate(capacity);
        std::uninitialized_move(begin(), end(), grown);
        // `Release` resets the size and the capacity, so the size is saved before it.
        const uint32_t size = _size;
        Release();
        // `_heap` shares its storage with the elements in place, so it may be written only once
        // `Release` has destroyed them.
        _heap = grown;
        _size = size;
        _capacity = capacity;
    }
    JsonNode* items = Items();
    if (index == _size) {
        std::construct_at(items + _size, std::move(value));
    } else {
        // The slot past the end is raw memory and must be constructed, while the others are
        // assigned. Inserting at 1 in [a, b, c] constructs c in slot 3, moves b to slot 2 and
        // assigns slot 1.
        std::construct_at(items + _size, std::move(items[_size - 1]));
        std::move_backward(items + index, items + _size - 1, items + _size);
        items[index] = std::move(value);
    }
    ++_size;
}

void JsonArray::Erase(size_t index) {
    JsonNode* items = Items();
    // Closes the gap by assignment, which leaves a moved-from element in the last slot to destroy.
    // The capacity does not shrink.
    std::move(items + index + 1, items + _size, items + index);
    --_size;
    std::destroy_at(items + _size);
}

void JsonArray::Clear() {
    Release();
}

void JsonArray::TakeOver(JsonArray& other) noexcept {
    if (other.IsLocal()) {
        // Elements in place cannot change owner by pointer, so they are moved one by one, and
        // `Release` then destroys what is left of them.
        std::uninitialized_move(other.begin(), other.end(), Items());
        _size = other._size;
        other.Release();
    } else {
        _heap = other._heap;
        _size = other._size;
        _capacity = other._capacity;
        other._size = 0;
        // Marks `other` as in place again, so that its destructor does not free the buffer that
        // now belongs here.
        other._capacity = LocalCapacity;
    }
}

void JsonArray::Release() {
    std::destroy(begin(), end());
    if (!IsLocal())
        std::allocator<JsonNode>().deallocate(_heap, _capacity);
    _size = 0;
    // Comes last, because `IsLocal` judges by the capacity whether there is a buffer to free.
    _capacity = LocalCapacity;
}

JsonData::JsonData(Content&& content) : _content(std::move(content)) {}

JsonData::JsonData(std::in_place_type_t<JsonArray> type, std::span<JsonNode> elements) : _content(type, elements) {}

JsonData::JsonData(std::in_place_type_t<JsonTable> type, std::vector<JsonMember> members)
    : _content(type, std::move(members)) {}

// Only the outermost destructor on a thread runs the loop. Those it sets off find `pending` set,
// hand over their child containers and return, so the call stack stays flat however deep the
// arrays and objects nest.
JsonData::~JsonData() {
    auto* array = std::get_if<Array>(&_content);
    auto* table = std::get_if<JsonTable>(&_content);
    if (!array && !table)
        return;
    // Mutation can build a tree of any depth, so the outermost destructor releases the containers within one by one.
    thread_local std::vector<JsonNode>* pending = nullptr;
    std::vector<JsonNode> deferred;
    std::vector<JsonNode>& into = pending ? *pending : deferred;
    // Scalars stay behind and die with the content. Absent children are skipped, as the table's
    // storage includes the holes left by removal.
    const auto defer = [&](JsonNode& child) {
        if (!child.IsAbsent() &&
            (child._data->_content.index() == ArrayIndex || child._data->_content.index() == TableIndex))
            into.push_back(std::move(child));
    };
    if (array)
        std::ranges::for_each(*array, defer);
    else
        std::ranges::for_each(table->Storage(), [&](JsonMember& member) { defer(member.value); });
    if (pending)
        return;
    pending = &deferred;
    while (!deferred.empty()) {
        // Taken off the list before it dies at the end of the iteration, because its destructor
        // may append to the same list. If other handles share the node, this only drops one
        // reference.
        const JsonNode released = std::move(deferred.back());
        deferred.pop_back();
    }
    pending = nullptr;
}

// The cast is needed because even a const handle can change its node.
JsonNode JsonData::Handle() const {
    return JsonNode(Ref(const_cast<JsonData*>(this)));
}

std::string JsonData::ToString() const {
    return Handle().ToString();
}

bool JsonData::Equals(const Object& other) const {
    const auto* data = dynamic_cast<const JsonData*>(&other);
    return data && Handle() == data->Handle();
}

template <class Content>
JsonNode JsonNode::Make(Content content) {
    // Names the alternative outright, so that no conversion chooses between the boolean, the
    // integer and the real.
    return JsonNode(New<JsonData>(JsonData::Content(std::in_place_type<Content>, std::move(content))));
}

template <class Content>
Content* JsonNode::GetIf() const {
    return std::get_if<Content>(&_data->_content);
}

JsonTable* JsonNode::Table() const {
    return GetIf<JsonTable>();
}

JsonNode::JsonNode(std::string text) : JsonNode(Make(std::move(text))) {}

JsonNode::JsonNode(std::string_view text) : JsonNode(std::string(text)) {}

JsonNode::JsonNode(const char* text) : JsonNode(text ? JsonNode(std::string(text)) : JsonNode()) {}

JsonNode::JsonNode(const std::optional<std::string>& text) : JsonNode(text ? JsonNode(*text) : JsonNode()) {}

JsonNode JsonNode::FromBool(bool value) {
    return Make(value);
}

JsonNode JsonNode::FromInteger(int64_t value) {
    return Make(value);
}

JsonNode JsonNode::FromReal(double value) {
    return Make(value);
}

JsonNode JsonNode::Null() {
    return Make(std::monostate());
}

JsonNode JsonNode::NewObject(std::initializer_list<JsonMember> members) {
    JsonNode object = Make(JsonTable());
    for (const auto& [key, value] : members)
        object.Set(key, value);
    return object;
}

JsonNode JsonNode::NewObject(std::vector<JsonMember> members) {
    JsonNode object = Make(JsonTable());
    // `Adopt` takes members as they are and allows none to be absent, so each value is admitted
    // beforehand.
    for (JsonMember& member : members)
        member.value = object.Admit(std::move(member.value));
    object.Table()->Adopt(std::move(members));
    return object;
}

JsonNode JsonNode::NewArray(std::initializer_list<JsonNode> elements) {
    return NewArray(std::vector<JsonNode>(elements));
}

JsonNode JsonNode::NewArray(std::vector<JsonNode> elements) {
    JsonNode array(New<JsonData>(std::in_place_type<Array>, std::span(elements)));
    // The elements are already in place and are admitted there. Since the new array is not nested
    // anywhere, each containment check is a single comparison.
    for (JsonNode& element : *array.GetIf<Array>())
        element = array.Admit(std::move(element));
    return array;
}

JsonKind JsonNode::Kind() const {
    using enum JsonKind;
    // Must follow the order of the alternatives in `Content`. Integers and reals both count as
    // numbers.
    static constexpr std::array<JsonKind, std::variant_size_v<JsonData::Content>> ByAlternative = {
        Null, Bool, Number, Number, String, Array, Object, Placeholder};
    return IsAbsent() ? Absent : ByAlternative[_data->_content.index()];
}

bool JsonNode::IsInteger() const {
    return !IsAbsent() && GetIf<int64_t>();
}

JsonNode JsonNode::operator[](std::string_view key) const {
    if (const JsonTable* table = Table()) {
        JsonNode value = table->Find(key);
        // Nothing is stored yet: the placeholder only remembers this node and the key, so a mere
        // lookup leaves the object unchanged.
        if (value.IsAbsent())
            value = Make(VacancyPtr(new JsonData::Vacancy{*this, std::string(key)}));
        return value;
    }
    if (const auto* vacancy = GetIf<VacancyPtr>()) {
        // A lookup on a placeholder chains another one to it. In root["a"]["b"] the first has
        // depth 0 and the second depth 1, with the first as its parent.
        const int depth = (*vacancy)->depth + 1;
        CheckDepth(depth);
        return Make(VacancyPtr(new JsonData::Vacancy{*this, std::string(key), depth}));
    }
    // An array has no keys, so its placeholder gets no parent, and filling it changes no existing
    // tree.
    return IsArray() ? Make(std::make_unique<JsonData::Vacancy>()) : JsonNode();
}

JsonNode JsonNode::operator[](int64_t index) const {
    const int count = Count();
    if (index >= 0 && index < count)
        return IsArray() ? (*GetIf<Array>())[static_cast<size_t>(index)] : Table()->Members()[index].value;
    // An index out of range also gives a placeholder without a parent, for objects too.
    return IsContainer(Kind()) || IsPlaceholder() ? Make(std::make_unique<JsonData::Vacancy>()) : JsonNode();
}

JsonNode JsonNode::Find(std::string_view key) const {
    const JsonTable* table = Table();
    return table ? table->Find(key) : JsonNode();
}

bool JsonNode::Has(std::string_view key) const {
    return !Find(key).IsAbsent();
}

int JsonNode::Count() const {
    if (const auto* array = GetIf<Array>())
        return static_cast<int>(array->size());
    return IsObject() ? static_cast<int>(Table()->Count()) : 0;
}

std::vector<JsonMember> JsonNode::Members() const {
    if (JsonTable* table = Table()) {
        const auto members = table->Members();
        return {members.begin(), members.end()};
    }
    std::vector<JsonMember> members;
    for (JsonNode& element : Elements())
        members.push_back({"", std::move(element)});
    return members;
}

std::vector<JsonNode> JsonNode::Elements() const {
    if (const auto* array = GetIf<Array>())
        return {array->begin(), array->end()};
    std::vector<JsonNode> values;
    if (JsonTable* table = Table()) {
        values.reserve(table->Count());
        for (const JsonMember& member : table->Members())
            values.push_back(member.value);
    }
    return values;
}

// Tells whether `container` can be reached from this node, itself included.
bool JsonNode::Contains(const JsonNode& container) const {
    // A container that was never stored in another can be reached only as itself, which spares the
    // walk when a tree is built from fresh nodes.
    if (!container._data->_nested)
        return IsSame(container);
    std::vector<JsonNode> pending = {*this};
    std::unordered_set<const Object*> seen;
    while (!pending.empty()) {
        const JsonNode node = std::move(pending.back());
        pending.pop_back();
        if (node.IsSame(container))
            return true;
        for (JsonNode& child : node.Elements()) {
            // Subtrees may be shared, so each container is queued once, however many paths lead to
            // it.
            if (IsContainer(child.Kind()) && seen.insert(child._data.Identity()).second)
                pending.push_back(std::move(child));
        }
    }
    return false;
}

/// What this container stores for `value`.
JsonNode JsonNode::Admit(JsonNode value) const {
    const JsonKind kind = value.Kind();
    if (kind == JsonKind::Absent || kind == JsonKind::Placeholder)
        return Null();
    if (IsContainer(kind)) {
        // After a.Set("x", b), the call b.Set("y", a) ends here: b is nested, and the walk from a
        // reaches it. The throw comes before the container is changed.
        if (value.Contains(*this))
            throw InvalidOperationError("A JSON node cannot contain itself.");
        // Removal does not reset this, so a container taken out again still gets the full walk.
        value._data->_nested = true;
    }
    return value;
}

/// The node to use as a `kind`: this one, unless it is a placeholder, which fills its vacancy first.
JsonNode JsonNode::Settle(JsonKind kind) const {
    const auto* held = GetIf<VacancyPtr>();
    if (!held)
        return *this;
    // A copy, because turning this node into a container below destroys the vacancy it holds.
    const JsonData::Vacancy vacancy = **held;
    // Parents settle first, from the top down. On an empty root, root["a"]["n"].AsInt() stores an
    // object under "a", then 0 under "n" in it, and returns 0.
    const JsonNode parent = vacancy.parent.IsAbsent() ? NewObject() : vacancy.parent.Settle(JsonKind::Object);
    // What was stored since the placeholder was read must not be lost.
    if (JsonNode stored = parent.Find(vacancy.key); !stored.IsAbsent())
        return stored;

    // For an array or object this very node changes, so all handles to the placeholder now see the
    // container. A scalar gets a new node, and the placeholder finds it through its parent when
    // used again.
    JsonNode value = *this;
    if (kind == JsonKind::Array)
        _data->_content = Array();
    else if (kind == JsonKind::Object)
        _data->_content = JsonTable();
    else
        value = kind == JsonKind::Bool ? JsonNode(false) : JsonNode(0);
    // Must follow the change of content, since `Admit` would store a null for a node that is still
    // a placeholder.
    parent.Set(vacancy.key, value);
    return value;
}

bool JsonNode::Set(std::string_view key, JsonNode value) const {
    // `Settle` may return a value stored in the meantime. If that is not an object, the second
    // call returns false.
    if (IsPlaceholder())
        return Settle(JsonKind::Object).Set(key, std::move(value));
    JsonTable* table = Table();
    if (table)
        table->Set(key, Admit(std::move(value)));
    return table;
}

// Does not fill a placeholder, unlike `Insert` and `Set` by key: it returns false and stores
// nothing.
bool JsonNode::Set(int64_t index, JsonNode value) const {
    auto* array = GetIf<Array>();
    if (array)
        At(*array, index) = Admit(std::move(value));
    return array;
}

bool JsonNode::Add(JsonNode value) const {
    const JsonNode node = Settle(JsonKind::Array);
    // For a scalar the count is 0, and `Insert` then rejects it, as it does an object.
    return node.Insert(node.Count(), std::move(value));
}

bool JsonNode::Insert(int64_t index, JsonNode value) const {
    if (IsPlaceholder())
        return Settle(JsonKind::Array).Insert(index, std::move(value));
    auto* array = GetIf<Array>();
    if (!array)
        return false;
    // An index equal to the size is valid and appends.
    if (index < 0 || index > std::ssize(*array))
        ThrowIndexOutOfRange(index, array->size());
    array->Insert(static_cast<size_t>(index), Admit(std::move(value)));
    return true;
}

bool JsonNode::Remove(std::string_view key) const {
    JsonTable* table = Table();
    return table && table->Remove(key);
}

bool JsonNode::Remove(int64_t index) const {
    // The count is 0 for scalars and placeholders, so beyond this check the node is an array or an
    // object.
    if (index >= Count() || index < 0)
        return false;
    if (auto* array = GetIf<Array>()) {
        array->Erase(static_cast<size_t>(index));
        return true;
    }
    return Remove(Table()->Members()[index].key);
}

// Scalars and placeholders are left as they are.
void JsonNode::Clear() const {
    if (auto* array = GetIf<Array>())
        array->Clear();
    else if (JsonTable* table = Table())
        *table = {};
}

int32_t JsonNode::AsInt() const {
    using Limits = std::numeric_limits<int32_t>;
    // Clamped before narrowing: 3000000000 gives 2147483647 rather than a wrapped value.
    return static_cast<int32_t>(std::clamp<int64_t>(AsInt64(), Limits::min(), Limits::max()));
}

int64_t JsonNode::AsInt64() const {
    if (IsPlaceholder())
        return Settle(JsonKind::Number).AsInt64();
    if (const auto* integer = GetIf<int64_t>())
        return *integer;
    // Tried as an integer first, because a double loses digits above 2^53: "9007199254740993"
    // would come back as 9007199254740992. Other text goes through `AsDouble`.
    if (const auto* text = GetIf<std::string>()) {
        if (const auto integer = Text::TryParseInt64(*text))
            return *integer;
    }
    return Math::ToInt64(AsDouble());
}

float JsonNode::AsFloat() const {
    return static_cast<float>(AsDouble());
}

// Text that spells no number gives 0, and so does a null, an array or an object. A placeholder
// stores its 0 before returning it.
double JsonNode::AsDouble() const {
    if (const auto* real = GetIf<double>())
        return *real;
    if (const auto* integer = GetIf<int64_t>())
        return static_cast<double>(*integer);
    if (const auto* text = GetIf<std::string>())
        return Text::TryParseDouble(*text).value_or(0);
    if (const auto* flag = GetIf<bool>())
        return *flag ? 1 : 0;
    return IsPlaceholder() ? Settle(JsonKind::Number).AsDouble() : 0;
}

bool JsonNode::AsBool() const {
    // Text is not read as a number here, so "0" is true.
    if (const auto* text = GetIf<std::string>())
        return !text->empty() && !Text::EqualsIgnoreCase(*text, "false");
    return IsPlaceholder() ? Settle(JsonKind::Bool).AsBool() : AsDouble() != 0;
}

std::string JsonNode::AsText() const {
    if (const auto* text = GetIf<std::string>())
        return *text;
    return IsNumber() || IsBool() ? ToString() : "";
}

JsonNode JsonNode::AsArray() const {
    // This has a side effect: a placeholder is stored as an empty array. If a value of another
    // kind was stored there meanwhile, the result is absent.
    const JsonNode node = Settle(JsonKind::Array);
    return node.IsArray() ? node : JsonNode();
}

JsonNode JsonNode::AsObject() const {
    const JsonNode node = Settle(JsonKind::Object);
    return node.IsObject() ? node : JsonNode();
}

JsonNode JsonNode::Clone() const {
    return Clone(0);
}

JsonNode JsonNode::Clone(int depth) const {
    if (JsonTable* table = Table()) {
        CheckDepth(depth);
        JsonNode copy = NewObject();
        for (const auto& [key, value] : table->Members())
            copy.Set(key, value.Clone(depth + 1));
        return copy;
    }
    if (IsArray()) {
        CheckDepth(depth);
        // A snapshot of handles, each then replaced by its own clone, so the source array is not
        // touched. A container that occurs twice is cloned twice.
        std::vector<JsonNode> copies = Elements();
        for (JsonNode& element : copies)
            element = element.Clone(depth + 1);
        return NewArray(std::move(copies));
    }
    // Scalars never change, so copies can share them.
    return IsPlaceholder() ? Null() : *this;
} // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): the analyzer loses count of the Ref

bool JsonNode::Equals(const JsonNode& other) const {
    if (IsSame(other) || (IsNull() && other.IsNull()))
        return true;
    // Kinds must match, so true does not equal 1. Past this point neither side is a placeholder,
    // so the reads below store nothing.
    if (Kind() != other.Kind() || IsContainer(Kind()))
        return false;
    if (IsString())
        return *GetIf<std::string>() == *other.GetIf<std::string>();
    // Both readings: a double cannot tell large integers apart, nor an integer fractions.
    return AsDouble() == other.AsDouble() && AsInt64() == other.AsInt64();
}

bool JsonNode::DeepEquals(const JsonNode& other) const {
    return DeepEquals(other, 0);
}

bool JsonNode::DeepEquals(const JsonNode& other, int depth) const {
    // Also settles scalars, and containers that both trees share, without descending into them.
    if (Equals(other))
        return true;
    if (!IsContainer(Kind()) || Kind() != other.Kind() || Count() != other.Count())
        return false;
    CheckDepth(depth);
    const auto equal = [&](const JsonNode& a, const JsonNode& b) {
        // A missing key must fail here: absent equals null, so {"a":null} would otherwise match
        // {"b":null}.
        return !b.IsAbsent() && a.DeepEquals(b, depth + 1);
    };
    if (IsArray())
        return std::ranges::equal(*GetIf<Array>(), *other.GetIf<Array>(), equal);
    // The counts are equal and keys are unique, so finding each key on the other side proves that
    // the key sets match, in whatever order.
    return std::ranges::all_of(Table()->Members(),
                               [&](const JsonMember& member) { return equal(member.value, other.Find(member.key)); });
}

std::string JsonNode::ToString(int indent) const {
    std::string out;
    // A negative indent is taken as 0, which gives the compact form.
    Write(out, std::max(indent, 0), 0);
    return out;
}

void JsonNode::Write(std::string& out, int indent, int depth) const {
    const auto breakLine = [&](size_t level) {
        if (indent > 0)
            out.append(1, '\n').append(level * indent, ' ');
    };
    const auto writeAll = [&](char open, const auto& items, char close, const auto& writeItem) {
        CheckDepth(depth);
        out += open;
        for (const auto& item : items) {
            // The first item is recognised by its address, which works because both members and
            // elements lie in contiguous storage.
            if (&item != items.data())
                out += ',';
            breakLine(depth + 1);
            writeItem(item);
        }
        // An empty container skips this and stays on one line, as [] or {}. With an indent of 2,
        // the array in {"a":[1]} puts 1 behind four spaces and its closing bracket behind two.
        if (!items.empty())
            breakLine(depth);
        out += close;
    };

    if (JsonTable* table = Table()) {
        writeAll('{', table->Members(), '}', [&](const JsonMember& member) {
            JsonText::AppendString(out, member.key);
            out += indent > 0 ? ": " : ":";
            member.value.Write(out, indent, depth + 1);
        });
    } else if (const auto* array = GetIf<Array>()) {
        writeAll('[', *array, ']', [&](const JsonNode& element) { element.Write(out, indent, depth + 1); });
    } else if (const auto* text = GetIf<std::string>()) {
        JsonText::AppendString(out, *text);
    } else if (const auto* real = GetIf<double>()) {
        JsonText::AppendReal(out, *real);
    } else if (const auto* integer = GetIf<int64_t>()) {
        out += std::to_string(*integer);
    } else if (const auto* flag = GetIf<bool>()) {
        out += *flag ? "true" : "false";
    } else {
        // Reached by a JSON null and by a placeholder, which is written without being filled.
        out += "null";
    }
}

} // namespace Zendra
