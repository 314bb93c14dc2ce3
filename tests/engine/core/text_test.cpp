/*
 * Checks text functions on UTF-8 strings: trimming, case, slicing, conversion, collation, and
 * writing and parsing numbers. Malformed bytes are mended or passed through, whereas bad
 * arguments, patterns and numbers raise specific errors. Number formats run through the
 * ExpectFormats table helper, and FillsPlaceholders combines number patterns with index, width and
 * brace handling.
 */
#include "engine/core/errors.h"
#include "engine/core/text.h"

#include <gtest/gtest.h>

namespace Zendra::Text {
namespace {

using Texts = std::vector<std::string>;

TEST(Text, WorksOnCharactersNotBytes) {
    // No-break and ideographic spaces are trimmed like ASCII ones, and the space between the
    // letters stays.
    EXPECT_EQ(Trim("\u00A0\t я б\u3000\n"), "я б");
    EXPECT_EQ(TrimStart(" a ") + TrimEnd(" b "), "a  b");
    EXPECT_TRUE(IsBlank("\u2003 "));
    EXPECT_EQ(ToUpper("ёж i\xFF"), "ЁЖ I\xFF");
    EXPECT_EQ(ToLower("ЁЖ"), "ёж");
    EXPECT_TRUE(EqualsIgnoreCase("Трасса", "тРАССА"));
    // Two different invalid bytes stay different. Replacing both with U+FFFD before comparing
    // would make them equal.
    EXPECT_FALSE(EqualsIgnoreCase("\xFE", "\xFF"));
    EXPECT_TRUE(ContainsIgnoreCase("Red Bike", "d bI"));
    // Three characters in seven bytes: 1 for the Latin letter, 2 for the Cyrillic one and 4 for
    // the emoji.
    EXPECT_EQ(Length("aя😀"), 3);
    EXPECT_EQ(Substring("aя😀b", 1, 2), "я😀");
    EXPECT_EQ(Substring("aя", 2), "");
    // The text has two characters. Start 2 is still allowed and gives an empty piece, as above,
    // but start 3 is not, nor is 1 + 2, which ends past the text. With INT32_MAX the sum of start
    // and length would overflow a 32-bit int, so a plain comparison of the sum could miss it.
    for (auto [start, length] : {std::pair{-1, 1}, {0, -1}, {3, 0}, {1, 2}, {1, INT32_MAX}})
        EXPECT_THROW(Substring("aя", start, length), RangeError);
}

TEST(Text, ConvertsEncodingsAndMendsInvalidInput) {
    EXPECT_EQ(ToUtf16("aя😀"), u"aя😀");
    EXPECT_EQ(FromUtf16(u"aя😀"), "aя😀");
    // A stray byte gives one replacement character, and so does the cut-off three-byte sequence at
    // the end, not one for each of its two bytes.
    EXPECT_EQ(ToUtf32("a\xFF😀\xE2\x82"), U"a\uFFFD😀\uFFFD");
    EXPECT_EQ(FromUtf16(std::u16string{0xDC00, 'a', 0xD800}), "\uFFFDa\uFFFD");
    EXPECT_EQ(FromUtf32(std::u32string{0x110000, 0xFFFFFFFF}), "\uFFFD\uFFFD");
    // U+FFFD is a valid character in its own right, so finding it after decoding does not prove
    // that the input was broken.
    EXPECT_TRUE(IsValidUtf8("\uFFFD"));
    // In turn: an overlong zero, an encoded surrogate, a value just above U+10FFFF, and a lead
    // byte with nothing after it.
    for (auto invalid : {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xD1"})
        EXPECT_FALSE(IsValidUtf8(invalid));
}

TEST(Text, SplittingKeepsEmptyPieces) {
    // Four separators always make five pieces, including the empty ones at both ends.
    EXPECT_EQ(Split(".a..b.", '.'), (Texts{"", "a", "", "b", ""}));
    EXPECT_EQ(Split("", '.'), Texts{""});
    EXPECT_EQ(Split("ab", ""), Texts{"ab"});
    // Matches are taken from left to right as aa, aa, a. The inserted text is not searched again,
    // or its own "aa" would match without end.
    EXPECT_EQ(Replace("aaaaa", "aa", "aab"), "aabaaba");
    EXPECT_THROW(Replace("a", "", "b"), ArgumentError);
}

TEST(Text, CollatesLikeADictionary) {
    // Each entry must sort strictly before the next. Digits compare one by one, so "10" precedes
    // "9". Case and accents decide only between otherwise equal letters, so "A" and "á" both come
    // before "b", and "ё" sits between "е" and "ж" although its code point lies after both.
    const Texts ordered{"", "_a", "10", "9", "a", "A", "á", "b", "Wheel 2", "Wheel_1", "wheelBack", "е", "ё", "ж"};
    for (size_t i = 1; i < ordered.size(); ++i)
        EXPECT_LT(Collate(ordered[i - 1], ordered[i]), 0) << ordered[i];
    EXPECT_EQ(Collate({}, ""), 0);
    EXPECT_EQ(CollateIgnoreCase("Bike", "bIKE"), 0);
    EXPECT_GT(CollateIgnoreCase("á", "A"), 0);
}

TEST(Text, GuidsAreFreshAndWellFormed) {
    auto guid = NewGuid();
    EXPECT_NE(guid, NewGuid());
    // Turns lowercase hex digits into x, so an uppercase digit or a misplaced dash would remain
    // and fail the comparison.
    std::ranges::replace_if(guid, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }, 'x');
    EXPECT_EQ(guid, "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx");
}

// Callers name the number type, since it can't be deduced from nested braces; it also decides how
// a literal such as 0 or 12345 is converted.
template <class Number>
void ExpectFormats(std::initializer_list<std::tuple<Number, const char*, const char*>> cases) {
    for (auto [value, pattern, expected] : cases)
        EXPECT_EQ(FormatNumber(value, pattern), expected) << value << " as " << pattern;
}

TEST(Text, WritesNumbersByStandardPatterns) {
    // An empty pattern gives the shortest digits that read back as the same value. Rounding takes
    // halves away from zero and starts from those decimal digits: 1.005 gives 1.01 although its
    // binary value lies slightly below. A result that rounds to zero loses its minus, and a carry
    // may add a digit, as in 1,000,000.0, or raise the exponent, as with 9996.
    ExpectFormats<double>({{0.1 + 0.2, "", "0.30000000000000004"},
                           {1e20, "", "1E+20"},
                           {1e14, "", "100000000000000"},
                           {0.0001, "", "0.0001"},
                           {-0.000015, "R", "-1.5E-05"},
                           {-0.0, "", "0"},
                           {NAN, "F2", "NaN"},
                           {-INFINITY, "", "-Infinity"},
                           {2.5, "F0", "3"},
                           {1.005, "F", "1.01"},
                           {-0.004, "F2", "0.00"},
                           {0.005, "F2", "0.01"},
                           {999999.96, "N1", "1,000,000.0"},
                           {0.1234, "P1", "12.3%"},
                           {0, "P0", "0%"},
                           {9996, "e2", "1.00e+004"},
                           {0, "E1", "0.0E+000"},
                           {12345, "G3", "1.23E+04"}});
    ExpectFormats<float>(
        {{0.1f, "", "0.1"}, {1e7f, "", "1E+07"}, {16777216.f, "", "16777216"}, {12.34f, "G7", "12.34"}});
    // The width of D counts digits without the sign, and X writes a negative number as its 32-bit
    // two's complement.
    ExpectFormats<int32_t>(
        {{-5, "D3", "-005"}, {0, "D0", "0"}, {-1, "X", "FFFFFFFF"}, {171, "x4", "00ab"}, {0, "", "0"}});
    // The magnitude of INT64_MIN doesn't fit into int64_t, so a formatter that simply negates the
    // value would overflow.
    ExpectFormats<int64_t>(
        {{INT64_MIN, "N0", "-9,223,372,036,854,775,808"}, {1000000000000000000, "", "1000000000000000000"}});
    for (auto pattern : {"D", "X2", "Q", "F1000", "F99999999999"})
        EXPECT_THROW(FormatNumber(1.5, pattern), FormatError) << pattern;
}

TEST(Text, WritesNumbersByCustomPatterns) {
    // Commas right before the decimal point divide by 1000 each, so 1234567 becomes 1.2, while
    // commas after it do nothing. A quoted or escaped sign is literal, so \% does not multiply by
    // 100. Sections serve positive, negative and zero values, chosen after rounding: -0.2 rounds
    // to zero and takes "none". Surplus digits go to the first placeholder, giving 1234-56.
    ExpectFormats<double>({{5, "00", "05"},
                           {0.5, "#.##", ".5"},
                           {3, "0.##", "3"},
                           {0, "#", ""},
                           {12.5, ".00", "12.50"},
                           {1234567.891, "#,##0.0#", "1,234,567.89"},
                           {12, "#,##0", "12"},
                           {1234567, "0.0,, M", "1234567.0 M"},
                           {1234567, "0,,.0 M", "1.2 M"},
                           {0.256, "0.#%", "25.6%"},
                           {123456, "##-##", "1234-56"},
                           {-7, "'#'0\\% м", "-#7% м"},
                           {-7, "+0;(0);none", "(7)"},
                           {-0.2, "+0;(0);none", "none"},
                           {-0.2, "0", "0"},
                           {12345, "0.00E+00", "1.23E+04"},
                           {0.00123, "00e0", "12e-4"}});
}

TEST(Text, ParsesNumbersStrictly) {
    EXPECT_EQ(ParseInt32(" +12\n"), 12);
    EXPECT_EQ(ParseInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(ParseFloat("-.5e1"), -5.f);
    EXPECT_EQ(ParseDouble("-Infinity"), -INFINITY);
    // Too small a number quietly becomes 0, whereas too large a one is an error.
    EXPECT_EQ(ParseDouble("1e-99999999999"), 0);
    EXPECT_EQ(ParseDouble(FromNumber(5e-324)), 5e-324);
    EXPECT_THROW(ParseInt32("2147483648"), OverflowError);
    // The value counts and not the exponent alone: this is 1e39, above the float maximum of about
    // 3.4e38.
    EXPECT_THROW(ParseFloat("0.001e42"), OverflowError);
    EXPECT_EQ(TryParseInt32("1.0"), std::nullopt);
    for (auto text : {"", "-", ".", "+-1", "- 1", "1,5", "1e", "0x10", "inf", "1 2"}) {
        EXPECT_THROW(ParseDouble(text), FormatError) << text;
        EXPECT_THROW(ParseInt64(text), FormatError) << text;
    }
    EXPECT_TRUE(ParseBool(" TRUE "));
    // An empty optional is not equal to false, so this passes only if a false was really parsed.
    EXPECT_EQ(TryParseBool("False"), false);
    EXPECT_THROW(ParseBool("1"), FormatError);
}

TEST(Text, FillsPlaceholders) {
    auto fill = [](std::string_view format) {
        return FormatWith(format, 2, [](size_t index, auto pattern) { return index ? "я" : FormatNumber(7, pattern); });
    };
    // Width counts characters, not bytes: the two-byte letter gets two spaces to fill three
    // places. Doubled braces stand for one literal brace, so {{{0}}} puts the value between
    // braces.
    EXPECT_EQ(fill("{1}{0:D2}:{0,5:F1}|{1,-3}|{{{0}}}"), "я07:  7.0|я  |{7}");
    for (auto format : {"{", "}", "{}", "{0", "{a}", "{2}", "{-1}", "{0,}", "{0,10000}", "{0:{}", "{99999999999}"})
        EXPECT_THROW(fill(format), FormatError) << format;
}

} // namespace
} // namespace Zendra::Text
