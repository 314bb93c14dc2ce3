/*
 * Handles UTF-8 text by code point, with ICU supplying the character data, case mapping and
 * collation. Most functions walk a shrinking string_view through TakeCharacter, which decodes one
 * character and moves past it, and write code points back through Append. Trimming, splitting and
 * substrings work on views of the caller's text and copy only the result. FormatWith parses its
 * format with a TextScanner and asks a callback for the text of each argument.
 */
#include "engine/core/text.h"

#include "engine/core/errors.h"
#include "engine/core/text_scanner.h"

#include <array>
#include <memory>

#include <fmt/format.h>
#include <openssl/rand.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace Zendra::Text {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;
constexpr int MaxWidth = 9999;

struct Character {
    char32_t code;
    std::string_view bytes;
    bool isValid;
};

/// Removes the first character of a text that is not empty.
Character TakeCharacter(std::string_view& text) {
    // At least one byte is consumed even when the bytes are malformed, so loops that call this
    // until the text is empty come to an end. For the bytes 61 FF 62 it yields 'a', an invalid
    // character that still refers to the byte FF, and 'b'.
    size_t size = 0;
    UChar32 code = 0;
    // NOLINTNEXTLINE(bugprone-inc-dec-in-conditions): the library's own macro
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), size, text.size(), code);
    Character character{code < 0 ? ReplacementCharacter : static_cast<char32_t>(code), text.substr(0, size), code >= 0};
    text.remove_prefix(size);
    return character;
}

void Append(std::string& text, char32_t code) {
    // U8_APPEND_UNSAFE does no checks of its own, so surrogates and values above 10FFFF must be
    // replaced first.
    if (code > UCHAR_MAX_VALUE || U_IS_SURROGATE(code))
        code = ReplacementCharacter;
    std::array<char, U8_MAX_LENGTH> bytes;
    size_t size = 0;
    U8_APPEND_UNSAFE(bytes, size, code);
    text.append(bytes.data(), size);
}

std::string_view WithoutLeadingSpace(std::string_view text) {
    // `rest` runs one character ahead, and `text` catches up only when that character was white
    // space. The first other character therefore stays in the result.
    for (auto rest = text; !rest.empty() && IsWhiteSpace(TakeCharacter(rest).code);)
        text = rest;
    return text;
}

std::string MapCharacters(std::string_view text, UChar32 (*map)(UChar32)) {
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        auto character = TakeCharacter(text);
        // Invalid bytes are copied unmapped, so changing the case does not damage them further. A
        // mapped character may take more or fewer bytes than before, which makes the reserve above
        // only an estimate.
        if (character.isValid)
            Append(result, static_cast<char32_t>(map(static_cast<UChar32>(character.code))));
        else
            result += character.bytes;
    }
    return result;
}

std::string FoldCase(std::string_view text) {
    // Folding matches more than lower case does: the Greek letters Σ, σ and ς all fold to σ, while
    // lower case keeps ς apart.
    return MapCharacters(text, [](UChar32 code) { return u_foldCase(code, U_FOLD_CASE_DEFAULT); });
}

std::string_view SkipCharacters(std::string_view text, int count) {
    for (; count > 0 && !text.empty(); --count)
        TakeCharacter(text);
    // What is left of the count is positive if the text ran out and negative if it was negative
    // from the start. For "abc", 3 gives an empty rest, while 4 and -1 throw.
    if (count != 0)
        throw RangeError("The range of characters lies outside the text.");
    return text;
}

// Owns an ICU collator of a fixed strength, which decides whether case counts as a difference. A
// failed ICU status becomes an InvalidOperationError.
class Collator {
public:
    explicit Collator(UCollationStrength strength) {
        UErrorCode status = U_ZERO_ERROR;
        _collator.reset(ucol_open("en_US", &status));
        Check(status);
        ucol_setStrength(_collator.get(), strength);
    }

