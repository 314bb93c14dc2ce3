// JSON text, parsed, then read and written by key paths. The input is the text, then optionally a line "%%" and one
// operation a line: "get PATH", "make PATH" (a read that creates), "add PATH JSON", "set PATH JSON", "put PATH JSON"
// (both with creation), or "copy FROM TO" (sets a node of the tree itself elsewhere in it).
#include "foundation/json/flat_json_ext.h"
#include "support/fuzz_engine.h"

#include <regex>

namespace {

using namespace Zendra;
using namespace Ostwick::Json;
using Karvo::Fuzzing::Require;

/// Keys and indices alone, where a path means the same to a reader and a writer.
bool IsPlainPath(std::string_view path) {
    static const std::regex plain(R"([A-Za-z_]\w*(\[\d{1,6}\])?(\.\w+(\[\d{1,6}\])?)*)");
    return std::regex_match(path.begin(), path.end(), plain);
}

void CheckTree(const JsonNode& root) {
    std::string text;
    try {
        text = root.ToString();
    } catch (const StackOverflowError&) {
        return; // Deeper than text may be.
    }
    const JsonNode reread = JsonNode::Parse(text);
    Require(reread.ToString() == text, "text written from a tree reads back as the same text");
    const JsonNode clone = root.Clone();
    Require(clone.ToString() == text && clone.DeepEquals(root), "a clone is equal to the tree that it copies");
}

/// A value parsed from the operation's text; absent when it is none.
JsonNode ParsedValue(std::string_view text) {
    try {
        return JsonNode::Parse(text);
    } catch (const FormatError&) {
        return JsonNode();
    }
}

void Run(const JsonNode& root, std::string_view line) {
    const auto [verb, rest] = Karvo::Fuzzing::SplitAt(line, " ");
    const auto [path, argument] = Karvo::Fuzzing::SplitAt(rest, " ");
    if (verb == "get" || verb == "make") {
        FlatJSONExt::GetValueByKeyPath(root, path, verb == "make");
        return;
    }
    JsonNode value;
    if (verb == "copy")
        value = FlatJSONExt::GetValueByKeyPath(root, path);
    else
        value = ParsedValue(argument);
    if (value.IsAbsent())
        return;
    const std::string_view target = verb == "copy" ? argument : path;
    const bool create = verb == "put" || verb == "copy";
    bool stored = false;
    if (verb == "add")
        stored = FlatJSONExt::AddField(root, target, value, true);
    else if (verb == "set" || verb == "put" || verb == "copy")
        stored = FlatJSONExt::SetField(root, target, value, create);
    else
        return;
    // A last index on an object is written as a key of it but read through its array view, which it has none of.
    std::string lastKey;
    const bool indexesObject =
        target.ends_with(']') && !FlatJSONExt::GetParentValueByKeyPath(root, target, lastKey).IsArray();
    if (stored && IsPlainPath(target) && !indexesObject) {
        const JsonNode found = FlatJSONExt::GetValueByKeyPath(root, target);
        Require(found.IsSame(value) || (value.IsNull() && found.Kind() == JsonKind::Null),
                "a value that a writer stored is found at its path");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Karvo::Fuzzing::FuzzEngine::Get();
    const auto [text, operations] = Karvo::Fuzzing::SplitAt(Karvo::Fuzzing::AsText(data, size), "\n%%\n");
    JsonNode root;
    try {
        root = JsonNode::Parse(text);
    } catch (const FormatError&) {
        return 0;
    }
    if (root.IsAbsent())
        return 0;
    CheckTree(root);
    for (const std::string& line : Text::Split(operations, '\n')) {
        try {
            Run(root, line);
        } catch (const RangeError&) {
            // An index too far past the end of its array, or a path with nothing to name.
        } catch (const FormatError&) {
            // A key that is no index, on an array.
        } catch (const OverflowError&) {
            // An index past the 32-bit integers, on an array.
        } catch (const InvalidOperationError&) {
            // A node set inside itself.
        } catch (const StackOverflowError&) {
            // A tree deeper than may be compared.
        }
    }
    CheckTree(root);
    return 0;
}
