/*
 * Defines graph nodes that pull typed values, lists and dictionaries out of JSON. The getters
 * share `JsonGetter`: a control input looks up a key path, passes what it finds to a `Take` that
 * may store it in a member of the node, and leaves by the control output that matches the answer.
 * Value outputs then read that member, and list and dictionary outputs are built from it when
 * asked for. The remaining nodes derive from `Unit` directly and convert a single input per run.
 * Ports are declared in `Definition`, and the registrations at the end name the types and their
 * members.
 */
#include "dataitems/json/json_node_library.h"
#include "foundation/json/flat_json_ext.h"

namespace Ostwick::Json {

Ref<Dictionary> EntriesOf(const JsonNode& json) {
    // Each call fills a dictionary of its own, so adding or removing a key in one result affects
    // neither the JSON object nor a later result.
    const auto entries = New<Dictionary>();
    if (json.IsObject()) {
        for (const auto& [key, value] : json.Members())
            entries->Set(key, value);
    }
    return entries;
}

namespace {

// Anything that is no array, a missing value included, gives an empty list, so the list outputs
// need no check of their own.
std::vector<JsonNode> ElementsOf(const JsonNode& json) {
    return json.IsArray() ? json.Elements() : std::vector<JsonNode>();
}

// Lets a dictionary go where a list is wanted, as a list of `JsonMember` pairs: entries a and b
// become two pairs with those keys. The empty optional means this conversion does not apply, which
// covers both a source that is no dictionary and a target other than `List`.
const Conversion entriesAsPairs([](const Value& from, const Type& to) -> std::optional<Value> {
    const auto dictionary = from.AsObject<Dictionary>();
    if (!dictionary || to != TypeOf<List>())
        return std::nullopt;
    std::vector<JsonMember> pairs;
    for (const auto& [key, value] : dictionary->Entries())
        pairs.push_back({key, value.As<JsonNode>()});
    return pairs;
});

/// Base of the nodes that read the value at a key path.
class JsonGetter : public Unit {
protected:
    /// Stores the value, which may be missing, and tells whether it was a usable one.
    using Take = std::function<bool(const JsonNode&)>;

    /// An unusable value leads to `refusal` where the node has one; a failure always leads to `exit`.
    void Getter(std::string enter, std::string exit, const char* refusal, const JsonNode& defaultJson, Take take) {
        auto keyPath = ValueInput<std::string>("keyPathInput", "");
        auto json = ValueInput<JsonNode>("jsonNodeInput", defaultJson);
        const ControlOut normal = ControlOutput(std::move(exit));
        // Without a refusal name both handles are the same output, so the choice at the end of the
        // action needs no special case.
        const ControlOut refused = refusal ? ControlOutput(refusal) : normal;
        // The action runs long after `Getter` has returned, so the ports and `take` are captured
        // by value. Capturing the locals by reference would leave them dangling.
        ControlInput(std::move(enter), [=, this](Flow& flow) {
            // Starts as true because a failure inside the guard skips the assignment below, and a
            // failure has to leave by `normal`. Starting with false would send it to `refused`.
            bool usable = true;
            Guard(flow, [&] {
                const JsonNode value = flow.Get(json);
                const std::string path = flow.Get(keyPath);
                usable = take(FlatJSONExt::GetValueByKeyPath(value, path, false));
            });
            return usable ? normal : refused;
        });
    }

    /// A getter whose output keeps its last reading while the value is missing.
    template <class T>
    void KeepingGetter(std::string output, T& stored, T (JsonNode::*reading)() const, const char* refusal = nullptr) {
        // `stored` is captured by reference and written on later runs, so it must be a member of
        // the node and not a local of its `Definition`.
        Getter("inputTrigger", "outputTrigger", refusal, JsonNode::NewObject(),
               [&stored, reading](const JsonNode& value) {
                   // A missing value skips the write. If one run read 5 and the next finds nothing
                   // at its path, the output still gives 5, and the run leaves by `refusal` where
                   // one is named. A graph without that exit cannot tell the old reading from a
                   // new one.
                   if (!value.IsNull())
                       stored = (value.*reading)();
                   return !value.IsNull();
               });
        ValueOutput(std::move(output), stored);
    }

