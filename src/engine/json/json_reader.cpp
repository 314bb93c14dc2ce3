#include "engine/json/json.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>

namespace Zendra {
namespace {

[[noreturn]] void Fail(std::string_view text, size_t offset, std::string_view reason) {
    const std::string_view before = text.substr(0, offset);
    const std::string_view line = before.substr(before.rfind('\n') + 1);
    const auto startsCharacter = [](char byte) { return (byte & 0xC0) != 0x80; };
    throw FormatError(fmt::format("line {}, column {}: {}", std::ranges::count(before, '\n') + 1,
                                  std::ranges::count_if(line, startsCharacter) + 1, reason));
}

/// The parser's reason without its own prefix and its quote of the input, which may be long or private.
std::string_view ReasonOf(const nlohmann::json::exception& error) {
    if (dynamic_cast<const nlohmann::json::out_of_range*>(&error))
        return "the number is too large";
    constexpr std::string_view Separator = " - ";
    std::string_view reason = error.what();
    reason = reason.substr(0, reason.find("; last read"));
    const size_t separator = reason.find(Separator);
    return separator == std::string_view::npos ? reason : reason.substr(separator + Separator.size());
}

/// Where the bracket stands that opens one level too many, in text that is well-formed up to there.
size_t OffsetOfExcessDepth(std::string_view text) {
    int depth = 0;
    bool quoted = false;
    for (size_t offset = 0; offset < text.size(); ++offset) {
        const char character = text[offset];
        if (character == '"')
            quoted = !quoted;
        else if (quoted)
            offset += character == '\\';
        else if (character == ']' || character == '}')
            --depth;
        else if ((character == '[' || character == '{') && ++depth > JsonNode::MaxDepth)
            return offset;
    }
    return text.size();
}

/// Takes the parser's events, whose names the parser dictates. A container joins its parent only when it is complete,
/// which spares the tree every search for cycles.
class TreeBuilder {
public:
    explicit TreeBuilder(std::string_view text) : _text(text) {}

    JsonNode Root() const { return _values.front(); }

    // NOLINTBEGIN(readability-identifier-naming)
    bool null() { return Push(JsonNode::Null()); }
    bool boolean(bool value) { return Push(value); }
    bool number_integer(int64_t value) { return Push(value); }
    bool number_unsigned(uint64_t value) { return Push(value); }
    bool number_float(double value, const std::string&) { return Push(value); }
    bool string(const std::string& text) { return Push(text); }
    static bool binary(const nlohmann::json::binary_t&) { return false; }

    bool start_object(size_t) { return Open(JsonNode::NewObject()); }
    bool key(const std::string& key) {
        _open.back().key = key;
        return true;
    }
    bool end_object() { return Close(std::move(_open.back().object)); }

    bool start_array(size_t) { return Open(JsonNode()); }
    bool end_array() {
        const auto first = _values.begin() + _open.back().firstElement;
        std::vector<JsonNode> elements(std::make_move_iterator(first), std::make_move_iterator(_values.end()));
        _values.erase(first, _values.end());
        return Close(JsonNode::NewArray(std::move(elements)));
    }

    bool parse_error(size_t bytesRead, const std::string&, const nlohmann::json::exception& error) const {
        Fail(_text, bytesRead - 1, ReasonOf(error));
    }
    // NOLINTEND(readability-identifier-naming)

private:
    struct Container {
        /// Absent for an array, whose elements wait in `_values`.
        JsonNode object;
        ptrdiff_t firstElement;
        std::string key;
    };

    bool Push(JsonNode value) {
        if (_open.empty() || _open.back().object.IsAbsent())
            _values.push_back(std::move(value));
        else
            _open.back().object.Set(_open.back().key, std::move(value));
        return true;
    }

    bool Open(JsonNode object) {
        if (_open.size() == JsonNode::MaxDepth)
            Fail(_text, OffsetOfExcessDepth(_text), fmt::format("nested deeper than {} levels", JsonNode::MaxDepth));
        _open.push_back({std::move(object), std::ssize(_values)});
        return true;
    }

    bool Close(JsonNode container) {
        _open.pop_back();
        return Push(std::move(container));
    }

    std::string_view _text;
    std::vector<Container> _open;
    std::vector<JsonNode> _values;
};

} // namespace

JsonNode JsonNode::Parse(std::string_view text) {
    if (text.empty())
        return {};
    // The parser would take a NUL for the end of the text and ignore the rest.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        Fail(text, nul, "unexpected NUL byte");
    TreeBuilder builder(text);
    nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    return builder.Root();
}

} // namespace Zendra
