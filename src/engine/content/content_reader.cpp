/*
 * Turns parsed JSON into typed engine values, and reports malformed content with the file and the
 * place in it. Read is the hub: it tries the reference forms first, then goes by the kind of type,
 * and lists, records and instances come back to it for their parts. Steps inward run through
 * Enter, which keeps `_place` in line with the recursion. Object references are looked up in
 * `_roots`, which must be filled before one is read, while asset references go to
 * Content::LoadNow, which can start another reader on another file.
 */
#include "engine/content/content_reader.h"

#include "engine/content/library.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

namespace Zendra {
namespace {

constexpr size_t maxPlaceLength = 2048;

std::string Excerpt(const JsonNode& json) {
    if (json.IsAbsent())
        return "nothing";
    if (json.IsObject())
        return "an object";
    return json.IsArray() ? fmt::format("an array of {}", json.Count()) : json.ToString();
}

/// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ParseColor(std::string text) {
    // A colour without alpha is opaque: "#FF8800" becomes "#FF8800FF", so one path parses both
    // lengths.
    if (text.size() == 7)
        text += "FF";
    uint32_t bits = 0;
    // Comparing `ptr` with the end makes all eight digits count: in "#12G45678" parsing stops at
    // the G, and the text is refused.
    if (text.size() != 9 || text[0] != '#' || std::from_chars(&text[1], &text[9], bits, 16).ptr != &text[9])
        return std::nullopt;
    const auto channel = [bits](int shift) { return static_cast<uint8_t>(bits >> shift); };
    return Color32(channel(24), channel(16), channel(8), channel(0)).ToColor();
}

} // namespace

// Lengthens `_place` by one step while `read` runs, then cuts it back to its old length. A throw
// skips the cut, so `_place` still names the failing step when the message is made.
void ContentReader::Enter(std::string_view step, const std::function<void()>& read) {
    const size_t length = _place.size();
    _place += step;
    try {
        // Every level of nesting lengthens the place, so this bounds the recursion.
        if (_place.size() > maxPlaceLength)
            Fail("The content is nested too deeply.");
        read();
    } catch (const ContentError&) {
        // A ContentError already names its place; wrapping it at each outer level would repeat the
        // prefix.
        throw;
    } catch (...) {
        Fail(ErrorMessage());
    }
    _place.resize(length);
}

// Steps join up as in "entries.door[2]": a key gets a dot before it unless it comes first, and an
// index gets brackets.
void ContentReader::At(std::string_view key, const std::function<void()>& read) {
    Enter(fmt::format("{}{}", _place.empty() ? "" : ".", key), read);
}

void ContentReader::At(int index, const std::function<void()>& read) {
    Enter(fmt::format("[{}]", index), read);
}

void ContentReader::Fail(std::string_view problem) const {
    throw ContentError(fmt::format("{}: {}: {}", _file, _place.empty() ? "top level" : _place, problem));
}

void ContentReader::Expect(bool holds, std::string_view expected, const JsonNode& found) const {
    if (!holds)
        Fail(fmt::format("Expected {} but found {}.", expected, Excerpt(found)));
}

void ContentReader::ForEachMember(const JsonNode& object,
                                  const std::function<void(const std::string&, const JsonNode&)>& read) {
    if (object.IsAbsent())
        return;
    Expect(object.IsObject(), "an object", object);
    for (const JsonMember& member : object.Members())
        At(member.key, [&] { read(member.key, member.value); });
}

void ContentReader::ForEachElement(const JsonNode& array, const std::function<void(const JsonNode&)>& read) {
    if (array.IsAbsent())
        return;
    Expect(array.IsArray(), "an array", array);
    for (int index = 0; index < array.Count(); ++index)
        At(index, [&] { read(array[index]); });
}

void ContentReader::RequireKeys(const JsonNode& object, std::initializer_list<std::string_view> allowed) {
    // Needed although ForEachMember checks too, because that lets an absent node pass as empty.
    Expect(object.IsObject(), "an object", object);
    ForEachMember(object, [&](const std::string& key, const JsonNode&) {
        if (std::ranges::find(allowed, key) == allowed.end())
            Fail(fmt::format("Unknown key \"{}\"; known here: {}.", key, fmt::join(allowed, ", ")));
    });
}