    /// A getter that hands out the value itself when `accepts` holds.
    void NodeGetter(JsonNode& stored, bool (*accepts)(const JsonNode&)) {
        // A refused value leaves `stored` untouched, so after `throwExit` both outputs still show
        // the last accepted value.
        Getter("inputTrigger", "outputTrigger", "throwExit", {}, StoreIf(stored, accepts));
        ValueOutput("jsonNodeOutput", stored);
        // Built from `stored` at each request, so it follows the latest accepted value. It is an
        // empty dictionary when that value is no object, which can happen in `JSONAsNode`.
        ValueOutput("dictionaryCollectionOutput", [&stored](Flow&) { return EntriesOf(stored); });
    }

    // Builds a `Take` that overwrites `stored` with accepted values and otherwise leaves it alone.
    // The reference must outlive the returned function, while `accepts` is copied into it.
    static Take StoreIf(JsonNode& stored, std::function<bool(const JsonNode&)> accepts) {
        return [&stored, accepts](const JsonNode& value) {
            // Null is turned away before `accepts` is asked, so even a test that returns true for
            // everything never stores a missing value.
            const bool usable = !value.IsNull() && accepts(value);
            if (usable)
                stored = value;
            return usable;
        };
    }
};

// One node for all the types in `AsType`. `asType` decides which values are accepted, how the
// stored node is read and which extra output exists. The value is kept as a `JsonNode` and
// converted on request in `Reading`, so `Fits` and `Reading` have to agree on every type.
class JSONAs final : public JsonGetter {
public:
    enum class AsType { Node, Object, Array, String, Int, Float, Double, Bool };

    AsType asType = AsType::Node;

private:
    static const Registration registered;

    void Definition() override {
        Getter("input", "output", "throw", {},
               StoreIf(_jsonNode, [this](const JsonNode& value) { return Fits(value); }));
        // Declared with the general `Value` type, because what `Reading` returns depends on
        // `asType`.
        GuardedOutput("value", Value(), [this](Flow&) { return Reading(); });
        // This output and the dictionary below are declared only if `asType` has the matching
        // value when `Definition` runs, whereas `Fits` and `Reading` look at `asType` at each
        // call.
        if (asType == AsType::Array)
            ValueOutput("listOutput", [this](Flow&) { return ElementsOf(_jsonNode); });
        if (asType == AsType::Object)
            ValueOutput("dictionaryCollectionOutput", [this](Flow&) { return EntriesOf(_jsonNode); });
    }

    bool Fits(const JsonNode& value) const {
        switch (asType) {
        case AsType::Object: return value.IsObject();
        case AsType::Array: return value.IsArray();
        case AsType::String: return value.IsString();
        // The three number types share one test, so 2.5 is accepted for `Int` too and `Reading`
        // passes it through `AsInt`.
        case AsType::Int:
        case AsType::Float:
        case AsType::Double: return value.IsNumber();
        case AsType::Bool: return value.IsBool();
        // Reached by `Node`, which takes any value; null has already been refused in `StoreIf`.
        default: return true;
        }
    }

    Value Reading() const {
        switch (asType) {
        case AsType::String: return _jsonNode.AsText();
        case AsType::Int: return _jsonNode.AsInt();
        case AsType::Float: return _jsonNode.AsFloat();
        case AsType::Double: return _jsonNode.AsDouble();
        case AsType::Bool: return _jsonNode.AsBool();
        // `Node`, `Object` and `Array` hand out the stored node unchanged.
        default: return _jsonNode;
        }
    }

    JsonNode _jsonNode;
};

class JSONAsArray final : public JsonGetter {
    static const Registration registered;

    void Definition() override {
        KeepingGetter("jsonArrayOutput", _jsonArrayOutput, &JsonNode::AsArray);
        // Derived from the kept array, so it too stays at the last reading when a later value is
        // missing.
        ValueOutput("listOutput", [this](Flow&) { return ElementsOf(_jsonArrayOutput); });
    }

