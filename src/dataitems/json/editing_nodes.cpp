/*
 * Supplies graph nodes that create, parse, edit and write out JSON, plus an object that holds one
 * JSON value. The editing nodes take a tree from an input, use FlatJSONExt to resolve a key path
 * in it and change that tree in place, giving out at most a boolean. Nodes that parse, convert or
 * sample store their result in a member when entered, and the output port reads that member, so it
 * shows the last run. The two creating nodes differ in building their value on each read.
 */
#include "dataitems/json/json_node_library.h"
#include "foundation/json/flat_json_ext.h"

namespace Ostwick::Json {
namespace {

/// Holds one JSON value.
class JSONController final : public Object {
public:
    JsonNode GetJsonNode() const { return _jsonNode; }
    // If parsing throws, the assignment is never reached and the held value stays as it was.
    void Parse(std::string_view text) { _jsonNode = JsonNode::Parse(text); }
    void Set(JsonNode value) { _jsonNode = std::move(value); }

private:
    static const Registration registered;

    JsonNode _jsonNode;
};

/// Every read gives a new object.
class JSONCreateNode final : public Unit {
    void Definition() override {
        // Made on reading, not on triggering: two connections receive two separate objects, so a
        // field added to one does not show in the other.
        ValueOutput("jsonNode", [](Flow&) { return JsonNode::NewObject(); });
        Action("inputTrigger", "outputTrigger", [](Flow&) {});
    }
};

/// Every read gives a new array.
class JSONCreateArray final : public Unit {
    void Definition() override {
        ValueOutput("jsonArrayOutput", [](Flow&) { return JsonNode::NewArray(); });
        Action("inputTrigger", "outputTrigger", [](Flow&) {});
    }
};

class JSONAddField final : public Unit {
public:
    // Read while the ports are declared, where it decides whether "resultOutput" exists, so a
    // change takes effect only when Definition runs again.
    bool withResult = false;
    // Read on every run, so a change counts from the next entry.
    bool needCreateObjectsInPath = false;

private:
    static const Registration registered;

    void Definition() override {
        auto keyPath = ValueInput<std::string>("keyPathInput", "");
        auto json = ValueInput<JsonNode>("jsonNodeInput", {});
        auto field = ValueInput<JsonNode>("jsonNodeFieldInput", {});
        if (withResult)
            ValueOutput("resultOutput", _operationResult);
        GuardedAction("inputTrigger", "outputTrigger", [=, this](Flow& flow) {
            const JsonNode target = flow.Get(json);
            const std::string path = flow.Get(keyPath);
            // Passed on as a plain Value, where JSONSetField reads the same kind of input as a
            // JsonNode.
            const Value value = flow.GetValue(field);
            _operationResult = FlatJSONExt::AddField(target, path, value, needCreateObjectsInPath);
        });
    }

    bool _operationResult = false;
};

class JSONSetField final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto keyPath = ValueInput<std::string>("keyPathInput", "");
        auto json = ValueInput<JsonNode>("jsonNodeInput", {});
        auto field = ValueInput<JsonNode>("jsonNodeFieldInput", {});
        // Here the choice is an input port, where JSONAddField has a node setting, so it can
        // differ from run to run.
        auto create = ValueInput<bool>("isCreateObjectsInPathInput", false);
        ValueOutput("resultOutput", _operationResult);
        GuardedAction("inputTrigger", "outputTrigger", [=, this](Flow& flow) {
            // All inputs are read before the tree is touched, so one that throws leaves it
            // unchanged.
            const JsonNode target = flow.Get(json);
            const std::string path = flow.Get(keyPath);
            const JsonNode value = flow.Get(field);
            const bool creates = flow.Get(create);
            _operationResult = FlatJSONExt::SetField(target, path, value, creates);
        });
    }

    bool _operationResult = false;
};

class JSONRemove final : public Unit {
public:
    // Whether the last key of the path is taken as a name or as a position within its parent.
    enum class RemoveType { Default, ByIndex };

