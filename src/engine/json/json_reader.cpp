#include "engine/json/json.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <limits>

namespace Zendra {
namespace {

constexpr std::string_view AnyValue = "'[', '{', or a literal";
constexpr std::string_view IllFormedUtf8 = "invalid string: ill-formed UTF-8 byte";
constexpr std::string_view MissingHexDigits = "invalid string: '\\u' must be followed by 4 hex digits";
constexpr std::string_view LoneHighSurrogate =
    "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF";
constexpr std::string_view LoneLowSurrogate = "invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF";

[[noreturn]] void Fail(std::string_view text, size_t offset, std::string_view reason) {
    const std::string_view before = text.substr(0, offset);
    const std::string_view line = before.substr(before.rfind('\n') + 1);
    const auto startsCharacter = [](char byte) { return (byte & 0xC0) != 0x80; };
    throw FormatError(fmt::format("line {}, column {}: {}", std::ranges::count(before, '\n') + 1,
                                  std::ranges::count_if(line, startsCharacter) + 1, reason));
}

std::string ControlCharacterReason(unsigned char byte) {
    static constexpr std::array<std::string_view, 0x20> Names = {
        "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",  "VT",  "FF", "CR", "SO", "SI",
        "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US"};
    std::string_view shortly;
    switch (byte) {
    case '\b': shortly = " or \\b"; break;
    case '\t': shortly = " or \\t"; break;
    case '\n': shortly = " or \\n"; break;
    case '\f': shortly = " or \\f"; break;
    case '\r': shortly = " or \\r"; break;
    default: break;
    }
    return fmt::format("invalid string: control character U+{:04X} ({}) must be escaped to \\u{:04X}{}", byte,
                       Names[byte], byte, shortly);
}

bool IsDigit(char character) {
    return character >= '0' && character <= '9';
}

/// Neither a quote, a backslash, a control character nor part of a multibyte character.
bool IsPlain(char character) {
    const auto byte = static_cast<unsigned char>(character);
    return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
}

void AppendUtf8(std::string& out, char32_t code) {
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (code < 0x80) {
        out += byte(code);
    } else if (code < 0x800) {
        out += byte(0xC0 | (code >> 6));
        out += byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += byte(0xE0 | (code >> 12));
        out += byte(0x80 | ((code >> 6) & 0x3F));
        out += byte(0x80 | (code & 0x3F));
    } else {
        out += byte(0xF0 | (code >> 18));
        out += byte(0x80 | ((code >> 12) & 0x3F));
        out += byte(0x80 | ((code >> 6) & 0x3F));
        out += byte(0x80 | (code & 0x3F));
    }
}

/// Scalars never change, so every document shares one node for each literal and each small integer.
class SharedScalars {
public:
    static constexpr int64_t Smallest = -128;
    static constexpr int64_t Largest = 1023;

    static const SharedScalars& Get() {
        static const SharedScalars scalars;
        return scalars;
    }

    const JsonNode& Integer(int64_t value) const { return _integers[value - Smallest]; }

    JsonNode null = JsonNode::Null();
    JsonNode yes = true;
    JsonNode no = false;

private:
    SharedScalars() {
        for (int64_t value = Smallest; value <= Largest; ++value)
            _integers[value - Smallest] = JsonNode(value);
    }

    std::array<JsonNode, Largest - Smallest + 1> _integers;
};

} // namespace

/// Reads a whole document. A container joins its parent only when it is complete, which spares the tree every search
/// for cycles. On malformed text the place named is the byte that cannot be read, or the last byte of a token that
/// does not belong where it stands.
class JsonReader {
public:
    explicit JsonReader(std::string_view text)
        : _text(text), _at(text.data()), _end(text.data() + text.size()), _scalars(SharedScalars::Get()) {}

    JsonNode Document() {
        SkipByteOrderMark();
        SkipSpace();
        JsonNode root = Value();
        SkipSpace();
        if (_at != _end)
            Unexpected("end of input");
        return root;
    }

private:
    /// The text holds no NUL, so one stands for its end.
    char Peek() const { return _at == _end ? '\0' : *_at; }

    [[noreturn]] void FailAt(const char* at, std::string_view reason) const {
        Fail(_text, static_cast<size_t>(at - _text.data()), reason);
    }