    int Compare(std::string_view a, std::string_view b) const {
        UErrorCode status = U_ZERO_ERROR;
        int order = ucol_strcollUTF8(_collator.get(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                                     static_cast<int32_t>(b.size()), &status);
        Check(status);
        return order;
    }

private:
    static void Check(UErrorCode status) {
        if (U_FAILURE(status))
            throw InvalidOperationError(fmt::format("Texts cannot be collated: {}.", u_errorName(status)));
    }

    std::unique_ptr<UCollator, decltype(&ucol_close)> _collator{nullptr, ucol_close};
};

struct Placeholder {
    size_t index = 0;
    int width = 0;
    bool alignsLeft = false;
    std::string_view pattern;
};

// Reads one placeholder from its opening to its closing brace: "{0, -8:F2}" gives index 0, width
// 8, left alignment and the pattern "F2". On failure the scanner stays wherever it stopped, so the
// caller must give up and not try another reading.
std::optional<Placeholder> TakePlaceholder(TextScanner& scanner) {
    auto index = scanner.Skip('{') ? scanner.TakeNumber(INT32_MAX) : std::nullopt;
    if (!index)
        return std::nullopt;
    Placeholder placeholder{.index = static_cast<size_t>(*index)};
    scanner.TakeRun(' ');
    if (scanner.Skip(',')) {
        scanner.TakeRun(' ');
        placeholder.alignsLeft = scanner.Skip('-');
        auto width = scanner.TakeNumber(MaxWidth);
        if (!width)
            return std::nullopt;
        placeholder.width = *width;
        scanner.TakeRun(' ');
    }
    if (scanner.Skip(':'))
        placeholder.pattern = scanner.TakeUntil("{}");
    return scanner.Skip('}') ? std::optional(placeholder) : std::nullopt;
}

} // namespace

bool IsWhiteSpace(char32_t character) {
    return u_isUWhiteSpace(static_cast<UChar32>(character));
}

bool IsBlank(std::string_view text) {
    return WithoutLeadingSpace(text).empty();
}

std::string Trim(std::string_view text) {
    return TrimEnd(WithoutLeadingSpace(text));
}

std::string TrimStart(std::string_view text) {
    return std::string(WithoutLeadingSpace(text));
}

std::string TrimEnd(std::string_view text) {
    // Byte offset just past the last character that is not white space. The scan goes forward
    // because TakeCharacter decodes only in that direction. For "a b " it becomes 1, then 3; for
    // nothing but white space it stays 0 and the result is empty.
    size_t end = 0;
    for (auto rest = text; !rest.empty();) {
        if (!IsWhiteSpace(TakeCharacter(rest).code))
            end = text.size() - rest.size();
    }
    return std::string(text.substr(0, end));
}

std::string ToLower(std::string_view text) {
    return MapCharacters(text, u_tolower);
}

std::string ToUpper(std::string_view text) {
    return MapCharacters(text, u_toupper);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return FoldCase(a) == FoldCase(b);
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    // Both sides are folded before the byte search. An empty part is found in every text.
    return FoldCase(text).find(FoldCase(part)) != std::string::npos;
}

int Collate(std::string_view a, std::string_view b) {
    // Built on the first call and shared by later ones. Tertiary strength tells accents and case
    // apart.
    static const Collator collator(UCOL_TERTIARY);
    return collator.Compare(a, b);
}

int CollateIgnoreCase(std::string_view a, std::string_view b) {
    // Secondary strength ignores case but still sees accents: "A" and "a" rank alike, "resume" and
    // "résumé" do not.
    static const Collator collator(UCOL_SECONDARY);
    return collator.Compare(a, b);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    return Split(text, std::string_view(&separator, 1));
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would be found at position 0 forever, hence the test before the search.
    // "a,,b" splits at "," into "a", "" and "b", the last piece being added after the loop.
    for (size_t end; !separator.empty() && (end = text.find(separator)) != std::string_view::npos;) {
        pieces.emplace_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
    pieces.emplace_back(text);
    return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string result;
    for (const auto& piece : pieces) {
        // Compares addresses, not contents, as a later piece may equal the first. Joining "" and
        // "a" with "," gives ",a".
        if (&piece != &pieces.front())
            result += separator;
        result += piece;
    }
    return result;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty())
        throw ArgumentError("The text to replace is empty.");
    // Matches are taken from left to right without overlap, and inserted text is not searched
    // again: replacing "aa" by "b" in "aaa" gives "ba".
    return Join(Split(text, from), to);
}

