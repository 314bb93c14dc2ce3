#include "engine/content/library.h"
#include "foundation/prelude.h"
#include "support/engine_test.h"

namespace Ostwick::Json {
namespace {

using testing::ElementsAreArray;

class JsonNodesTest : public Zendra::Testing::EngineTest {
protected:
    /// A node of the JSON library and what a graph around it logs.
    struct Case {
        /// The class, after the library's namespace, then the rest of its object, such as its "settings".
        const char* node;
        const char* enter;
        /// Each exit logs its own name, then the outputs.
        std::vector<std::string> exits;
        /// Literal inputs, as members of the node's "inputs".
        const char* inputs;
        /// The input that takes each argument in turn; none leaves the inputs as they are.
        const char* argumentInput;
        /// "x" logs output x, "x[]" each element of it, "x{}" each entry as key=value, "x?" whether it reads as null.
        std::vector<std::string> outputs;
        std::vector<Value> arguments;
        std::vector<std::string> expected;
        size_t failures = 0;
    };

    /// Enters the node of `test` once for each argument, and gives what the graph logged.
    std::vector<std::string> Run(const Case& test) {
        std::string nodes;
        std::string next;
        for (const std::string& exit : test.exits) {
            next += fmt::format(R"({}"{}": "exit_{}.enter")", next.empty() ? "" : ", ", exit, exit);
            nodes += fmt::format(
                R"(, "exit_{}": {{"type": "Test.Log", "inputs": {{"value": "{}"}}, "next": {{"exit": "out_0.enter"}}}})",
                exit, exit);
        }
        for (size_t i = 0; i < test.outputs.size(); ++i) {
            std::string port = test.outputs[i];
            const char kind = port.back();
            if (kind == ']' || kind == '}' || kind == '?')
                port.erase(port.find_first_of("[{?"));
            const std::string value = fmt::format(R"({{"from": "node.{}"}})", port);
            const std::string then = fmt::format("out_{}.enter", i + 1);
            if (kind == ']') {
                nodes += fmt::format(R"(, "out_{0}": {{"type": "Zendra.ForEach", "inputs": {{"collection": {1}}},
                    "next": {{"body": "item_{0}.enter", "exit": "{2}"}}}},
                    "item_{0}": {{"type": "Test.Log", "inputs": {{"value": {{"from": "out_{0}.item"}}}}}})",
                                     i, value, then);
            } else if (kind == '}') {
                nodes += fmt::format(R"(, "out_{0}": {{"type": "Zendra.ForEach", "inputs": {{"collection": {1}}},
                    "next": {{"body": "pair_{0}.enter", "exit": "{2}"}}}},
                    "pair_{0}": {{"type": "Ostwick.VisualScripting.JSONObjectKeyValuePairExpose",
                        "inputs": {{"keyValuePair": {{"from": "out_{0}.item"}}}}, "next": {{"exit": "item_{0}.enter"}}}},
                    "text_{0}": {{"type": "Zendra.Format", "settings": {{"argumentCount": 2}}, "inputs": {{"format": "{{0}}={{1}}",
                        "argument_0": {{"from": "pair_{0}.key"}}, "argument_1": {{"from": "pair_{0}.value"}}}}}},
                    "item_{0}": {{"type": "Test.Log", "inputs": {{"value": {{"from": "text_{0}.result"}}}}}})",
                                     i, value, then);
            } else if (kind == '?') {
                nodes += fmt::format(R"(, "null_{0}": {{"type": "Zendra.Equal", "inputs": {{"a": {1}, "b": {{"json": null}}}}}},
                    "out_{0}": {{"type": "Test.Log", "inputs": {{"value": {{"from": "null_{0}.result"}}}},
                        "next": {{"exit": "{2}"}}}})",
                                     i, value, then);
            } else {
                nodes += fmt::format(R"(, "out_{0}": {{"type": "Test.Log", "inputs": {{"value": {1}}},
                    "next": {{"exit": "{2}"}}}})",
                                     i, value, then);
            }
        }
        nodes += fmt::format(R"(, "out_{}": {{"type": "Zendra.Sequence"}})", test.outputs.size());
        std::string inputs = test.inputs;
        if (test.argumentInput)
            inputs += fmt::format(R"({}"{}": {{"from": "go.argument_0"}})", inputs.empty() ? "" : ", ",
                                  test.argumentInput);
        const auto graph =
            RunGraph(fmt::format(R"({{"go": {{"type": "Zendra.CustomEvent", "settings": {{"argumentCount": 1}},
                "inputs": {{"name": "go"}}, "next": {{"trigger": "node.{}"}}}},
                "node": {{"type": "Ostwick.Json.{}, "inputs": {{{}}}, "next": {{{}}}}}{}}})",
                                 test.enter, test.node, inputs, next, nodes))
                ->GetGameObject();
        for (const Value& argument : test.arguments)
            SendCustomEvent(graph, "go", {argument});
        DestroyImmediate(graph);
        return TakeInfos();
    }

    static Ref<TextAsset> Text(std::string text) {
        auto asset = New<TextAsset>();
        asset->text = std::move(text);
        return asset;
    }
};

