#pragma once

#include "foundation/prelude.h"

/// These work on characters, not bytes.
namespace Quarnel::StringUtils {

inline constexpr char32_t DefaultWhitespace = U' ';
inline constexpr std::u32string_view whitespaseChars =
    U"\t\n\v\f\r \x85\u00A0\u1680\u180E\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u200B"
    U"\u2028\u2029\u202F\u205F\u3000\uFEFF";

/// Fills "{0}".
std::string Fmt(std::string_view pattern, const Value& arg);
std::string Fmt(std::string_view pattern, const std::vector<Value>& args);
bool IsNullOrEmpty(std::optional<std::string_view> text);
std::string ToBase64(std::string_view text);
/// Bytes that are not UTF-8 become U+FFFD.
std::string FromBase64(std::string_view text);
/// Whether the two rank alike in dictionary order.
bool Equal(std::string_view str, std::string_view other, bool ignoreCase);
/// Replaces each backslash-u with four hexadecimal digits by its character; a surrogate pair gives one.
std::string DecodeEncodedNonAsciiCharacters(std::string_view value);
std::string RemoveSymbols(std::string_view s, std::string_view symbols);
/// Trims the text and turns each run of `separators` inside it into one `whitespace`.
std::string ClearText(std::string_view text, std::u32string_view separators = whitespaseChars,
                      char32_t whitespace = DefaultWhitespace);

/// The words of a search mask.
std::vector<std::string> GetMaskParts(std::string_view mask);
/// Ignores case. An empty mask is in every text.
bool ContainsMask(std::string_view s, std::string_view mask);
bool ContainsMaskParts(std::string_view s, const std::vector<std::string>& maskParts);

} // namespace Quarnel::StringUtils