    RemoveType removeType = RemoveType::Default;

private:
    void Definition() override {
        auto json = ValueInput<JsonNode>("jsonNode", "");
        auto keyPath = ValueInput<std::string>("keyPath", "");
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const JsonNode target = flow.Get(json);
            const std::string path = flow.Get(keyPath);
            std::string lastKey;
            // An entry is removed through its container, so the path is resolved only as far as
            // the parent, and its last key comes back in lastKey.
            const JsonNode parent = FlatJSONExt::GetParentValueByKeyPath(target, path, lastKey, false);
            // A path whose container does not exist is reported as an error, so a mistyped path
            // does not pass in silence.
            if (parent.IsNull())
                throw KeyNotFoundError(Format("Nothing holds the key path {0}.", path));
            const std::string key = FlatJSONExt::ConvertToRealKey(lastKey);
            // With a key of "2", Default removes the entry named "2" and ByIndex the one at
            // position 2. In index mode a key that is not a 32-bit integer, such as "last",
            // removes nothing. Index 0 is accepted, because the test asks whether the optional is
            // filled, not whether its number is nonzero.
            if (removeType == RemoveType::Default)
                parent.Remove(key);
            else if (const auto index = Text::TryParseInt32(key); index && removeType == RemoveType::ByIndex)
                parent.Remove(*index);
        });
    }
};

class JSONParseNode final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto data = ValueInput<std::optional<std::string>>("data");
        ValueOutput("jsonValue", _jsonNode);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            // Reset first, so that a failed run leaves an empty node and not the result of the run
            // before.
            _jsonNode = JsonNode();
            const auto text = flow.Get(data);
            // Only an unset text is refused here; an empty one goes on to the parser.
            if (!text)
                throw NullReferenceError("There is no text to parse.");
            _jsonNode = JsonNode::Parse(*text);
        });
    }

    JsonNode _jsonNode;
};

class JSONToString final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto json = ValueInput<JsonNode>("jsonNodeInput", JsonNode::NewObject());
        ValueOutput("stringOutput", _stringOutput);
        GuardedAction("inputTrigger", "outputTrigger", [=, this](Flow& flow) {
            const JsonNode value = flow.Get(json);
            // A null node gives empty text, not the word "null".
            _stringOutput = value.IsNull() ? "" : value.ToString();
        });
    }

    // Unset until the first run, which a reader can tell apart from the empty text given for a
    // null node.
    std::optional<std::string> _stringOutput;
};

class JSONFromTextAsset final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto keyPath = ValueInput<std::string>("keyPathInput", "");
        auto textAsset = ValueInput<Ref<TextAsset>>("textAssetInput", nullptr);
        ValueOutput("jsonNodeOutput", _jsonNodeOutput);
        // Worked out on each read from the node stored by the last run, so the two outputs agree.
        ValueOutput("dictionaryCollectionOutput", [this](Flow&) { return EntriesOf(_jsonNodeOutput); });
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            // Reading the inputs and walking the key path are inside the try as well, so the
            // message is logged for their failures too, not only for malformed text. The output is
            // assigned last and keeps its former value when a step throws.
            try {
                const JsonNode parsed = JsonNode::Parse(flow.Get(textAsset)->text);
                _jsonNodeOutput = FlatJSONExt::GetValueByKeyPath(parsed, flow.Get(keyPath), false);
            } catch (...) {
                Log::Info("Не правильный json из TextAsset");
                // Rethrows the same exception, so the log entry does not hide the failure from
                // whatever runs the action.
                throw;
            }
        });
    }

    JsonNode _jsonNodeOutput;
};

/// Only reads its inputs: text assets cannot be written while the game runs.
class JSONToTextAsset final : public Unit {
    void Definition() override {
        auto json = ValueInput<JsonNode>("jsonNode", "");
        auto textAsset = ValueInput<Ref<TextAsset>>("textAsset", nullptr);
        GuardedAction("enter", "exit", [=](Flow& flow) {
            // The values are dropped, but reading them still evaluates what is connected to the
            // ports.
            flow.Get(textAsset);
            flow.Get(json);
        });
    }
};