JsonNode Json(std::string_view text) {
    return JsonNode::Parse(text);
}

TEST_F(JsonNodesTest, ReadingNodesStoreWhatTheirKindAcceptsAndLeaveByTheRightExit) {
    // 16777217 is the first whole number that a single cannot hold.
    const JsonNode document = Json(R"({"n": 7, "t": "7", "big": 16777217, "b": true, "o": {"k": 1}, "a": [10, 20]})");
    const std::vector<std::string> as = {"output", "throw"};
    const std::vector<std::string> keeping = {"outputTrigger", "throwExit"};
    const Case cases[] = {
        {R"(JSONAs")", "input", as, "", "jsonNodeInput", {"value"}, {Json("[1]"), JsonNode::Null()},
         {"output", "[1]", "throw", "[1]"}},
        {R"(JSONAs", "settings": {"asType": "Object"})", "input", as, R"("keyPathInput": "o")", "jsonNodeInput",
         {"value", "dictionaryCollectionOutput{}"}, {document, Json(R"({"o": [1]})"), Json("{}")},
         {"output", R"({"k":1})", "k=1", "throw", R"({"k":1})", "k=1", "throw", R"({"k":1})", "k=1"}},
        {R"(JSONAs", "settings": {"asType": "Array"})", "input", as, R"("keyPathInput": "a")", "jsonNodeInput",
         {"value", "listOutput[]"}, {document, Json(R"({"a": {}})")},
         {"output", "[10,20]", "10", "20", "throw", "[10,20]", "10", "20"}},
        {R"(JSONAs", "settings": {"asType": "String"})", "input", as, R"("keyPathInput": "t")", "jsonNodeInput",
         {"value"}, {document, Json(R"({"t": 8})")}, {"output", "7", "throw", "7"}},
        {R"(JSONAs", "settings": {"asType": "Int"})", "input", as, R"("keyPathInput": "n")", "jsonNodeInput",
         {"value"}, {document, Json(R"({"n": "8"})")}, {"output", "7", "throw", "7"}},
        {R"(JSONAs", "settings": {"asType": "Float"})", "input", as, R"("keyPathInput": "big")", "jsonNodeInput",
         {"value"}, {document, Json(R"({"big": true})")}, {"output", "16777216", "throw", "16777216"}},
        {R"(JSONAs", "settings": {"asType": "Double"})", "input", as, R"("keyPathInput": "big")", "jsonNodeInput",
         {"value"}, {document, Json(R"({"big": "1"})")}, {"output", "16777217", "throw", "16777217"}},
        {R"(JSONAs", "settings": {"asType": "Bool"})", "input", as, R"("keyPathInput": "b")", "jsonNodeInput",
         {"value"}, {document, Json(R"({"b": 1})")}, {"output", "True", "throw", "True"}},
        {R"(JSONAsBoolean")", "inputTrigger", {"outputTrigger"}, R"("keyPathInput": "b")", "jsonNodeInput",
         {"boolOutput"}, {document, Json("{}")}, {"outputTrigger", "True", "outputTrigger", "True"}},
        {R"(JSONAsDouble")", "inputTrigger", {"outputTrigger"}, R"("keyPathInput": "big")", "jsonNodeInput",
         {"doubleOutput"}, {document, Json("{}")}, {"outputTrigger", "16777217", "outputTrigger", "16777217"}},
        {R"(JSONAsFloat")", "inputTrigger", keeping, R"("keyPathInput": "big")", "jsonNodeInput", {"floatOutput"},
         {document, Json("{}")}, {"outputTrigger", "16777216", "throwExit", "16777216"}},
        {R"(JSONAsInt")", "inputTrigger", {"outputTrigger"}, R"("keyPathInput": "n")", "jsonNodeInput", {"intOutput"},
         {document, Json("{}")}, {"outputTrigger", "7", "outputTrigger", "7"}},
        {R"(JSONAsString")", "inputTrigger", {"outputTrigger"}, R"("keyPathInput": "z")", "jsonNodeInput",
         {"stringOutput", "stringOutput?"}, {Json(R"({"z": null})"), Json(R"({"z": 12})")},
         {"outputTrigger", "", "True", "outputTrigger", "12", "False"}},
        {R"(JSONAsNode")", "inputTrigger", keeping, R"("keyPathInput": "o")", "jsonNodeInput",
         {"jsonNodeOutput", "dictionaryCollectionOutput{}"}, {document, Json(R"({"o": null})")},
         {"outputTrigger", R"({"k":1})", "k=1", "throwExit", R"({"k":1})", "k=1"}},
        {R"(JSONAsObject")", "inputTrigger", keeping, R"("keyPathInput": "o")", "jsonNodeInput",
         {"jsonNodeOutput", "dictionaryCollectionOutput{}"}, {document, Json(R"({"o": [1]})")},
         {"outputTrigger", R"({"k":1})", "k=1", "throwExit", R"({"k":1})", "k=1"}},
        {R"(JSONAsArray")", "inputTrigger", {"outputTrigger"}, R"("keyPathInput": "a")", "jsonNodeInput",
         {"jsonArrayOutput", "listOutput[]"}, {document, Json(R"({"a": {"k": 1}})")},
         {"outputTrigger", "[10,20]", "10", "20", "outputTrigger", ""}},
        {R"(JSONIsNull")", "inputTrigger", {"outputTrigger"}, "", "jsonNode", {"result"},
         {document["missing"], JsonNode::Null(), document, JsonNode()},
         {"outputTrigger", "True", "outputTrigger", "True", "outputTrigger", "False", "outputTrigger", "True"}},
        {R"(JSONArrayToStringListNode")", "enter", {"exit"}, "", "jsonArray", {"list[]"}, {Json(R"(["x", 2, true])")},
         {"exit", "x", "2", "true"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.node);
        EXPECT_THAT(Run(test), ElementsAreArray(test.expected));
        EXPECT_EQ(TakeFailures().size(), test.failures);
    }
}