// The order of the checks matters. A reference form is resolved whatever the type, so {"asset":
// key} is not cloned as raw JSON; raw JSON is cloned before null and short forms are looked at;
// only then does the kind of type decide.
Value ContentReader::Read(const JsonNode& json, const Type& type, const Value& current) {
    if (auto referred = ReadReference(json, type))
        return std::move(*referred);
    if (type == TypeOf<JsonData>())
        return json.Clone();
    // Null means "no value" for these kinds only. For a number or a flag it goes on and fails
    // there, unless a short form takes it.
    const bool mayBeNone = type.Kind() == TypeKind::Any || type.Kind() == TypeKind::Text ||
                           type.Kind() == TypeKind::List || type.Kind() == TypeKind::Class;
    if (json.IsNull() && mayBeNone)
        return {};
    if (type.ShortForm() && !json.IsObject())
        return type.ShortForm()(ReadUntyped(json));

    switch (type.Kind()) {
    case TypeKind::Any: return ReadUntyped(json);
    case TypeKind::Bool: Expect(json.IsBool(), "true or false", json); return json.AsBool();
    case TypeKind::Int32: return Value(ReadWhole(json)).ConvertTo(type);
    case TypeKind::Int64: return ReadWhole(json);
    case TypeKind::Float: return ReadFloat(json);
    case TypeKind::Double: Expect(json.IsNumber(), "a number", json); return json.AsDouble();
    case TypeKind::Text: Expect(json.IsString(), "a text", json); return json.AsText();
    // An object sets the members it names and leaves the others as in `current`; an array, or a
    // text for a colour, gives the whole value.
    case TypeKind::Vector2:
    case TypeKind::Vector3:
    case TypeKind::Quaternion:
    case TypeKind::Color: return json.IsObject() ? ReadRecord(json, type, current) : ReadVector(json, type);
    case TypeKind::Enum: return ReadEnum(json, type);
    case TypeKind::List: return ReadList(json, *type.ElementType());
    case TypeKind::Class: return ReadInstance(json, type);
    case TypeKind::Record: return ReadRecord(json, type, current);
    case TypeKind::Callback: break;
    }
    Fail("Content cannot give a callback.");
}

// The exact set of keys makes a reference: "json", "asset" or "object" alone, or "object" together
// with "component". Anything else gives nullopt and is read as an ordinary node, as {"asset": "a",
// "size": 2} would be.
std::optional<Value> ContentReader::ReadReference(const JsonNode& json, const Type& type) {
    const bool namesComponent = json.IsObject() && json.Count() == 2 && json.Has("object") && json.Has("component");
    if (!json.IsObject() || (json.Count() != 1 && !namesComponent))
        return std::nullopt;

    Value referred;
    if (json.Has("json")) {
        referred = json["json"].Clone();
    } else if (json.Has("asset")) {
        const std::string key = Read(json, "asset", std::string());
        // A class with a short form, such as a reference that loads later, takes the key itself.
        if (type.ShortForm() && !type.IsA<EngineObject>())
            return type.ShortForm()(key);
        // Enter would pass on a ContentError from the other file unchanged. Failing anew puts this
        // file and place in front, so the message shows the whole chain of references.
        try {
            referred = Content::LoadNow(key);
        } catch (...) {
            Fail(ErrorMessage());
        }
    } else if (json.Has("object")) {
        referred = FindObject(Read(json, "object", std::string()));
        ++_objectReferences;
        if (namesComponent) {
            const std::string name = Read(json, "component", std::string());
            const Type* component = Type::Find(name);
            referred = component ? referred.AsObject<GameObject>()->FindComponent(*component) : nullptr;
            if (referred.IsNone())
                Fail(fmt::format("The object has no component \"{}\".", name));
        }
    } else {
        return std::nullopt;
    }

    // The expected type decides what the reference becomes, and a conversion that ends in none is
    // an error rather than an empty member.
    Value converted = referred.ConvertTo(type);
    if (converted.IsNone())
        Fail(fmt::format("{} has no {}.", referred.ToString(), type.Name()));
    return converted;
}

// In a scene the first part of the path names a root: "Door/Hinge/Bolt" looks for "Hinge/Bolt"
// below the root "Door". Roots may share a name, so a miss goes on to the next. In a template the
// whole path is searched below the root, whose own name is left out.
Ref<GameObject> ContentReader::FindObject(std::string_view path) const {
    // Without a slash this is the length of the path, so the whole path is the root's name and
    // `below` is empty.
    const size_t slash = std::min(path.find('/'), path.size());
    for (const Ref<GameObject>& root : _roots) {
        if (!_isTemplate && root->Name() != path.substr(0, slash))
            continue;
        const std::string_view below = _isTemplate ? path : path.substr(std::min(slash + 1, path.size()));
        if (const Ref<Transform> found = root->GetTransform()->Find(below))
            return found->GetGameObject();
    }
    Fail(fmt::format("There is no object \"{}\" in this file.", path));
}