    void SkipByteOrderMark() {
        for (const char byte : {'\xEF', '\xBB', '\xBF'}) {
            if (Peek() != byte) {
                if (_at == _text.data())
                    return;
                FailAt(_at, "invalid BOM; must be 0xEF 0xBB 0xBF if given");
            }
            ++_at;
        }
    }

    void SkipSpace() {
        while (_at != _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t'))
            ++_at;
    }

    /// Names the token that stands at the cursor, which is not the `expected` one.
    [[noreturn]] void Unexpected(std::string_view expected) {
        const char* last = _at;
        std::string_view name;
        switch (Peek()) {
        case '\0': name = "end of input"; break;
        case '[': name = "'['"; break;
        case ']': name = "']'"; break;
        case '{': name = "'{'"; break;
        case '}': name = "'}'"; break;
        case ':': name = "':'"; break;
        case ',': name = "','"; break;
        case 't': name = "true literal"; break;
        case 'f': name = "false literal"; break;
        case 'n': name = "null literal"; break;
        case '"': name = "string literal"; break;
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9': name = "number literal"; break;
        default: FailAt(_at, "invalid literal");
        }
        if (name.ends_with("literal")) {
            std::string buffer;
            if (name.starts_with("string"))
                String(buffer);
            else if (name.starts_with("number"))
                SkipNumber();
            else
                Literal(name.substr(0, name.find(' ')));
            last = _at - 1;
        }
        FailAt(last, fmt::format("unexpected {}; expected {}", name, expected));
    }

    /// Reads one whole value. Containers are kept on a stack of their own rather than by recursion, which deep
    /// nesting would make costly: each return from hundreds of levels down would be mispredicted.
    JsonNode Value() {
        while (true) {
            JsonNode value;
            switch (Peek()) {
            case '{':
                Open();
                if (Peek() == '}') {
                    ++_at;
                    value = JsonNode::NewObject();
                    break;
                }
                _open.push_back({true, _members.size()});
                Key();
                continue;
            case '[':
                Open();
                if (Peek() == ']') {
                    ++_at;
                    value = JsonNode::NewArray(std::vector<JsonNode>());
                    break;
                }
                _open.push_back({false, _elements.size()});
                continue;
            default: value = Scalar(); break;
            }
            // The value is complete: it joins the innermost open container, which may be complete in turn.
            while (true) {
                if (_open.empty())
                    return value;
                const Container container = _open.back();
                if (container.object)
                    _members.back().value = std::move(value);
                else
                    _elements.push_back(std::move(value));
                if (!AtClose(container.object ? '}' : ']', container.object ? "'}'" : "']'")) {
                    if (container.object)
                        Key();
                    break;
                }
                ++_at;
                _open.pop_back();
                value = container.object ? CloseObject(container.first) : CloseArray(container.first);
            }
        }
    }

    /// What `JsonNode::Admit` would store for an entry that the reader made: it is neither absent nor a placeholder,
    /// and the container that takes it is newer, so cannot be within it.
    static void Nest(const JsonNode& entry) {
        const JsonKind kind = entry.Kind();
        if (kind == JsonKind::Array || kind == JsonKind::Object)
            entry._data->_nested = true;
    }

    /// The array of the entries from `first` on, which leave the stack.
    JsonNode CloseArray(size_t first) {
        const std::span<JsonNode> entries = std::span(_elements).subspan(first);
        std::ranges::for_each(entries, Nest);
        JsonNode array(New<JsonData>(std::in_place_type<JsonArray>, entries));
        _elements.resize(first);
        return array;
    }

    /// The object of the members from `first` on, which leave the stack.
    JsonNode CloseObject(size_t first) {
        const auto start = _members.begin() + static_cast<ptrdiff_t>(first);
        std::vector<JsonMember> members(std::make_move_iterator(start), std::make_move_iterator(_members.end()));
        _members.erase(start, _members.end());
        for (const JsonMember& member : members)
            Nest(member.value);
        return JsonNode(New<JsonData>(std::in_place_type<JsonTable>, std::move(members)));
    }

    JsonNode Scalar() {
        switch (Peek()) {
        case '"': {
            std::string buffer;
            const std::string_view text = String(buffer);
            return text.data() == buffer.data() ? JsonNode(std::move(buffer)) : JsonNode(text);
        }
        case 't': Literal("true"); return _scalars.yes;
        case 'f': Literal("false"); return _scalars.no;
        case 'n': Literal("null"); return _scalars.null;
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9': return Number();
        default: Unexpected(AnyValue);
        }
    }

    /// Steps into the container whose bracket is at the cursor.
    void Open() {
        if (_open.size() >= JsonNode::MaxDepth)
            FailAt(_at, fmt::format("nested deeper than {} levels", JsonNode::MaxDepth));
        ++_at;
        SkipSpace();
    }

    /// After an entry: true at the closing bracket, else steps over the comma that must follow, and the space after it.
    bool AtClose(char close, std::string_view expected) {
        SkipSpace();
        if (Peek() == close)
            return true;
        if (Peek() != ',')
            Unexpected(expected);
        ++_at;
        SkipSpace();
        return false;
    }

    /// Reads a member's key and the colon after it, and opens the member; its value comes next.
    void Key() {
        if (Peek() != '"')
            Unexpected("string literal");
        // Made in place, so that the key's text is copied once.
        _members.emplace_back().key = String(_keyBuffer);
        SkipSpace();
        if (Peek() != ':')
            Unexpected("':'");
        ++_at;
        SkipSpace();
    }

    void Literal(std::string_view word) {
        for (const char expected : word) {
            if (Peek() != expected)
                FailAt(_at, "invalid literal");
            ++_at;
        }
    }

    /// The text of the string at the cursor: a view of the document where it holds no escape, else in `buffer`.
    std::string_view String(std::string& buffer) {
        const char* start = ++_at;
        while (_at != _end && IsPlain(*_at))
            ++_at;
        if (Peek() == '"')
            return {start, static_cast<size_t>(_at++ - start)};
        buffer.assign(start, _at);
        while (true) {
            const char* run = _at;
            while (_at != _end && IsPlain(*_at))
                ++_at;
            buffer.append(run, _at);
            const auto byte = static_cast<unsigned char>(Peek());
            if (byte == '"') {
                ++_at;
                return buffer;
            }
            if (byte == '\0')
                FailAt(_at, "invalid string: missing closing quote");
            if (byte == '\\')
                Escape(buffer);
            else if (byte < 0x20)
                FailAt(_at, ControlCharacterReason(byte));
            else
                Multibyte(buffer);
        }
    }

    void Escape(std::string& out) {
        ++_at;
        switch (Peek()) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            char32_t code = Hex();
            if (code >= 0xD800 && code <= 0xDBFF) {
                for (const char expected : {'\\', 'u'}) {
                    if (Peek() != expected)
                        FailAt(_at, LoneHighSurrogate);
                    ++_at;
                }
                --_at;
                const char32_t low = Hex();
                if (low < 0xDC00 || low > 0xDFFF)
                    FailAt(_at - 1, LoneHighSurrogate);
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            } else if (code >= 0xDC00 && code <= 0xDFFF) {
                FailAt(_at - 1, LoneLowSurrogate);
            }
            AppendUtf8(out, code);
            return;
        }
        default: FailAt(_at, "invalid string: forbidden character after backslash");
        }
        ++_at;
    }