    JsonNode _jsonArrayOutput;
};

class JSONAsBoolean final : public JsonGetter {
    static const Registration registered;

    void Definition() override { KeepingGetter("boolOutput", _boolOutput, &JsonNode::AsBool); }

    bool _boolOutput = false;
};

class JSONAsDouble final : public JsonGetter {
    static const Registration registered;

    void Definition() override { KeepingGetter("doubleOutput", _doubleOutput, &JsonNode::AsDouble); }

    double _doubleOutput = 0;
};

// Names a refusal exit, unlike the other nodes built on `KeepingGetter`: a missing value leaves by
// `throwExit` while `_floatOutput` keeps its earlier number.
class JSONAsFloat final : public JsonGetter {
    static const Registration registered;

    void Definition() override { KeepingGetter("floatOutput", _floatOutput, &JsonNode::AsFloat, "throwExit"); }

    float _floatOutput = 0;
};

class JSONAsInt final : public JsonGetter {
    static const Registration registered;

    void Definition() override { KeepingGetter("intOutput", _intOutput, &JsonNode::AsInt); }

    int _intOutput = 0;
};

class JSONAsNode final : public JsonGetter {
    static const Registration registered;

    void Definition() override {
        // Accepts every kind of value; the null test in `StoreIf` is what can still lead to
        // `throwExit`.
        NodeGetter(_jsonNodeOutput, [](const JsonNode&) { return true; });
    }

    JsonNode _jsonNodeOutput;
};

class JSONAsObject final : public JsonGetter {
    static const Registration registered;

    void Definition() override {
        // Arrays, strings and numbers are refused like a missing value, leaving `_jsonObject` as
        // it was.
        NodeGetter(_jsonObject, [](const JsonNode& value) { return value.IsObject(); });
    }

    JsonNode _jsonObject;
};

class JSONAsString final : public JsonGetter {
    static const Registration registered;

    void Definition() override {
        Getter("inputTrigger", "outputTrigger", nullptr, JsonNode::NewObject(), [this](const JsonNode& value) {
            // Unlike the keeping getters, a missing value clears the output, so an old string does
            // not linger. The optional separates "nothing there" from an empty string.
            _stringOutput = value.IsNull() ? std::nullopt : std::optional(value.AsText());
            // There is no refusal exit here, so the answer makes no difference to the path taken.
            return true;
        });
        ValueOutput("stringOutput", _stringOutput);
    }

    std::optional<std::string> _stringOutput;
};

class JSONIsNull final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto json = ValueInput<JsonNode>("jsonNode", {});
        ValueOutput("result", _result);
        // The input is read before `_result` is assigned, so a failed read leaves the earlier
        // answer in place.
        GuardedAction("inputTrigger", "outputTrigger", [=, this](Flow& flow) { _result = flow.Get(json).IsNull(); });
    }

    bool _result = false;
};

class JSONArrayToStringListNode final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto array = ValueInput<JsonNode>("jsonArray", {});
        ValueOutput("list", _list);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const JsonNode elements = flow.Get(array);
            // An empty array passes and gives an empty list; null or an object is an error rather
            // than an empty result.
            if (!elements.IsArray())
                throw ArgumentError("\"jsonArray\" is no JSON array.");
            // Filled as a local and stored at the end: if an element fails to convert, `_list`
            // keeps its previous list instead of a half-filled one. A list handed out by an
            // earlier run is not altered either.
            const auto list = New<List>(TypeOf<std::string>());
            for (const JsonNode& element : elements.Elements())
                list->Add(element.AsText());
            _list = list;
        });
    }

    Ref<List> _list;
};

class JSONObjectKeyValuePairExpose final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto keyValuePair = ValueInput<Value>("keyValuePair");
        ValueOutput("key", _key);
        ValueOutput("value", _value);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            // Read in full before either output changes, so a value that is no pair cannot leave a
            // key from one pair beside a value from another.
            const auto pair = flow.Get(keyValuePair).As<JsonMember>();
            _key = pair.key;
            _value = pair.value;
        });
    }

    std::optional<std::string> _key;
    JsonNode _value;
};