Value ContentReader::ReadUntyped(const JsonNode& json) {
    switch (json.Kind()) {
    case JsonKind::Bool: return json.AsBool();
    case JsonKind::String: return json.AsText();
    case JsonKind::Array: return ReadList(json, TypeOf<Value>());
    case JsonKind::Number:
        if (!json.IsInteger())
            return ReadFloat(json);
        // The narrower type is preferred: 5 becomes an int32, 3000000000 an int64.
        return std::in_range<int32_t>(json.AsInt64()) ? Value(json.AsInt()) : Value(json.AsInt64());
    case JsonKind::Object: {
        RequireKeys(json, {"type", "value"});
        const Type* type = Type::Find(Read(json, "type", std::string()));
        if (!type || !json.Has("value"))
            Fail(R"(An object here needs a known "type" and a "value", or one of "asset", "object" and "json".)");
        Value value;
        At("value", [&] { value = Read(json["value"], *type); });
        return value;
    }
    default: return {};
    }
}

int64_t ContentReader::ReadWhole(const JsonNode& json) const {
    Expect(json.IsInteger() || (json.IsNumber() && std::trunc(json.AsDouble()) == json.AsDouble()), "a whole number",
           json);
    return json.IsInteger() ? json.AsInt64() : Value(json.AsDouble()).As<int64_t>();
}

// JSON has no literal for infinity, so it is written as a text. The range is checked on the
// double, before it is narrowed: 1e39 is a valid double but exceeds every finite float.
float ContentReader::ReadFloat(const JsonNode& json) const {
    if (json.IsString() && (json.AsText() == "Infinity" || json.AsText() == "-Infinity"))
        return json.AsText() == "Infinity" ? Math::Infinity : -Math::Infinity;
    Expect(json.IsNumber(), "a number", json);
    Expect(std::abs(json.AsDouble()) <= std::numeric_limits<float>::max(), "a number that fits a float", json);
    return json.AsFloat();
}

std::vector<float> ContentReader::ReadFloats(const JsonNode& json, int minCount, int maxCount) {
    Expect(json.IsArray() && json.Count() >= minCount && json.Count() <= maxCount,
           fmt::format("an array of {} numbers", minCount), json);
    std::vector<float> numbers;
    ForEachElement(json, [&](const JsonNode& element) { numbers.push_back(ReadFloat(element)); });
    return numbers;
}

Value ContentReader::ReadVector(const JsonNode& json, const Type& type) {
    if (type.Kind() == TypeKind::Color && json.IsString()) {
        const auto color = ParseColor(json.AsText());
        Expect(color.has_value(), "a colour such as \"#FF8800\"", json);
        return color;
    }
    if (type.Kind() == TypeKind::Vector2) {
        const auto n = ReadFloats(json, 2, 2);
        return Vector2(n[0], n[1]);
    }
    // A quaternion takes three Euler angles or four components, and a colour three or four
    // channels, with an alpha of 1 when left out. ReadFloats has checked the count, so n[3] is
    // read only when it exists.
    const auto n = ReadFloats(json, 3, type.Kind() == TypeKind::Vector3 ? 3 : 4);
    if (type.Kind() == TypeKind::Quaternion)
        return n.size() == 3 ? Quaternion::Euler(n[0], n[1], n[2]) : Quaternion(n[0], n[1], n[2], n[3]);
    if (type.Kind() == TypeKind::Color)
        return Color(n[0], n[1], n[2], n.size() == 3 ? 1 : n[3]);
    return Vector3(n[0], n[1], n[2]);
}

// An array combines flags with a bitwise or: members numbered 1 and 4 give 5, and an empty array
// gives 0. A plain number is taken without a lookup among the members.
Value ContentReader::ReadEnum(const JsonNode& json, const Type& type) {
    int64_t number = 0;
    if (json.IsArray()) {
        ForEachElement(json, [&](const JsonNode& flag) { number |= ReadEnum(flag, type).As<int64_t>(); });
    } else if (json.IsString()) {
        const auto found = std::ranges::find(type.EnumMembers(), json.AsText(), &Type::EnumMember::name);
        if (found == type.EnumMembers().end())
            Fail(fmt::format("{} has no member \"{}\".", type.Name(), json.AsText()));
        number = found->number;
    } else {
        number = Value(ReadWhole(json)).As<int32_t>();
    }
    return Value::Holding(EnumValue{&type, number});
}

