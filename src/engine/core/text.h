#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Texts are UTF-8, a character is a code point, and the conventions are en-US whatever the process locale.
/// Invalid bytes never fail: they read as U+FFFD, and stay as they are in whatever is copied.
namespace Zendra::Text {

bool IsWhiteSpace(char32_t character);
/// Empty, or nothing but white space.
bool IsBlank(std::string_view text);
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);

/// Case maps one character to one, so the length is kept.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);

/// Dictionary order: below zero when `a` comes first, zero when they rank alike.
int Collate(std::string_view a, std::string_view b);
int CollateIgnoreCase(std::string_view a, std::string_view b);

/// Keeps empty pieces, so there is always at least one. An empty separator splits nothing.
std::vector<std::string> Split(std::string_view text, char separator);
std::vector<std::string> Split(std::string_view text, std::string_view separator);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);
/// Replaces every occurrence; ArgumentError when `from` is empty.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

/// In characters.
int Length(std::string_view text);
/// In characters; RangeError when the range leaves the text.
std::string Substring(std::string_view text, int start);
std::string Substring(std::string_view text, int start, int length);

bool IsValidUtf8(std::string_view text);
std::u32string ToUtf32(std::string_view text);
std::string FromUtf32(std::u32string_view text);
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view text);

/// 36 characters, hyphenated, lower case. Leaves the game's seeded random alone.
std::string NewGuid();

/// The shortest text that reads back as the same number: "0.1", "1E+20", "NaN", "-Infinity".
std::string FromNumber(float value);
std::string FromNumber(double value);

/// A pattern is a letter of D E F G N P R X with an optional precision ("F2"), or a picture made of 0 # . , % E+0
/// and literals, with optional sections for negatives and zero ("#,##0.00;(0);none"). Empty means G. Halves round
/// away from zero. FormatError for any other letter, for D or X on a real, and for a precision above 999.
std::string FormatNumber(double value, std::string_view pattern = {});
std::string FormatNumber(float value, std::string_view pattern = {});
std::string FormatNumber(int64_t value, std::string_view pattern = {});
std::string FormatNumber(int32_t value, std::string_view pattern = {});

/// A sign and surrounding white space are allowed, group separators are not. FormatError or OverflowError.
int32_t ParseInt32(std::string_view text);
int64_t ParseInt64(std::string_view text);
float ParseFloat(std::string_view text);
double ParseDouble(std::string_view text);
/// "true" or "false" in any case.
bool ParseBool(std::string_view text);

std::optional<int32_t> TryParseInt32(std::string_view text);
std::optional<int64_t> TryParseInt64(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);
std::optional<bool> TryParseBool(std::string_view text);

/// Fills each "{index[,width][:pattern]}" with what `argument` answers; a negative width aligns left, and "{{" and
/// "}}" are braces. FormatError for malformed text, an index out of range or a width above 9999.
std::string FormatWith(std::string_view format, size_t argumentCount,
                       const std::function<std::string(size_t index, std::string_view pattern)>& argument);

} // namespace Zendra::Text
