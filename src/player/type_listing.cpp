/*
 * Describes the registered types as JSON by making a default instance of each and reading it.
 * ListTypes walks the registry; for each type DefaultInstance yields an object or nothing,
 * ListFields turns its stored members into names, types and defaults, and ListPorts adds the ports
 * if the object is a unit. AsContent does the value conversion for fields and port constants alike
 * and calls itself for lists and nested records. The log is filtered for as long as the walk
 * lasts.
 */
#include "player/type_listing.h"

#include "foundation/prelude.h"

namespace Karvo::Player {
namespace {

/// In its shortest form: 0.1, not the 0.10000000149 that widening gives.
JsonNode FloatAsContent(float number) {
    // The shortest text for the float is read back as a double, which then prints just as briefly.
    // Infinity and NaN stay text, as JSON has no numbers for them.
    const std::string text = Text::FromNumber(number);
    return std::isfinite(number) ? JsonNode(Text::ParseDouble(text)) : JsonNode(text);
}

JsonNode FloatsAsContent(std::initializer_list<float> numbers) {
    const JsonNode array = JsonNode::NewArray();
    for (const float number : numbers)
        array.Add(FloatAsContent(number));
    return array;
}

/// A value as content would give it.
JsonNode AsContent(const Value& value) {
    // References to engine objects end here as null, so the recursion never wanders from one
    // object into another.
    if (value.IsNone() || value.Is<Ref<EngineObject>>())
        return JsonNode::Null();
    const Type& type = *value.GetType();
    switch (type.Kind()) {
    case TypeKind::Float: return FloatAsContent(value.As<float>());
    case TypeKind::Enum: return value.ToString();
    case TypeKind::Vector2: {
        const auto vector = value.As<Vector2>();
        return FloatsAsContent({vector.x, vector.y});
    }
    case TypeKind::Vector3:
    case TypeKind::Quaternion: {
        // A rotation is given as three Euler angles, not as its four components.
        const auto vector = value.Is<Vector3>() ? value.As<Vector3>() : value.As<Quaternion>().EulerAngles();
        return FloatsAsContent({vector.x, vector.y, vector.z});
    }
    case TypeKind::Color: {
        const auto color = value.As<Color>();
        return FloatsAsContent({color.r, color.g, color.b, color.a});
    }
    case TypeKind::List: {
        const JsonNode array = JsonNode::NewArray();
        for (const Value& item : value.As<std::vector<Value>>())
            array.Add(AsContent(item));
        return array;
    }
    case TypeKind::Class:
    case TypeKind::Record:
    case TypeKind::Callback: {
        // A JSON value is passed on whole; this has to come before the member walk, which would
        // take it for a record.
        if (value.Is<JsonNode>())
            return value.As<JsonNode>();
        const JsonNode fields = JsonNode::NewObject();
        for (const Member* member : type.StoredMembers())
            fields.Set(member->name, AsContent(member->Get(value)));
        return fields;
    }
    default: return value.As<JsonNode>();
    }
}

/// None for a type that cannot be made. A component gets an object that never wakes.
Value DefaultInstance(const Type& type) {
    if (!type.CanCreate())
        return {};
    // A transform comes into being with its object instead of being added to one, so it is tested
    // before components in general.
    if (type.IsA<Transform>())
        return GameObject::CreateDormant("Default", &type)->GetTransform();
    if (type.IsA<Component>())
        return GameObject::CreateDormant("Default")->AddComponent(type);
    return type.Create();
}

// Without an instance the names and types are still listed, and each default is null.
JsonNode ListFields(const Type& type, const Value& instance) {
    const JsonNode fields = JsonNode::NewArray();
    for (const Member* member : type.StoredMembers()) {
        const JsonNode initial = AsContent(instance.IsNone() ? Value() : member->Get(instance));
        fields.Add(JsonNode::NewObject({{"name", member->name}, {"type", member->type->Name()}, {"default", initial}}));
    }
    return fields;
}

// Anything that is not a unit arrives here as null and gets an empty array, so the "ports" entry
// is present for every type.
JsonNode ListPorts(const Ref<Unit>& unit) {
    const JsonNode ports = JsonNode::NewArray();
    if (!unit)
        return ports;
    const auto add = [&](const Port& port, std::string_view kind, const Type* type) {
        ports.Add(JsonNode::NewObject(
            {{"key", port.key}, {"kind", kind}, {"type", type ? JsonNode(type->Name()) : JsonNode::Null()}}));
    };
    // Comes before any port list is read, so that the lists hold what the unit defines at its
    // default settings.
    unit->Define();
    for (const auto& port : unit->ControlInputs())
        add(port, "controlInput", nullptr);
    for (const auto& port : unit->ControlOutputs())
        add(port, "controlOutput", nullptr);
    for (const auto& port : unit->ValueInputs()) {
        add(port, "valueInput", port.type);
        // The entry just added is the last one. After two control inputs and one control output,
        // the first value input is at index 3, which is a count of 4 less 1. A port without a
        // constant gets no "default" at all, unlike a field, whose default may be null.
        if (port.constant)
            ports[ports.Count() - 1].Set("default", AsContent(*port.constant));
    }
    for (const auto& port : unit->ValueOutputs())
        add(port, "valueOutput", port.type);
    return ports;
}

/// The default instances are made only to read their fields: what their constructors tell the log is no news,
/// though a warning or a failure still is.
struct InfoLeftOut {
    // The sink is global to the log, so the guard has to outlive every instance made in the walk;
    // its destructor removes the sink even when the walk throws. A copy would remove it too early,
    // hence no copying.
    InfoLeftOut() {
        Log::SetSink([](const Log::Entry& entry) {
            if (entry.level != Log::Level::Info)
                fmt::print(stderr, "{}\n", entry.ToLine());
        });
    }
    InfoLeftOut(const InfoLeftOut&) = delete;
    InfoLeftOut& operator=(const InfoLeftOut&) = delete;
    ~InfoLeftOut() { Log::SetSink({}); }
};

} // namespace

JsonNode ListTypes() {
    const InfoLeftOut quiet;
    const JsonNode listing = JsonNode::NewArray();
    for (const Type* type : Type::All()) {
        // One instance serves both fields and ports, so the two describe the same object.
        const Value instance = DefaultInstance(*type);
        const JsonNode entry =
            JsonNode::NewObject({{"name", type->Name()},
                                 {"base", type->Base() ? JsonNode(type->Base()->Name()) : JsonNode::Null()},
                                 {"fields", ListFields(*type, instance)},
                                 {"ports", ListPorts(instance.AsObject<Unit>())}});
        // Title and category are left out when empty, so a reader must not count on those keys.
        if (!type->Title().empty())
            entry.Set("title", type->Title());
        if (!type->Category().empty())
            entry.Set("category", type->Category());
        listing.Add(entry);
    }
    return listing;
}

} // namespace Karvo::Player
