/*
 * Checks JsonNode by parsing text and writing it back, by reading values as other kinds and by
 * editing trees in place. A node that refers to a container acts as a shared handle, so a const
 * JsonNode can still change the tree and its copies see the change. Indexing a missing member
 * gives a placeholder, which enters the tree only when certain calls use it. Two randomized tests
 * repeat each edit on a plain vector and compare the two after every step.
 */
#include "engine/json/json.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include <random>

namespace Zendra {
namespace {

using namespace std::string_literals;

// The innermost pair is an empty array, so a depth of 3 gives "[[[]]]".
std::string Nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(Json, TextComesBackUnchanged) {
    // The texts are already in the writer's own form, so equality tests reading and writing
    // together. 9007199254740993 is one above 2 to the 53rd, which a double cannot hold, so
    // integers must not pass through one on the way.
    for (const std::string& text :
         {R"({"z":1,"a":[true,false,null,{},[]],"":"Привет \"\\\n\u0000\u001f"})"s, Nested(JsonNode::MaxDepth),
          "[9223372036854775807,-9223372036854775808,9007199254740993]"s,
          "[0.1,-0.0000012345678901234567,1e+21,5e-324,1.7976931348623157e+308]"s})
        EXPECT_EQ(JsonNode::Parse(text).ToString(), text);
    // Empty text gives an absent node, whereas a lone space is an error in the malformed cases
    // below.
    EXPECT_TRUE(JsonNode::Parse("").IsAbsent());
    EXPECT_EQ(JsonNode::Parse(R"({"a":1,"b":2,"a":3})").ToString(), R"({"a":3,"b":2})");
    // One above the largest int64_t, so the value is kept as a floating-point number.
    EXPECT_FALSE(JsonNode::Parse("9223372036854775808").IsInteger());
}

TEST(Json, ARepeatedKeyKeepsItsFirstPlaceAndTakesTheLastValue) {
    // The two counts cover both ways of storing members, the plain list and the index. With 3 the
    // text is k0, k1, k2 and k1 again with -1, and the result is {"k0":0,"k1":-1,"k2":2}.
    for (const int count : {3, 40}) {
        std::string text = "{";
        std::string expected = "{";
        for (int index = 0; index < count; ++index) {
            text += fmt::format("\"k{}\":{},", index, index);
            expected += fmt::format("\"k{}\":{}{}", index, index == 1 ? -1 : index, index + 1 < count ? "," : "}");
        }
        text += "\"k1\":-1}";
        const JsonNode object = JsonNode::Parse(text);
        EXPECT_EQ(object.ToString(), expected);
        EXPECT_EQ(object.Count(), count);
        EXPECT_EQ(object.Find(fmt::format("k{}", count - 1)).AsInt(), count - 1);
        EXPECT_EQ(object.Find("k1").AsInt(), -1);
        // "k" begins every key here, so a lookup that compared only a prefix would find something.
        EXPECT_TRUE(object.Find("k").IsAbsent());
    }
}

TEST(Json, WritesWhatCanBeReadBack) {
    // JSON has no form for NaN or infinity, so they are written as null. 0.1F shows its exact
    // value after widening to double, and the stray byte becomes the replacement character, which
    // keeps the output valid UTF-8.
    EXPECT_EQ(JsonNode::NewArray({1e5, 0.1F, NAN, INFINITY, "a\xFFz", JsonNode()}).ToString(),
              "[100000,0.10000000149011612,null,null,\"a\uFFFDz\",null]");
    EXPECT_EQ(JsonNode::Parse(R"({"a":[1,{}],"b":2})").ToString(2),
              "{\n  \"a\": [\n    1,\n    {}\n  ],\n  \"b\": 2\n}");
}

