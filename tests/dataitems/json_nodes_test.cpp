/*
 * Tests the JSON nodes by running them in small graphs that are themselves written as JSON text.
 * Most checks are rows of a table: one helper turns a row into a graph in which a custom event
 * enters the node, the exit taken logs its name, and a chain of further nodes logs the outputs.
 * The logged texts, joined into one string, are compared with the row, and then the failures are
 * counted. One test wires its graph by hand to have two readers on one output, and the last drives
 * a controller object through reflection without a graph.
 */
#include "engine/content/library.h"
#include "foundation/prelude.h"
#include "support/engine_test.h"

namespace Ostwick::Json {
namespace {

class JsonNodesTest : public Zendra::Testing::EngineTest {
protected:
    /// A node of the JSON library and what a graph around it logs.
    struct Case {
        /// The class, after the library's namespace, then the rest of its object, such as its "settings".
        const char* node;
        // The input port of the node that the event triggers. It must match the class, since these
        // nodes use "input", "inputTrigger" or "enter".
        const char* enter;
        /// Separated by spaces. Each exit logs its own name, then the outputs.
        const char* exits;
        /// Literal inputs, as members of the node's "inputs".
        const char* inputs;
        /// The input that takes each argument in turn; none leaves the inputs as they are.
        const char* argumentInput;
        /// Separated by spaces: "x" logs output x, "x[]" each element of it, "x{}" each entry as key=value, "x?"
        /// whether it reads as null.
        const char* outputs;
        // One event is sent for each, so an empty list would never enter the node. Rows whose node
        // takes no argument still pass a single Value().
        std::vector<Value> arguments;
        /// The texts logged, joined by "|".
        const char* logged;
        // How many failures must be waiting after all the arguments of the case have been sent,
        // not after each one.
        size_t failures = 0;
    };

    /// The values that a case enters its node with, in turn.
    template <class... Values>
    static std::vector<Value> Entering(const Values&... values) {
        // Expansion inside braces keeps the order of the arguments, which the expected log depends
        // on.
        return {Value(values)...};
    }