/// A fixed sample, for trying graphs out.
class JSONNodeGet final : public Unit {
    static const Registration registered;

    void Definition() override {
        ValueOutput("jsonNode", _jsonNode);
        GuardedAction("inputTrigger", "outputTrigger", [this](Flow&) {
            // The result is {"testKey": "testValue", "childNode": {"testArray": ["Value1",
            // "Value2", "Value3"]}}. It is built anew on each entry, so edits made to an earlier
            // sample do not carry over.
            const JsonNode child =
                JsonNode::NewObject({{"testArray", JsonNode::NewArray({"Value1", "Value2", "Value3"})}});
            _jsonNode = JsonNode::NewObject({{"testKey", "testValue"}, {"childNode", child}});
        });
    }

    JsonNode _jsonNode;
};

// Registered from a static member, as are the nodes below that store a result, because the
// initializer can then name the private field.
const Registration JSONController::registered = Class<JSONController>("Ostwick.Json.JSONController")
                                                    .State("_jsonNode", &JSONController::_jsonNode)
                                                    .Property("jsonNode", &JSONController::GetJsonNode)
                                                    .Method("Parse", &JSONController::Parse)
                                                    .Method("Set", &JSONController::Set);

// Each label applies to the field named just before it.
const Registration JSONAddField::registered =
    JsonLibraryNode<JSONAddField>("Ostwick.Json.JSONAddField", "JSON.AddField")
        .Field("withResult", &JSONAddField::withResult)
        .Label("With result")
        .Field("needCreateObjectsInPath", &JSONAddField::needCreateObjectsInPath)
        .Label("NeedCreateObjectsInPath")
        .State("_operationResult", &JSONAddField::_operationResult);

const Registration JSONSetField::registered =
    JsonLibraryNode<JSONSetField>("Ostwick.Json.JSONSetField", "JSON.SetField")
        .State("_operationResult", &JSONSetField::_operationResult);

const Registration JSONParseNode::registered =
    JsonLibraryNode<JSONParseNode>("Ostwick.Json.JSONParseNode", "JSON.Parse")
        .State("_jsonNode", &JSONParseNode::_jsonNode);

const Registration JSONToString::registered =
    JsonLibraryNode<JSONToString>("Ostwick.Json.JSONToString", "JSON.ToString()")
        .State("_stringOutput", &JSONToString::_stringOutput);

const Registration JSONFromTextAsset::registered =
    JsonLibraryNode<JSONFromTextAsset>("Ostwick.Json.JSONFromTextAsset", "JSON.FromTextAsset")
        .State("_jsonNodeOutput", &JSONFromTextAsset::_jsonNodeOutput);

const Registration JSONNodeGet::registered = JsonLibraryNode<JSONNodeGet>("Ostwick.Json.JSONNodeGet", "JSONNode.Get")
                                                 .State("_jsonNode", &JSONNodeGet::_jsonNode);

// Nothing private is named here, so these types can share one array outside their classes.
// RemoveType is registered ahead of JSONRemove, whose field uses it.
const Registration registered[] = {
    JsonLibraryNode<JSONCreateNode>("Ostwick.Json.JSONCreateNode", "JSON.Create.Node"),
    JsonLibraryNode<JSONCreateArray>("Ostwick.Json.JSONCreateArray", "JSON.Create.Array"),
    Enum<JSONRemove::RemoveType>("Ostwick.Json.JSONRemove.RemoveType", {{"Default", JSONRemove::RemoveType::Default},
                                                                        {"ByIndex", JSONRemove::RemoveType::ByIndex}}),
    JsonLibraryNode<JSONRemove>("Ostwick.Json.JSONRemove", "JSON.Remove")
        .Field("removeType", &JSONRemove::removeType)
        .Label("RemoveType"),
    JsonLibraryNode<JSONToTextAsset>("Ostwick.Json.JSONToTextAsset", "JSON.ToTextAsset"),
};

} // namespace
} // namespace Ostwick::Json