TEST(Json, MalformedTextNamesThePlace) {
    // Columns count characters, not bytes: the two-byte letter in the first case takes one column,
    // which puts the question mark at 8. The suffix on the case with a zero byte keeps the text
    // from ending there. In the last case the bracket inside the string and the closed pair add no
    // depth, so column 512 of the second line opens level 513.
    const std::pair<std::string, const char*> cases[] = {
        {"{\n  \"я\": ?}", "line 2, column 8: "},
        {"[1,", "line 1, column 4: "},
        {"1 2", "line 1, column 3: "},
        {" ", "line 1, column 2: "},
        {"1\0x"s, "line 1, column 2: "},
        {"\"\xFF\"", "line 1, column 2: "},
        {"1e999", "line 1, column 5: the number is too large"},
        {"[\"\\\"[\",[],\n" + Nested(100'000), "line 2, column 512: nested deeper"},
    };
    for (const auto& [text, start] : cases)
        EXPECT_THAT([&] { JsonNode::Parse(text); }, testing::ThrowsMessage<FormatError>(testing::StartsWith(start)));
}

TEST(Json, MalformedTextSaysWhatIsWrong) {
    // The column is that of the last character read. In [1 "x"] the stray string spans columns 4
    // to 6 and is reported at 6. A misplaced 1e999 is reported as misplaced, not as too large. The
    // byte sequences starting with E0, ED and F4 are an overlong form, an encoded surrogate and a
    // code point above U+10FFFF, each refused at its second byte.
    const std::pair<std::string, const char*> cases[] = {
        {"{\"a\" 1}", "line 1, column 6: unexpected number literal; expected ':'"},
        {"{1:2}", "line 1, column 2: unexpected number literal; expected string literal"},
        {"{\"a\":1,}", "line 1, column 8: unexpected '}'; expected string literal"},
        {"{\"a\":1 \"b\":2}", "line 1, column 10: unexpected string literal; expected '}'"},
        {"[1 \"x\"]", "line 1, column 6: unexpected string literal; expected ']'"},
        {"[1 1e999]", "line 1, column 8: unexpected number literal; expected ']'"},
        {"[1 tru]", "line 1, column 7: invalid literal"},
        {"1 2", "line 1, column 3: unexpected number literal; expected end of input"},
        {"[1,", "line 1, column 4: unexpected end of input; expected '[', '{', or a literal"},
        {"?", "line 1, column 1: invalid literal"},
        {"[-]", "line 1, column 3: invalid number; expected digit after '-'"},
        {"1.", "line 1, column 3: invalid number; expected digit after '.'"},
        {"1e", "line 1, column 3: invalid number; expected '+', '-', or digit after exponent"},
        {"1e+", "line 1, column 4: invalid number; expected digit after exponent sign"},
        {"-1e999", "line 1, column 6: the number is too large"},
        {"\"\\x\"", "line 1, column 3: invalid string: forbidden character after backslash"},
        {"\"\\u12G4\"", "line 1, column 6: invalid string: '\\u' must be followed by 4 hex digits"},
        {"\"\\ud800x\"",
         "line 1, column 8: invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF"},
        {"\"\\ud800\\u0041\"",
         "line 1, column 13: invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF"},
        {"\"\\udc00\"", "line 1, column 7: invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF"},
        {"\"abc", "line 1, column 5: invalid string: missing closing quote"},
        {"\"\t\"", "line 1, column 2: invalid string: control character U+0009 (HT) must be escaped to \\u0009 or \\t"},
        {"\"\x1F\"", "line 1, column 2: invalid string: control character U+001F (US) must be escaped to \\u001F"},
        {"\"\xE0\x80\x80\"", "line 1, column 3: invalid string: ill-formed UTF-8 byte"},
        {"\"\xED\xA0\x80\"", "line 1, column 3: invalid string: ill-formed UTF-8 byte"},
        {"\"\xF4\x90\x80\x80\"", "line 1, column 3: invalid string: ill-formed UTF-8 byte"},
        {"\"\xC3", "line 1, column 3: invalid string: ill-formed UTF-8 byte"},
        {"\xEF\xBBx", "line 1, column 2: invalid BOM; must be 0xEF 0xBB 0xBF if given"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_THAT([&] { JsonNode::Parse(text); }, testing::ThrowsMessage<FormatError>(testing::StrEq(message)));
}

TEST(Json, NumbersReadExactlyAndAsWritten) {
    // Each row holds the input, the text written back and whether the node is an integer. A point
    // or an exponent makes a number floating-point even if its value is whole, so 1E2 is written
    // as 100 yet is no integer. Only the floating-point zero keeps its minus sign. 2e-324 is less
    // than half the smallest positive double and rounds to zero, while numbers beyond int64_t lose
    // digits instead of failing.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"-0", "0", true},
        {"-0.0", "-0", false},
        {"1E2", "100", false},
        {"0.1e1", "1", false},
        {"1e-999", "0", false},
        {"-1e-400", "-0", false},
        {"2e-324", "0", false},
        {"1e308", "1e+308", false},
        {"-9223372036854775809", "-9.223372036854776e+18", false},
        {"18446744073709551615", "1.8446744073709552e+19", false},
        {"123456789012345678901234567890", "1.2345678901234568e+29", false},
        {"[-129,-128,1023,1024]", "[-129,-128,1023,1024]", false},
        {"\xEF\xBB\xBF [true,null]", "[true,null]", false},
        {R"("\ud83d\ude00\u00e9\/\b")", "\"\U0001F600\u00E9/\\b\"", false},
    };
    for (const auto& [text, written, integer] : cases) {
        const JsonNode node = JsonNode::Parse(text);
        EXPECT_EQ(std::pair(node.ToString(), node.IsInteger()), std::pair(std::string(written), integer)) << text;
    }
}

TEST(Json, ReadsAcrossKinds) {
    // The first column is both the input and the expected ToString, followed by the int, int64,
    // double, bool and text readings. Fractions are cut toward zero, so -2.75 reads as -2, and
    // 1e+30 stops at the largest integer of each width. Text holding a number is parsed for the
    // type asked for: 9007199254740993 is exact as int64_t but rounds to 2 to the 53rd as a
    // double.
    const std::tuple<const char*, int32_t, int64_t, double, bool, const char*> cases[] = {
        {"-2.75", -2, -2, -2.75, true, "-2.75"},
        {"1e+30", INT32_MAX, INT64_MAX, 1e30, true, "1e+30"},
        {"0", 0, 0, 0, false, "0"},
        {"true", 1, 1, 1, true, "true"},
        {R"("9007199254740993")", INT32_MAX, 9007199254740993, 0x1p53, true, "9007199254740993"},
        {R"("1.5")", 1, 1, 1.5, true, "1.5"},
        {R"("False")", 0, 0, 0, false, "False"},
        {"null", 0, 0, 0, false, ""},
        {"[1]", 0, 0, 0, false, ""},
    };
    for (const auto& expected : cases) {
        const JsonNode node = JsonNode::Parse(std::get<0>(expected));
        EXPECT_EQ(
            std::tuple(node.ToString(), node.AsInt(), node.AsInt64(), node.AsDouble(), node.AsBool(), node.AsText()),
            expected);
    }
}

TEST(Json, APlaceholderStoresTheDefaultThatItIsReadAs) {
    const JsonNode root = JsonNode::NewObject();
    // Comparing a placeholder or reading it as text stores nothing, so the object still has no
    // members two lines later.
    EXPECT_TRUE(root["a"]["b"][0] == nullptr);
    EXPECT_EQ(root["a"].AsText(), "");
    EXPECT_EQ(root.Count(), 0);

    // Reading a placeholder as a number or a flag does store the default, which is why "number"
    // and "flag" appear in the final text.
    EXPECT_EQ(root["number"].AsFloat(), 0);
    EXPECT_FALSE(root["flag"].AsBool());
    // One Add creates both missing levels, the object "meta" and the array "data".
    root["meta"]["data"].AsArray().Add(1);
    const JsonNode held = root["held"];
    // The first Set turns the placeholder into an object inside root. The handle then refers to
    // that object, so the second Set adds to it and does not start another.
    held.Set("a", 1);
    // Storing a placeholder writes null under the new key and leaves "missing" out of root.
    held.Set("b", root["missing"]);
    EXPECT_TRUE(held.IsSame(root["held"]));
    // An index past the end and a text key on an array both read as 0 here, and neither changes
    // the array, which stays [1].
    EXPECT_EQ(root["meta"]["data"][5].AsInt() + root["meta"]["data"]["key"].AsInt(), 0);
    EXPECT_EQ(root.ToString(), R"({"number":0,"flag":false,"meta":{"data":[1]},"held":{"a":1,"b":null}})");
}

TEST(Json, AStalePlaceholderOverwritesNothing) {
    const JsonNode root = JsonNode::NewObject();
    const JsonNode number = root["number"];
    const JsonNode list = root["list"];
    root.Set("number", 5);
    root["list"].Add(1);
    // The placeholder was taken before the member existed. It must look again when used, or
    // reading it would put its default 0 over the 5.
    EXPECT_EQ(number.AsInt(), 5);
    // For the same reason this joins the list made through the other placeholder and does not
    // replace it.
    list.Add(2);
    EXPECT_EQ(root.ToString(), R"({"number":5,"list":[1,2]})");
}

TEST(Json, MisuseIsHarmlessOrAnError) {
    const JsonNode scalar = 1;
    EXPECT_TRUE(scalar["key"].IsAbsent() && scalar[0].IsAbsent() && scalar.AsArray().IsAbsent());
    EXPECT_FALSE(scalar.Set("key", 1) || scalar.Add(1) || scalar.Remove(0));
    // Indexing a scalar is tolerated and gives an absent node, but reading a value from that node
    // throws.
    EXPECT_THROW(scalar["key"].AsInt(), NullReferenceError);
    EXPECT_THROW(JsonNode().ToString(), NullReferenceError);

    const JsonNode array = JsonNode::NewArray({1, 2});
    // With two elements, index 2 is just past the end. Set and Insert throw for a bad index, while
    // Remove reports it by returning false.
    EXPECT_THROW(array.Set(2, 0), RangeError);
    EXPECT_THROW(array.Insert(-1, 0), RangeError);
    EXPECT_FALSE(array.Remove(2));
    // The calls run from left to right: [1,2] becomes [1,3,2], then [3,2], then [3,4].
    EXPECT_TRUE(array.Insert(1, 3) && array.Remove(0) && array.Set(1, 4));
    EXPECT_EQ(array.ToString(), "[3,4]");
}

TEST(Json, ScalarsCompareByValueAndContainersByIdentity) {
    EXPECT_TRUE(JsonNode(2) == JsonNode(2.0));
    // Converting the integer to double would round it to 2 to the 53rd and make the two equal, so
    // mixed numbers must be compared exactly.
    EXPECT_FALSE(JsonNode(9007199254740993) == JsonNode(0x1p53));
    EXPECT_FALSE(JsonNode(1) == JsonNode(true));
    EXPECT_TRUE(JsonNode("a").Data()->Equals(*JsonNode("a").Data()));

    const JsonNode tree = JsonNode::Parse(R"({"a":[1,{"b":null}],"c":"d"})");
    const JsonNode copy = tree.Clone();
    EXPECT_FALSE(copy == tree);
    // Deep comparison ignores the order of members and takes 1 and 1.0 as equal.
    EXPECT_TRUE(copy.DeepEquals(JsonNode::Parse(R"({"c":"d","a":[1.0,{"b":null}]})")));
    copy["a"][1].Clear();
    // The changed object still has one member and its value is still null, so only the key tells
    // them apart. A clone that shared containers with the tree would have changed both, and they
    // would compare equal.
    copy["a"][1].Set("other", nullptr);
    EXPECT_FALSE(copy.DeepEquals(tree));
}

TEST(Json, ObjectsKeepTheirOrderThroughGrowthAndRemoval) {
    // The fixed seed gives the same edits on every run, so a failing step number can be reached
    // again.
    std::minstd_rand random(1);
    // Small objects are a plain list and larger ones indexed: parsed ones start on either side of the border.
    for (const int start : {0, 1, 16, 17, 40}) {
        std::vector<std::string> order;
        std::vector<std::string> members;
        for (int index = 0; index < start; ++index) {
            // Since 7 and 100 share no factor, the keys are distinct for these counts, and they
            // wrap around (index 15 gives 5), so insertion order differs from numeric order.
            order.push_back(std::to_string(index * 7 % 100));
            members.push_back(fmt::format("\"{}\":\"{}\"", order.back(), order.back()));
        }
        const JsonNode object = JsonNode::Parse(fmt::format("{{{}}}", fmt::join(members, ",")));
        for (int step = 0; step < 6000; ++step) {
            const std::string key = std::to_string(random() % 100);
            const bool growing = step / 1000 % 2 == 0;
            // Phases of 1000 steps alternate. In a growing one about one step in ten removes, in a
            // shrinking one about nine in ten do, which carries the object back and forth across
            // the border between its two forms.
            if ((random() % 10 != 0) != growing) {
                // The model holds a key at most once, so erasing one element must match a
                // successful Remove.
                ASSERT_EQ(object.Remove(key), std::erase(order, key) == 1);
            } else {
                object.Set(key, key);
                // Setting a key that is already there keeps its place, so the model is extended
                // only for a new one.
                if (std::ranges::count(order, key) == 0)
                    order.push_back(key);
            }
            ASSERT_EQ(object.Count(), std::ssize(order)) << "from " << start << " at step " << step;
            ASSERT_EQ(object.Find(key).IsAbsent(), std::ranges::count(order, key) == 0);
        }
        // The last phase shrinks the object. If it ended empty, the walk below would prove
        // nothing.
        ASSERT_FALSE(order.empty());
        std::vector<std::string> visited;
        for (const auto& [key, value] : object.Members()) {
            // The object is emptied on the first turn of the loop, yet the walk must still deliver
            // every member in order.
            object.Clear();
            visited.push_back(value.AsText());
        }
        EXPECT_EQ(visited, order) << "from " << start;
    }
}

TEST(Json, ArraysKeepTheirOrderThroughGrowthAndRemoval) {
    std::minstd_rand random(2);
    // Short arrays are held in place and longer ones in a buffer: parsed ones start on either side of the border.
    for (const int start : {0, 1, 3, 4, 9}) {
        std::vector<std::string> model;
        model.reserve(start);
        for (int index = 0; index < start; ++index)
            model.push_back(fmt::format("p{}", index));
        // Joining an empty list between the quotes would give an array with one empty string, so
        // the empty start is written out.
        const JsonNode array = JsonNode::Parse(start == 0 ? "[]" : fmt::format("[\"{}\"]", fmt::join(model, "\",\"")));
        for (int step = 0; step < 600; ++step) {
            // The position may equal the size, which allows insertion at the end. Removal and
            // replacement skip that value.
            const size_t at = random() % (model.size() + 1);
            const std::string text = fmt::format("s{}", step);
            const bool growing = step / 40 % 2 == 0;
            if (step % 150 == 149) {
                array.Clear();
                model.clear();
            } else if ((random() % 3 != 0) == growing) {
                ASSERT_TRUE(array.Insert(static_cast<int64_t>(at), text));
                model.insert(model.begin() + static_cast<ptrdiff_t>(at), text);
            } else if (at < model.size() && random() % 2 == 0) {
                ASSERT_TRUE(array.Remove(static_cast<int64_t>(at)));
                model.erase(model.begin() + static_cast<ptrdiff_t>(at));
            } else if (at < model.size()) {
                // Replacing an element with an empty node stores null and keeps the length. The
                // model marks it with the word "null", which no other entry can equal because they
                // begin with p or s.
                ASSERT_TRUE(array.Set(static_cast<int64_t>(at), JsonNode()));
                model[at] = "null";
            }
            ASSERT_EQ(array.Count(), std::ssize(model));
            std::vector<std::string> texts;
            for (const JsonNode& element : array.Elements())
                texts.push_back(element.IsNull() ? "null" : element.AsText());
            ASSERT_EQ(texts, model) << "from " << start << " at step " << step;
        }
        EXPECT_TRUE(array.Clone().DeepEquals(array));
        EXPECT_EQ(JsonNode::Parse(array.ToString()).ToString(), array.ToString());
    }
}

TEST(Json, ACycleIsRefusedButSharingIsNot) {
    const JsonNode root = JsonNode::Parse(R"({"a":{"b":[]}})");
    EXPECT_THROW(root.Set("self", root), InvalidOperationError);
    // The cycle is hidden in a new array that wraps root, so the check must look inside the added
    // value and not only at its top.
    EXPECT_THROW(root["a"]["b"].Add(JsonNode::NewArray({root})), InvalidOperationError);
    root.Set("shared", root["a"]["b"]);
    // "shared" and "b" are one array, so this element appears in both places.
    root["shared"].Add(1);
    EXPECT_EQ(root.ToString(), R"({"a":{"b":[1]},"shared":[1]})");
}

TEST(Json, ATreeGrownTooDeepNeverExhaustsTheStack) {
    const JsonNode root = JsonNode::NewObject();
    JsonNode leaf = root;
    // Each turn adds an object inside an array, so the tree ends up 100,000 containers deep.
    for (int level = 0; level < 50'000; ++level) {
        leaf["list"].Add(JsonNode::NewObject());
        leaf = leaf["list"][0];
    }
    EXPECT_THROW(root.ToString(), StackOverflowError);
    EXPECT_THROW(root.Clone(), StackOverflowError);
    EXPECT_THROW(root.DeepEquals(root["list"][0]), StackOverflowError);
    // The search for a cycle must cope with this depth and still find root above leaf, so it
    // reports the cycle and not the depth.
    EXPECT_THROW(leaf.Set("root", root), InvalidOperationError);
    // Each turn lengthens a chain of placeholders that are never stored. The exception is the
    // loop's only way out.
    EXPECT_THROW(while (true) leaf = leaf["missing"], StackOverflowError);
}

} // namespace
} // namespace Zendra
