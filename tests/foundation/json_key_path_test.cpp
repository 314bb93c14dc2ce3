/*
 * Walks JSON trees by textual key paths to read, add and set nodes, and turns records into JSON
 * and back. Each write case runs on two equal trees, one added to and one set, and compares the
 * whole serialized tree, so a half-made parent shows as a difference. Some failures give null
 * silently, some log messages and some throw; the tests pin down which. Logged messages pile up
 * until TakeInfos collects them, so it has to run between the steps whose messages are compared.
 */
#include "foundation/json/flat_json_ext.h"
#include "foundation/json/json_node_extension.h"
#include "support/engine_test.h"

namespace Ostwick::Json {
namespace {

using testing::ElementsAre;
using JsonKeyPathTest = Zendra::Testing::EngineTest;

TEST_F(JsonKeyPathTest, ReadsWithoutChangingTheTree) {
    const std::string text = R"({"list":[1,[2,3],{"name":"x"}],"n":5,"o":{"k":9}})";
    const JsonNode root = JsonNode::Parse(text);
    // A dot and brackets index a list alike: "list.2.name" and "list[2].name" reach the same node.
    // The empty path is the root itself, so its expected text is the whole input.
    const std::pair<const char*, const char*> found[] = {
        {"", text.c_str()}, {"list.2.name", R"("x")"}, {"list[2].name", R"("x")"}, {"list[1][0]", "2"}};
    for (const auto& [path, expected] : found)
        EXPECT_EQ(FlatJSONExt::GetValueByKeyPath(root, path).ToString(), expected) << path;
    // A missing key, an index out of range or one step into a number gives null, and the check
    // after the loop shows that this logs nothing.
    for (const char* path : {"a.b", "list[5]", "list[-1]", "a[0]", "n.x"})
        EXPECT_TRUE(FlatJSONExt::GetValueByKeyPath(root, path).IsNull()) << path;
    EXPECT_THAT(TakeInfos(), testing::IsEmpty());
    // A marker at the front of a step is the empty key.
    EXPECT_EQ(FlatJSONExt::GetValueByKeyPath(JsonNode::Parse(R"({"":[7]})"), "[][0]").ToString(), "7");

    // The second text is what the first message ends with. It need not be the whole unread path:
    // "n.x.y.z" reports only "z", and "o[0]" reports nothing.
    const std::pair<const char*, const char*> failing[] = {
        {"list.x", "x"}, {"n.x.y.z", "z"}, {"list[1", "[1"}, {"n[0].k", "k"}, {"o[0]", ""}};
    for (const auto& [path, rest] : failing) {
        EXPECT_TRUE(FlatJSONExt::GetValueByKeyPath(root, path).IsAbsent()) << path;
        // Each failure leaves two messages. Taking them inside the loop keeps one path's pair out
        // of the next comparison.
        EXPECT_THAT(TakeInfos(), ElementsAre(std::string("Нет поля по пути keyPath = ") + rest, testing::_));
    }
    EXPECT_EQ(root.ToString(), text);
}

TEST_F(JsonKeyPathTest, Writes) {
    struct Case {
        const char* before;
        const char* path;
        // Allows missing parents to be made. The last step does not need it: "[1]" on an empty
        // list stores 9 and pads index 0 with null.
        bool create;
        /// After adding, and after setting, the number 9; null when nothing is stored.
        const char* added;
        // Differs from the added text where a value is already there: over [7], adding to "a[0]"
        // is refused while setting gives [9]. A stored null counts as free, so adding replaces it.
        const char* set;
    };
    const Case cases[] = {
        {"{}", "a.b", true, R"({"a":{"b":9}})", R"({"a":{"b":9}})"},
        {"{}", "a.b", false, nullptr, nullptr},
        {"{}", "a[1].k", true, R"({"a":[null,{"k":9}]})", R"({"a":[null,{"k":9}]})"},
        {R"({"a":[7]})", "a[0]", false, nullptr, R"({"a":[9]})"},
        {R"({"a":null})", "a", false, R"({"a":9})", R"({"a":9})"},
        {"[]", "[1]", false, "[null,9]", "[null,9]"},
        {"{}", "a[1][1]", true, R"({"a":[null,[null,9]]})", R"({"a":[null,[null,9]]})"},
        // A key right after the brackets, with no ".", is a key of that element.
        {R"({"a":[7,{}]})", "a[1]k", false, R"({"a":[7,{"k":9}]})", R"({"a":[7,{"k":9}]})"},
        {R"({"a":5})", "a.b", true, nullptr, nullptr},
        {R"({"a":"text"})", "a.b.c", true, nullptr, nullptr},
        {R"({"a":[]})", "a[[2]", true, nullptr, nullptr},
    };
    for (const Case& test : cases) {
        const JsonNode adding = JsonNode::Parse(test.before);
        // The copy has to be taken before AddField runs, because a const JsonNode still lets its
        // tree be changed.
        const JsonNode setting = adding.Clone();
        EXPECT_EQ(FlatJSONExt::AddField(adding, test.path, JsonNode(9), test.create), test.added != nullptr)
            << test.path;
        EXPECT_EQ(FlatJSONExt::SetField(setting, test.path, 9, test.create), test.set != nullptr) << test.path;
        // A refused write must leave the tree as it was, even when creating parents is allowed.
        EXPECT_EQ(adding.ToString(), test.added ? test.added : test.before);
        EXPECT_EQ(setting.ToString(), test.set ? test.set : test.before);
    }

    // A float is widened as it is, not rounded to its shortest text. Graphs add through the same plain form.
    const Member& addForGraphs = *Type::Find("Ostwick.Json.FlatJSONExt")->FindMethod("AddField", 4);
    const std::pair<Value, const char*> plain[] = {{0.1f, "0.10000000149011612"}, {2.25, "2.25"}, {true, "true"}};
    for (const auto& [value, stored] : plain) {
        const JsonNode tree = JsonNode::NewObject();
        // A second tree is needed because adding does not overwrite a "k" that is already stored.
        const JsonNode graphTree = JsonNode::NewObject();
        EXPECT_TRUE(FlatJSONExt::AddField(tree, "k", value)) << stored;
        EXPECT_TRUE(addForGraphs.Invoke({}, std::vector<Value>{graphTree, "k", value, false}).As<bool>()) << stored;
        EXPECT_EQ(tree.ToString(), fmt::format(R"({{"k":{}}})", stored));
        EXPECT_EQ(graphTree.ToString(), tree.ToString());
    }

    const JsonNode root = JsonNode::Parse(R"({"a":[]})");
    // The key is free, so the refusal comes from the 64-bit integer type of the value.
    EXPECT_FALSE(FlatJSONExt::AddField(root, "k", Value(int64_t{1})));
    EXPECT_FALSE(addForGraphs.Invoke({}, std::vector<Value>{root, "k", int64_t{1}, false}).As<bool>());
    EXPECT_THROW(FlatJSONExt::SetField(root, "", 1), RangeError);
    EXPECT_THROW(FlatJSONExt::SetField(root, "a.x", 1), FormatError);
    EXPECT_THROW(FlatJSONExt::SetField(root, "a[2000000000]", 1), RangeError);
    EXPECT_THROW(FlatJSONExt::SetField(root, "a[2000000000].k", 1, true), RangeError);
    // Here the unclosed bracket is in the last step, which throws. In an earlier step, as below,
    // it logs and returns false.
    EXPECT_THROW(FlatJSONExt::SetField(root, "a[1", 1, true), RangeError);
    // An unclosed bracket is a broken path, not an index out of reach.
    TakeInfos();
    bool written = true;
    EXPECT_NO_THROW(written = FlatJSONExt::SetField(root, "a[2000000000.k", 1, true));
    EXPECT_FALSE(written);
    EXPECT_THAT(TakeInfos(), ElementsAre("Нет поля по пути keyPath = [2000000000", testing::_));
    EXPECT_EQ(root.ToString(), R"({"a":[]})");
}

TEST_F(JsonKeyPathTest, ARealKeyIsWhatTheBracketsHold) {
    // The key ends at the first closing bracket after the opening one, so "a[b]c]" gives "b". Text
    // without brackets is its own key.
    for (const auto& [key, expected] : {std::pair{"[3]", "3"}, {"k", "k"}, {"a[b]c]", "b"}, {"[]", ""}})
        EXPECT_EQ(FlatJSONExt::ConvertToRealKey(key), expected) << key;
    for (const char* key : {"a[1", "a]b[", "["})
        EXPECT_THAT([&] { FlatJSONExt::ConvertToRealKey(key); },
                    testing::ThrowsMessage<RangeError>(testing::HasSubstr("is not closed")))
            << key;
}

struct Score final : Object, IJsonDecoding, IJsonEncoding {
    // A record without "points" decodes to 0, which the second element of the list below relies
    // on.
    void Decode(const JsonNode& node) override { points = node["points"].AsInt(); }
    void Encode(const JsonNode& node) const override { node.Set("points", points); }
    int points = 0;
};

TEST_F(JsonKeyPathTest, RecordsAndFields) {
    const JsonNode root = JsonNode::Parse(R"({"all":[{"points":3},{}],"a":{"b":1}})");
    const auto scores = JsonNodeExtension::DecodeArray<Score>(root["all"]);
    ASSERT_EQ(scores.size(), 2);
    EXPECT_EQ(JsonNodeExtension::ToJson(*scores[0]), R"({"points":3})");
    const Member& toJson = *Type::Find("Ostwick.Json.JsonNodeExtension")->FindMethod("ToJson", 1);
    EXPECT_EQ(toJson.Invoke({}, std::vector<Value>{scores[1]}).As<std::string>(), R"({"points":0})") << "for a graph";
    EXPECT_THROW(toJson.Invoke({}, std::vector<Value>{Value()}), NullReferenceError);
    // An object in place of a list decodes to no records instead of failing.
    EXPECT_TRUE(JsonNodeExtension::DecodeArray<Score>(root["a"]).empty());
    EXPECT_EQ(JsonNodeExtension::GetByKeyPath(root, "a.b").AsInt(), 1);
    EXPECT_TRUE(JsonNodeExtension::GetByKeyPath(root, "x.y").IsAbsent());

    JSONNodeField field;
    EXPECT_EQ(field.GetValue().ToString(), "{}");
    // Setting a node does not change what GetValue returns; the node is read back through
    // FactValue.
    field.SetValue(root["a"]);
    EXPECT_EQ(field.GetValue().ToString(), "{}");
    EXPECT_EQ(field.FactValue().ToString(), R"({"b":1})");
}

} // namespace
} // namespace Ostwick::Json