Value ContentReader::ReadList(const JsonNode& json, const Type& elementType) {
    std::vector<Value> items;
    ForEachElement(json, [&](const JsonNode& element) { items.push_back(Read(element, elementType)); });
    return New<List>(elementType, std::move(items));
}

// An array fills the stored members in their order, and a shorter one leaves the rest of `record`
// as it was. One with more elements than there are members goes to ReadMembers, which refuses it
// for not being an object.
Value ContentReader::ReadRecord(const JsonNode& json, const Type& type, const Value& current) {
    const Value record = current.IsNone() ? type.Create() : current;
    const auto& members = type.StoredMembers();
    if (json.IsArray() && json.Count() <= std::ssize(members)) {
        auto member = members.begin();
        ForEachElement(json, [&](const JsonNode& element) { ReadMember(record, **member++, element); });
    } else {
        ReadMembers(record, json);
    }
    return record;
}

Value ContentReader::ReadInstance(const JsonNode& json, const Type& type) {
    if (type == TypeOf<List>())
        return ReadList(json, TypeOf<Value>());
    if (type == TypeOf<Dictionary>()) {
        const auto dictionary = New<Dictionary>();
        ForEachMember(json, [&](const std::string& name, const JsonNode& value) {
            dictionary->Set(name, Read(value, TypeOf<Value>()));
        });
        return dictionary;
    }

    Expect(json.IsObject(), "a " + type.Name(), json);
    // A "type" key picks the class to create, and is required when `type` itself cannot be
    // created.
    const Type& actual = json.Has("type") || !type.CanCreate() ? ReadType(json, type) : type;
    if (actual.IsA<Component>())
        Fail(R"(A component is given as {"object": path} or {"asset": key}.)");
    const Value instance = actual.Create();
    if (const auto readable = instance.AsObject<IContentReadable>())
        readable->Read(*this, json);
    else
        ReadMembers(instance, json);
    return instance;
}

const Type& ContentReader::ReadType(const JsonNode& object, const Type& base) {
    Expect(object.IsObject() && object.Has("type"), "an object with a \"type\"", object);
    const Type* type = nullptr;
    At("type", [&] {
        const auto name = Read(object["type"], TypeOf<std::string>()).As<std::string>();
        type = Type::Find(name);
        if (!type)
            Fail(fmt::format("Unknown type \"{}\".", name));
        if (!type->IsA(base) || !type->CanCreate())
            Fail(fmt::format("\"{}\" is no {} that content can create.", name, base.Name()));
    });
    return *type;
}

// Goes by the runtime type of `target`, not by the type the member was declared with. The
// listener's two calls enclose all the members; if one fails, the second call is not made.
void ContentReader::ReadMembers(const Value& target, const JsonNode& fields) {
    const Type& type = *target.GetType();
    const auto listener = target.AsObject<ISerializationListener>();
    if (listener)
        listener->OnBeforeDeserialize();
    ForEachMember(fields, [&](const std::string& key, const JsonNode& json) {
        if (key == "type" && type.Kind() == TypeKind::Class && json == JsonNode(type.Name()))
            return;
        const auto& members = type.StoredMembers();
        // Searched from the back, so that of two stored members with the same name the later one
        // is set.
        const auto found = std::ranges::find(members.rbegin(), members.rend(), key, &Member::name);
        if (found == members.rend())
            Fail(fmt::format("{} has no field \"{}\".", type.Name(), key));
        ReadMember(target, **found, json);
    });
    if (listener)
        listener->OnAfterDeserialize();
}

// An object may give only some parts of a record, so the member's present value is passed along to
// supply the rest. A class member gets a new instance instead, and an array starts from a newly
// created record.
void ContentReader::ReadMember(const Value& target, const Member& member, const JsonNode& json) {
    const bool isPartial = json.IsObject() && member.type->Kind() != TypeKind::Class;
    member.Set(target, Read(json, *member.type, isPartial ? member.Get(target) : Value()));
}

} // namespace Zendra