TEST_F(JsonNodesTest, BuildingAndTextNodesGiveTheirValues) {
    const Ref<TextAsset> sample = Text(R"({"a": {"b": {"c": 1}}})");
    const Ref<TextAsset> untouched = Text("[]");
    const char* refused = "Не правильный json из TextAsset";
    const Case cases[] = {
        {R"(JSONCreateNode")", "inputTrigger", {"outputTrigger"}, "", nullptr, {"jsonNode"}, {Value()},
         {"outputTrigger", "{}"}},
        {R"(JSONCreateArray")", "inputTrigger", {"outputTrigger"}, "", nullptr, {"jsonArrayOutput"}, {Value()},
         {"outputTrigger", "[]"}},
        {R"(JSONToString")", "inputTrigger", {"outputTrigger"}, "", "jsonNodeInput", {"stringOutput"},
         {Json(R"({"a": [1, 2], "b": {"c": "d"}})"), JsonNode::Null()},
         {"outputTrigger", R"({"a":[1,2],"b":{"c":"d"}})", "outputTrigger", ""}},
        {R"(JSONToString")", "inputTrigger", {"outputTrigger"}, "", nullptr, {"stringOutput"}, {Value()},
         {"outputTrigger", "{}"}},
        {R"(JSONNodeGet")", "inputTrigger", {"outputTrigger"}, "", nullptr, {"jsonNode"}, {Value()},
         {"outputTrigger", R"({"testKey":"testValue","childNode":{"testArray":["Value1","Value2","Value3"]}})"}},
        {R"(JSONFromTextAsset")", "enter", {"exit"}, R"("keyPathInput": "a.b")", "textAssetInput",
         {"jsonNodeOutput", "dictionaryCollectionOutput{}"}, {sample, Text("{"), Value()},
         {"exit", R"({"c":1})", "c=1", refused, "exit", R"({"c":1})", "c=1", refused, "exit", R"({"c":1})", "c=1"}, 2},
        {R"(JSONToTextAsset", "inputs": {"jsonNode": {"json": {"a": 1}}})", "enter", {"exit"}, "", "textAsset", {},
         {untouched}, {"exit"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.node);
        EXPECT_THAT(Run(test), ElementsAreArray(test.expected));
        EXPECT_EQ(TakeFailures().size(), test.failures);
    }
    EXPECT_EQ(untouched->text, "[]");
}