    /// Enters the node of `test` once for each argument, and gives what the graph logged.
    std::string Run(const Case& test) {
        // Text of the extra graph nodes. Each piece begins with a comma because it is pasted right
        // after the "node" member.
        std::string nodes;
        std::string next;
        // With "output throw", the node's "next" becomes "output": "exit_output.enter", "throw":
        // "exit_throw.enter". Both log nodes lead on to out_0, so the outputs are logged whichever
        // exit is taken.
        for (const std::string& exit : Text::Split(test.exits, ' ')) {
            next += fmt::format(R"({}"{}": "exit_{}.enter")", next.empty() ? "" : ", ", exit, exit);
            nodes += fmt::format(
                R"(, "exit_{}": {{"type": "Test.Log", "inputs": {{"value": "{}"}}, "next": {{"exit": "out_0.enter"}}}})",
                exit, exit);
        }
        // An empty text is turned into an empty list here, so the loop below can't meet an empty
        // name, on which back() would be undefined.
        const std::vector<std::string> outputs =
            *test.outputs ? Text::Split(test.outputs, ' ') : std::vector<std::string>();
        for (size_t i = 0; i < outputs.size(); ++i) {
            std::string port = outputs[i];
            // For a plain output this is just the last letter of its name. For "list[]" it is ']'
            // and the port is cut down to "list".
            const char kind = port.back();
            if (kind == ']' || kind == '}' || kind == '?')
                port.erase(port.find_first_of("[{?"));
            const std::string value = fmt::format(R"({{"from": "node.{}"}})", port);
            // The last output also points one further, at the closing node added after the loop.
            const std::string then = fmt::format("out_{}.enter", i + 1);
            // The element log has no "next" because the loop itself returns for the next element
            // and leaves by "exit" when done. An empty collection therefore adds no text at all.
            if (kind == ']') {
                nodes += fmt::format(R"(, "out_{0}": {{"type": "Zendra.ForEach", "inputs": {{"collection": {1}}},
                    "next": {{"body": "item_{0}.enter", "exit": "{2}"}}}},
                    "item_{0}": {{"type": "Test.Log", "inputs": {{"value": {{"from": "out_{0}.item"}}}}}})",
                                     i, value, then);
            } else if (kind == '}') {
                // The format node isn't entered; the log pulls its result, which pulls the key and
                // value from the pair node entered just before. The doubled braces are halved by
                // fmt, so the graph receives "{0}={1}", and an entry k with value 1 is logged as
                // k=1.
                nodes += fmt::format(R"(, "out_{0}": {{"type": "Zendra.ForEach", "inputs": {{"collection": {1}}},
                    "next": {{"body": "pair_{0}.enter", "exit": "{2}"}}}},
                    "pair_{0}": {{"type": "Ostwick.VisualScripting.JSONObjectKeyValuePairExpose",
                        "inputs": {{"keyValuePair": {{"from": "out_{0}.item"}}}}, "next": {{"exit": "item_{0}.enter"}}}},
                    "text_{0}": {{"type": "Zendra.Format", "settings": {{"argumentCount": 2}}, "inputs": {{"format": "{{0}}={{1}}",
                        "argument_0": {{"from": "pair_{0}.key"}}, "argument_1": {{"from": "pair_{0}.value"}}}}}},
                    "item_{0}": {{"type": "Test.Log", "inputs": {{"value": {{"from": "text_{0}.result"}}}}}})",
                                     i, value, then);
            } else if (kind == '?') {
                // Compares with a literal JSON null and logs the answer as True or False, which
                // tells a null text from an empty one, as both log as nothing.
                nodes += fmt::format(
                    R"(, "null_{0}": {{"type": "Zendra.Equal", "inputs": {{"a": {1}, "b": {{"json": null}}}}}},
                    "out_{0}": {{"type": "Test.Log", "inputs": {{"value": {{"from": "null_{0}.result"}}}},
                        "next": {{"exit": "{2}"}}}})",
                    i, value, then);
            } else {
                nodes += fmt::format(R"(, "out_{0}": {{"type": "Test.Log", "inputs": {{"value": {1}}},
                    "next": {{"exit": "{2}"}}}})",
                                     i, value, then);
            }
        }
        // Ends the chain: the jump from the last output lands here. With no outputs this is out_0,
        // the node that the exit logs lead to.
        nodes += fmt::format(R"(, "out_{}": {{"type": "Zendra.Sequence"}})", outputs.size());
        std::string inputs = test.inputs;
        // The comma is needed only when literal inputs come before. With a null argumentInput the
        // event's argument is sent but wired to nothing.
        if (test.argumentInput)
            inputs +=
                fmt::format(R"({}"{}": {{"from": "go.argument_0"}})", inputs.empty() ? "" : ", ", test.argumentInput);
        // The opening quote of the type is closed by test.node, not here. So JSONAs", "settings":
        // {"asType": "Int"} yields a type and a settings member, while a plain class must bring
        // its own closing quote.
        const auto graph =
            RunGraph(fmt::format(R"({{"go": {{"type": "Zendra.CustomEvent", "settings": {{"argumentCount": 1}},
                "inputs": {{"name": "go"}}, "next": {{"trigger": "node.{}"}}}},
                "node": {{"type": "Ostwick.Json.{}, "inputs": {{{}}}, "next": {{{}}}}}{}}})",
                                 test.enter, test.node, inputs, next, nodes))
                ->GetGameObject();
        // All arguments go to the same graph, so whatever the node stored for one is still there
        // for the next. The cases on kept values rely on this.
        for (const Value& argument : test.arguments)
            SendCustomEvent(graph, "go", {argument});
        DestroyImmediate(graph);
        return Text::Join(TakeInfos(), "|");
    }

    static Ref<TextAsset> TextAssetOf(std::string text) {
        auto asset = New<TextAsset>();
        asset->text = std::move(text);
        return asset;
    }
};

JsonNode Json(std::string_view text) {
    return JsonNode::Parse(text);
}