// The initializer of a static member has the access rights of its class, which is why these
// definitions can name private members such as `_jsonNode`.
const Registration JSONAs::registered = JsonLibraryNode<JSONAs>("Ostwick.Json.JSONAs", "JSON.As")
                                            .Field("asType", &JSONAs::asType)
                                            .State("_jsonNode", &JSONAs::_jsonNode);

const Registration JSONAsArray::registered = JsonLibraryNode<JSONAsArray>("Ostwick.Json.JSONAsArray", "JSON.AsArray")
                                                 .State("_jsonArrayOutput", &JSONAsArray::_jsonArrayOutput);

const Registration JSONAsBoolean::registered =
    JsonLibraryNode<JSONAsBoolean>("Ostwick.Json.JSONAsBoolean", "JSON.AsBoolean")
        .State("_boolOutput", &JSONAsBoolean::_boolOutput);

const Registration JSONAsDouble::registered =
    JsonLibraryNode<JSONAsDouble>("Ostwick.Json.JSONAsDouble", "JSON.AsDouble")
        .State("_doubleOutput", &JSONAsDouble::_doubleOutput);

const Registration JSONAsFloat::registered = JsonLibraryNode<JSONAsFloat>("Ostwick.Json.JSONAsFloat", "JSON.AsFloat")
                                                 .State("_floatOutput", &JSONAsFloat::_floatOutput);

const Registration JSONAsInt::registered =
    JsonLibraryNode<JSONAsInt>("Ostwick.Json.JSONAsInt", "JSON.AsInt").State("_intOutput", &JSONAsInt::_intOutput);

const Registration JSONAsNode::registered = JsonLibraryNode<JSONAsNode>("Ostwick.Json.JSONAsNode", "JSON.AsNode")
                                                .State("_jsonNodeOutput", &JSONAsNode::_jsonNodeOutput);

const Registration JSONAsObject::registered =
    JsonLibraryNode<JSONAsObject>("Ostwick.Json.JSONAsObject", "JSON.AsObject")
        .State("_jsonObject", &JSONAsObject::_jsonObject);

const Registration JSONAsString::registered =
    JsonLibraryNode<JSONAsString>("Ostwick.Json.JSONAsString", "JSON.AsString")
        .State("_stringOutput", &JSONAsString::_stringOutput);

const Registration JSONIsNull::registered =
    JsonLibraryNode<JSONIsNull>("Ostwick.Json.JSONIsNull", "JSON.IsNull").State("_result", &JSONIsNull::_result);

const Registration JSONArrayToStringListNode::registered =
    JsonLibraryNode<JSONArrayToStringListNode>("Ostwick.Json.JSONArrayToStringListNode", "JSONArray.ToStringList")
        .State("_list", &JSONArrayToStringListNode::_list);

const Registration JSONObjectKeyValuePairExpose::registered =
    JsonLibraryNode<JSONObjectKeyValuePairExpose>("Ostwick.VisualScripting.JSONObjectKeyValuePairExpose",
                                                  "JSON.Object.KeyValuePair.Expose")
        .State("_key", &JSONObjectKeyValuePairExpose::_key)
        .State("_value", &JSONObjectKeyValuePairExpose::_value);

// These types have no `registered` member of their own. The array is outside any class, so what it
// names has to be public, as `JSONAs::AsType` is.
const Registration registered[] = {
    Class<JsonMember>("Zendra.JsonMember").State("key", &JsonMember::key).State("value", &JsonMember::value),
    Enum<JSONAs::AsType>("Ostwick.Json.JSONAs.AsType", {{"Node", JSONAs::AsType::Node},
                                                        {"Object", JSONAs::AsType::Object},
                                                        {"Array", JSONAs::AsType::Array},
                                                        {"String", JSONAs::AsType::String},
                                                        {"Int", JSONAs::AsType::Int},
                                                        {"Float", JSONAs::AsType::Float},
                                                        {"Double", JSONAs::AsType::Double},
                                                        {"Bool", JSONAs::AsType::Bool}}),
};

} // namespace
} // namespace Ostwick::Json