TEST_F(JsonNodesTest, EachReadOfACreatedValueIsANewOne) {
    for (const auto& [node, output, path] : {std::tuple{"JSONCreateNode", "jsonNode", "a"},
                                             std::tuple{"JSONCreateArray", "jsonArrayOutput", "0"}}) {
        const auto graph = RunGraph(fmt::format(R"({{"go": {{"type": "Zendra.CustomEvent", "inputs": {{"name": "go"}},
                "next": {{"trigger": "create.inputTrigger"}}}},
            "create": {{"type": "Ostwick.Json.{0}", "next": {{"outputTrigger": "add.inputTrigger"}}}},
            "add": {{"type": "Ostwick.Json.JSONAddField", "settings": {{"withResult": true}},
                "inputs": {{"jsonNodeInput": {{"from": "create.{1}"}}, "keyPathInput": "{2}", "jsonNodeFieldInput": 1}},
                "next": {{"outputTrigger": "added.enter"}}}},
            "added": {{"type": "Test.Log", "inputs": {{"value": {{"from": "add.resultOutput"}}}}, "next": {{"exit": "text.inputTrigger"}}}},
            "text": {{"type": "Ostwick.Json.JSONToString", "inputs": {{"jsonNodeInput": {{"from": "create.{1}"}}}},
                "next": {{"outputTrigger": "log.enter"}}}},
            "log": {{"type": "Test.Log", "inputs": {{"value": {{"from": "text.stringOutput"}}}}}}}})",
                                                node, output, path));
        SendCustomEvent(graph->GetGameObject(), "go", {});
        EXPECT_THAT(TakeInfos(), testing::ElementsAre("True", node == std::string("JSONCreateNode") ? "{}" : "[]"))
            << node;
    }
}

TEST_F(JsonNodesTest, AControllerHoldsWhatItParsedOrWasGiven) {
    const Type* type = Type::Find("Ostwick.Json.JSONController");
    ASSERT_NE(type, nullptr);
    const Value controller = type->Create();
    const auto call = [&](std::string_view method, const Value& argument) {
        type->FindMethod(method, 1)->Invoke(controller, std::span(&argument, 1));
        return type->FindMember("jsonNode")->Get(controller).As<JsonNode>().ToString();
    };
    EXPECT_EQ(call("Parse", std::string(R"({"a": [1]})")), R"({"a":[1]})");
    EXPECT_EQ(call("Set", Json("[true]")), "[true]");
    EXPECT_THROW(call("Parse", std::string("{")), FormatError);
    EXPECT_EQ(type->FindMember("jsonNode")->Get(controller).As<JsonNode>().ToString(), "[true]");
}

} // namespace
} // namespace Ostwick::Json