// Rows with two arguments mostly send an acceptable value and then a wrong one. A repeated text
// after the second exit name means the earlier output was kept: "output|7|throw|7" for an Int that
// then meets the text "8". JSONAsArray differs, as a wrong kind leaves it with no text and no
// elements. Classes such as JSONAsInt leave by outputTrigger even when the key is missing.
TEST_F(JsonNodesTest, ReadingNodesStoreWhatTheirKindAcceptsAndLeaveByTheRightExit) {
    // 16777217 is the first whole number that a single cannot hold.
    const JsonNode document = Json(R"({"n": 7, "t": "7", "big": 16777217, "b": true, "o": {"k": 1}, "a": [10, 20]})");
    // 16777217 lies halfway between the singles 16777216 and 16777218 and rounds to the even one,
    // so Float rows expect 16777216 and Double rows the exact number. JSONAs with String refuses
    // the number 8, while JSONAsString turns 12 into text. On a fresh node nothing is stored yet:
    // JSONAsInt gives 0 for a missing key, and JSONAs logs an empty value and counts one failure.
    // The paths "a[1]" and "a.0" both index the array, giving 20 and 10.
    const Case cases[] = {
        {R"(JSONAs")", "input", "output throw", "", "jsonNodeInput", "value", Entering(Json("[1]"), JsonNode::Null()),
         "output|[1]|throw|[1]"},
        {R"(JSONAs", "settings": {"asType": "Object"})", "input", "output throw", R"("keyPathInput": "o")",
         "jsonNodeInput", "value dictionaryCollectionOutput{}", Entering(document, Json(R"({"o": [1]})"), Json("{}")),
         R"(output|{"k":1}|k=1|throw|{"k":1}|k=1|throw|{"k":1}|k=1)"},
        {R"(JSONAs", "settings": {"asType": "Array"})", "input", "output throw", R"("keyPathInput": "a")",
         "jsonNodeInput", "value listOutput[]", Entering(document, Json(R"({"a": {}})")),
         "output|[10,20]|10|20|throw|[10,20]|10|20"},
        {R"(JSONAs", "settings": {"asType": "String"})", "input", "output throw", R"("keyPathInput": "t")",
         "jsonNodeInput", "value", Entering(document, Json(R"({"t": 8})")), "output|7|throw|7"},
        {R"(JSONAs", "settings": {"asType": "Int"})", "input", "output throw", R"("keyPathInput": "n")",
         "jsonNodeInput", "value", Entering(document, Json(R"({"n": "8"})")), "output|7|throw|7"},
        {R"(JSONAs", "settings": {"asType": "Float"})", "input", "output throw", R"("keyPathInput": "big")",
         "jsonNodeInput", "value", Entering(document, Json(R"({"big": true})")), "output|16777216|throw|16777216"},
        {R"(JSONAs", "settings": {"asType": "Double"})", "input", "output throw", R"("keyPathInput": "big")",
         "jsonNodeInput", "value", Entering(document, Json(R"({"big": "1"})")), "output|16777217|throw|16777217"},
        {R"(JSONAs", "settings": {"asType": "Bool"})", "input", "output throw", R"("keyPathInput": "b")",
         "jsonNodeInput", "value", Entering(document, Json(R"({"b": 1})")), "output|True|throw|True"},
        {R"(JSONAsBoolean")", "inputTrigger", "outputTrigger", R"("keyPathInput": "b")", "jsonNodeInput", "boolOutput",
         Entering(document, Json("{}")), "outputTrigger|True|outputTrigger|True"},
        {R"(JSONAsDouble")", "inputTrigger", "outputTrigger", R"("keyPathInput": "big")", "jsonNodeInput",
         "doubleOutput", Entering(document, Json("{}")), "outputTrigger|16777217|outputTrigger|16777217"},
        {R"(JSONAsFloat")", "inputTrigger", "outputTrigger throwExit", R"("keyPathInput": "big")", "jsonNodeInput",
         "floatOutput", Entering(document, Json("{}")), "outputTrigger|16777216|throwExit|16777216"},
        {R"(JSONAsInt")", "inputTrigger", "outputTrigger", R"("keyPathInput": "n")", "jsonNodeInput", "intOutput",
         Entering(document, Json("{}")), "outputTrigger|7|outputTrigger|7"},
        {R"(JSONAsString")", "inputTrigger", "outputTrigger", R"("keyPathInput": "z")", "jsonNodeInput",
         "stringOutput stringOutput?", Entering(Json(R"({"z": null})"), Json(R"({"z": 12})")),
         "outputTrigger||True|outputTrigger|12|False"},
        {R"(JSONAsNode")", "inputTrigger", "outputTrigger throwExit", R"("keyPathInput": "o")", "jsonNodeInput",
         "jsonNodeOutput dictionaryCollectionOutput{}", Entering(document, Json(R"({"o": null})")),
         R"(outputTrigger|{"k":1}|k=1|throwExit|{"k":1}|k=1)"},
        {R"(JSONAsObject")", "inputTrigger", "outputTrigger throwExit", R"("keyPathInput": "o")", "jsonNodeInput",
         "jsonNodeOutput dictionaryCollectionOutput{}", Entering(document, Json(R"({"o": [1]})")),
         R"(outputTrigger|{"k":1}|k=1|throwExit|{"k":1}|k=1)"},
        {R"(JSONAsArray")", "inputTrigger", "outputTrigger", R"("keyPathInput": "a")", "jsonNodeInput",
         "jsonArrayOutput listOutput[]", Entering(document, Json(R"({"a": {"k": 1}})")),
         "outputTrigger|[10,20]|10|20|outputTrigger|"},
        // Fresh nodes, on paths that step into arrays by bracket or by dot, and on what is missing or of a kind.
        {R"(JSONAs", "settings": {"asType": "Int"})", "input", "output", R"("keyPathInput": "a[1]")", "jsonNodeInput",
         "value", Entering(document), "output|20"},
        {R"(JSONAs", "settings": {"asType": "Int"})", "input", "throw", R"("keyPathInput": "t")", "jsonNodeInput",
         "value", Entering(document), "throw|", 1},
        {R"(JSONAsInt")", "inputTrigger", "outputTrigger", R"("keyPathInput": "missing")", "jsonNodeInput", "intOutput",
         Entering(document), "outputTrigger|0"},
        {R"(JSONAsFloat")", "inputTrigger", "throwExit", R"("keyPathInput": "o.x")", "jsonNodeInput", "floatOutput",
         Entering(document), "throwExit|0"},
        {R"(JSONAsString")", "inputTrigger", "outputTrigger", R"("keyPathInput": "a.0")", "jsonNodeInput",
         "stringOutput", Entering(document), "outputTrigger|10"},
        {R"(JSONAsObject")", "inputTrigger", "throwExit", R"("keyPathInput": "a")", "jsonNodeInput", "jsonNodeOutput",
         Entering(document), "throwExit|"},
        {R"(JSONIsNull")", "inputTrigger", "outputTrigger", "", "jsonNode", "result",
         Entering(document["missing"], JsonNode::Null(), document, JsonNode()),
         "outputTrigger|True|outputTrigger|True|outputTrigger|False|outputTrigger|True"},
        {R"(JSONArrayToStringListNode")", "enter", "exit", "", "jsonArray", "list[]",
         Entering(Json(R"(["x", 2, true])")), "exit|x|2|true"},
    };
    for (const Case& test : cases) {
        // Names the row in a failed check, settings included, since many rows share a class.
        SCOPED_TRACE(test.node);
        EXPECT_EQ(Run(test), test.logged);
        // Must come after Run, which causes the failures. Taking them for each row, even when none
        // are expected, ties them to the row that raised them.
        EXPECT_EQ(TakeFailures().size(), test.failures);
    }
}