int Length(std::string_view text) {
    int length = 0;
    // Combining marks count as characters of their own, so an "e" followed by a combining accent
    // has length 2.
    for (; !text.empty(); ++length)
        TakeCharacter(text);
    return length;
}

std::string Substring(std::string_view text, int start) {
    return std::string(SkipCharacters(text, start));
}

std::string Substring(std::string_view text, int start, int length) {
    text = SkipCharacters(text, start);
    // The inner call returns what lies behind the range, and its size in bytes is cut off the end.
    // For "héllo", start 1 and length 2, the text is "éllo", the part behind it is "lo", and "él"
    // remains.
    text.remove_suffix(SkipCharacters(text, length).size());
    return std::string(text);
}

bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        if (!TakeCharacter(text).isValid)
            return false;
    }
    return true;
}

std::u32string ToUtf32(std::string_view text) {
    std::u32string result;
    // Each invalid sequence becomes U+FFFD here, so converting back does not restore the original
    // bytes.
    while (!text.empty())
        result += TakeCharacter(text).code;
    return result;
}

std::string FromUtf32(std::u32string_view text) {
    std::string result;
    for (char32_t code : text)
        Append(result, code);
    return result;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string result;
    for (char32_t code : ToUtf32(text)) {
        // Code points above FFFF need a surrogate pair: U+1F600 becomes D83D DE00.
        if (U_IS_BMP(code))
            result += static_cast<char16_t>(code);
        else
            result += {U16_LEAD(code), U16_TRAIL(code)};
    }
    return result;
}

std::string FromUtf16(std::u16string_view text) {
    std::string result;
    for (size_t position = 0; position < text.size();) {
        UChar32 code = 0;
        // An unpaired surrogate comes out as it is, and Append then turns it into U+FFFD.
        U16_NEXT(text, position, text.size(), code);
        Append(result, static_cast<char32_t>(code));
    }
    return result;
}

std::string NewGuid() {
    // Version 4 of RFC 4122: all random but for the version and variant bits.
    std::array<uint16_t, 8> words;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(words.data()), sizeof words) != 1)
        throw InvalidOperationError("The system gave no random bytes.");
    // The fourth word gives up its top four bits to the literal 4. In the fifth the top two bits
    // are forced to 10, so FFFF becomes bfff and that group starts with 8, 9, a or b. The other
    // 122 bits stay random.
    return fmt::format("{:04x}{:04x}-{:04x}-4{:03x}-{:04x}-{:04x}{:04x}{:04x}", words[0], words[1], words[2],
                       words[3] & 0x0FFF, (words[4] & 0x3FFF) | 0x8000, words[5], words[6], words[7]);
}

std::string FormatWith(std::string_view format, size_t argumentCount,
                       const std::function<std::string(size_t index, std::string_view pattern)>& argument) {
    std::string result;
    for (TextScanner scanner(format); !scanner.AtEnd();) {
        // Each turn takes a run of plain text, a doubled brace or a placeholder. "{{0}}" is thus
        // read as "{", "0" and "}" and asks for no argument.
        if (auto literal = scanner.TakeUntil("{}"); !literal.empty()) {
            result += literal;
        } else if (char brace = scanner.Peek(); scanner.Skip("{{") || scanner.Skip("}}")) {
            result += brace;
        } else {
            // A single '}' also ends up here and is rejected, since a placeholder must open with
            // '{'.
            auto placeholder = TakePlaceholder(scanner);
            if (!placeholder)
                throw FormatError(fmt::format("The format \"{}\" is malformed.", format));
            if (placeholder->index >= argumentCount)
                throw FormatError(fmt::format("The format \"{}\" asks for argument {}, but {} were given.", format,
                                              placeholder->index, argumentCount));
            auto text = argument(placeholder->index, placeholder->pattern);
            // Width counts characters, not bytes: "3.14" in width 6 gets two spaces. Longer text
            // is kept whole, and the max stops a negative difference from turning into a huge
            // size_t.
            std::string padding(static_cast<size_t>(std::max(0, placeholder->width - Length(text))), ' ');
            result += placeholder->alignsLeft ? text + padding : padding + text;
        }
    }
    return result;
}

} // namespace Zendra::Text