    /// The four hex digits after the `u` at the cursor, which ends after them.
    char32_t Hex() {
        char32_t code = 0;
        for (int digit = 0; digit < 4; ++digit) {
            ++_at;
            const char character = Peek();
            code <<= 4;
            if (IsDigit(character))
                code += character - '0';
            else if (character >= 'a' && character <= 'f')
                code += character - 'a' + 10;
            else if (character >= 'A' && character <= 'F')
                code += character - 'A' + 10;
            else
                FailAt(_at, MissingHexDigits);
        }
        ++_at;
        return code;
    }

    /// A character of two to four bytes, of which the first is at the cursor.
    void Multibyte(std::string& out) {
        struct Range {
            unsigned char low, high;
        };
        const auto lead = static_cast<unsigned char>(*_at);
        constexpr Range Any = {0x80, 0xBF};
        std::array<Range, 3> next = {Any, Any, Any};
        int count = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            count = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            count = 2;
            if (lead == 0xE0)
                next[0] = {0xA0, 0xBF};
            else if (lead == 0xED)
                next[0] = {0x80, 0x9F};
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            count = 3;
            if (lead == 0xF0)
                next[0] = {0x90, 0xBF};
            else if (lead == 0xF4)
                next[0] = {0x80, 0x8F};
        } else {
            FailAt(_at, IllFormedUtf8);
        }
        for (int index = 0; index < count; ++index) {
            const char* at = _at + 1 + index;
            const auto byte = static_cast<unsigned char>(at == _end ? '\0' : *at);
            if (byte < next[index].low || byte > next[index].high)
                FailAt(at, IllFormedUtf8);
        }
        out.append(_at, count + 1);
        _at += count + 1;
    }

    /// Steps over the spelling of a number; returns whether it has neither fraction nor exponent.
    bool SkipNumber() {
        const auto skipDigits = [&] {
            while (IsDigit(Peek()))
                ++_at;
        };
        if (Peek() == '-') {
            ++_at;
            if (!IsDigit(Peek()))
                FailAt(_at, "invalid number; expected digit after '-'");
        }
        if (Peek() == '0')
            ++_at;
        else
            skipDigits();
        bool integer = true;
        if (Peek() == '.') {
            integer = false;
            ++_at;
            if (!IsDigit(Peek()))
                FailAt(_at, "invalid number; expected digit after '.'");
            skipDigits();
        }
        if (Peek() == 'e' || Peek() == 'E') {
            integer = false;
            ++_at;
            if (Peek() == '+' || Peek() == '-') {
                ++_at;
                if (!IsDigit(Peek()))
                    FailAt(_at, "invalid number; expected digit after exponent sign");
            } else if (!IsDigit(Peek())) {
                FailAt(_at, "invalid number; expected '+', '-', or digit after exponent");
            }
            skipDigits();
        }
        return integer;
    }

    JsonNode Number() {
        const char* start = _at;
        if (SkipNumber()) {
            int64_t integer = 0;
            if (std::from_chars(start, _at, integer).ec == std::errc()) {
                if (integer >= SharedScalars::Smallest && integer <= SharedScalars::Largest)
                    return _scalars.Integer(integer);
                return JsonNode(integer);
            }
        }
        double real = 0;
        if (std::from_chars(start, _at, real).ec == std::errc::result_out_of_range) {
            if (Overflows(start, _at))
                FailAt(_at - 1, "the number is too large");
            real = *start == '-' ? -0.0 : 0.0;
        }
        return JsonNode(real);
    }

    /// For a well-formed number that is out of range: whether it is too large rather than too small.
    static bool Overflows(const char* start, const char* end) {
        // Its magnitude is about 10 to the power of the first significant digit's place plus the exponent.
        int64_t place = 0;
        bool significant = false;
        bool fraction = false;
        const char* at = start + (*start == '-');
        for (; at != end && *at != 'e' && *at != 'E'; ++at) {
            if (*at == '.') {
                fraction = true;
            } else if (!significant) {
                significant = *at != '0';
                place -= fraction;
            } else if (!fraction) {
                ++place;
            }
        }
        int64_t exponent = 0;
        if (at != end) {
            const bool negative = *++at == '-';
            at += *at == '-' || *at == '+';
            for (; at != end && exponent < std::numeric_limits<int32_t>::max(); ++at)
                exponent = exponent * 10 + (*at - '0');
            exponent = negative ? -exponent : exponent;
        }
        return place + exponent > 0;
    }

    std::string_view _text;
    const char* _at;
    const char* _end;
    const SharedScalars& _scalars;
    struct Container {
        bool object;
        /// Where its entries start in `_elements` or `_members`.
        size_t first;
    };

    /// The containers that are open, innermost last, and their entries so far.
    std::vector<Container> _open;
    std::vector<JsonNode> _elements;
    std::vector<JsonMember> _members;
    /// For keys with escapes.
    std::string _keyBuffer;
};

JsonNode JsonNode::Parse(std::string_view text) {
    if (text.empty())
        return {};
    // A NUL would end the text for many readers, which would ignore the rest.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        Fail(text, nul, "unexpected NUL byte");
    return JsonReader(text).Document();
}

} // namespace Zendra