TEST_F(JsonNodesTest, BuildingAndTextNodesGiveTheirValues) {
    // The path "a.b" in its row reaches {"c":1}, two levels down.
    const Ref<TextAsset> sample = TextAssetOf(R"({"a": {"b": {"c": 1}}})");
    // Kept in a variable outside the table so that its text can be read again after the cases have
    // run.
    const Ref<TextAsset> untouched = TextAssetOf("[]");
    // JSONToString gives an empty text for a null node but {} when its input isn't wired.
    // JSONFromTextAsset meets one good asset, then broken text and an empty value: each of those
    // two logs the message before the exit name, counts as a failure and leaves the first output
    // in place.
    const Case cases[] = {
        {R"(JSONCreateNode")", "inputTrigger", "outputTrigger", "", nullptr, "jsonNode", Entering(Value()),
         "outputTrigger|{}"},
        {R"(JSONCreateArray")", "inputTrigger", "outputTrigger", "", nullptr, "jsonArrayOutput", Entering(Value()),
         "outputTrigger|[]"},
        {R"(JSONToString")", "inputTrigger", "outputTrigger", "", "jsonNodeInput", "stringOutput",
         Entering(Json(R"({"a": [1, 2], "b": {"c": "d"}})"), JsonNode::Null()),
         R"(outputTrigger|{"a":[1,2],"b":{"c":"d"}}|outputTrigger|)"},
        {R"(JSONToString")", "inputTrigger", "outputTrigger", "", nullptr, "stringOutput", Entering(Value()),
         "outputTrigger|{}"},
        {R"(JSONNodeGet")", "inputTrigger", "outputTrigger", "", nullptr, "jsonNode", Entering(Value()),
         R"(outputTrigger|{"testKey":"testValue","childNode":{"testArray":["Value1","Value2","Value3"]}})"},
        {R"(JSONFromTextAsset")", "enter", "exit", R"("keyPathInput": "a.b")", "textAssetInput",
         "jsonNodeOutput dictionaryCollectionOutput{}", Entering(sample, TextAssetOf("{"), Value()),
         R"(exit|{"c":1}|c=1|Не правильный json из TextAsset|exit|{"c":1}|c=1|Не правильный json из TextAsset|exit|{"c":1}|c=1)",
         2},
        {R"(JSONToTextAsset")", "enter", "exit", R"("jsonNode": {"json": {"a": 1}})", "textAsset", "",
         Entering(untouched), "exit"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.node);
        EXPECT_EQ(Run(test), test.logged);
        EXPECT_EQ(TakeFailures().size(), test.failures);
    }
    // The node was entered with {"a": 1} for this asset, and the asset's text is still expected to
    // be what it was.
    EXPECT_EQ(untouched->text, "[]");
}

// The created value has two readers: the adding node and, after it, the text node. The add reports
// True, yet the text is still {} or [], so each got its own value. A shared one would have shown
// {"a":1} or [1].
TEST_F(JsonNodesTest, EachReadOfACreatedValueIsANewOne) {
    // The path fits the container: a key for the object, an index for the array.
    for (const auto& [node, output, path] :
         {std::tuple{"JSONCreateNode", "jsonNode", "a"}, std::tuple{"JSONCreateArray", "jsonArrayOutput", "0"}}) {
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
        // Turning one side into std::string compares the characters; two const char pointers would
        // compare addresses.
        EXPECT_THAT(TakeInfos(), testing::ElementsAre("True", node == std::string("JSONCreateNode") ? "{}" : "[]"))
            << node;
    }
}

TEST_F(JsonNodesTest, AControllerHoldsWhatItParsedOrWasGiven) {
    const Type* type = Type::Find("Ostwick.Json.JSONController");
    // Stops the test here, because the pointer is dereferenced on the next line.
    ASSERT_NE(type, nullptr);
    const Value controller = type->Create();
    // Finds the one-argument method by name, invokes it on the shared controller, and returns the
    // text of the node held afterwards. State carries over from call to call, so the order of the
    // checks below matters.
    const auto call = [&](std::string_view method, const Value& argument) {
        type->FindMethod(method, 1)->Invoke(controller, std::span(&argument, 1));
        return type->FindMember("jsonNode")->Get(controller).As<JsonNode>().ToString();
    };
    // The blank after the colon is gone in the result, as the text is written anew from the parsed
    // node.
    EXPECT_EQ(call("Parse", std::string(R"({"a": [1]})")), R"({"a":[1]})");
    EXPECT_EQ(call("Set", Json("[true]")), "[true]");
    // The error comes out of Invoke itself, so the lambda never gets to read the member.
    EXPECT_THROW(call("Parse", std::string("{")), FormatError);
    // Read directly, since the failed call returned nothing. Finding the value given by Set shows
    // that a failed parse doesn't disturb the node already held.
    EXPECT_EQ(type->FindMember("jsonNode")->Get(controller).As<JsonNode>().ToString(), "[true]");
}

} // namespace
} // namespace Ostwick::Json
