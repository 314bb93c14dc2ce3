/*
 * Turns text into numbers and booleans, with a throwing and an optional form that share one
 * reader. Read trims the text, checks its start, and leaves the digits to std::from_chars; the
 * whole trimmed text must match. Parse turns its error code into an OverflowError or a
 * FormatError, while TryParse answers nullopt for both. A real too small to represent reads as 0
 * and is no error.
 */
#include "engine/core/errors.h"
#include "engine/core/text.h"
#include "engine/core/text_scanner.h"

#include <charconv>
#include <limits>

#include <fmt/format.h>

namespace Zendra::Text {
namespace {

/// Whether a well-formed unsigned real is below 1, which tells an underflow from an overflow.
bool IsBelowOne(std::string_view number) {
    TextScanner scanner(number);
    scanner.TakeRun('0');
    // Estimates the power of ten from the digit count, or from the zeros after the point, and adds
    // the exponent: "0.001e-400" gives -2 - 400, below 1, and "123e400" gives 3 + 400, above. An
    // exponent too long for an int counts as INT32_MAX, and the 64-bit sum cannot overflow on it.
    int64_t magnitude = std::ssize(scanner.TakeDigits());
    if (magnitude == 0 && scanner.Skip('.'))
        magnitude = -std::ssize(scanner.TakeRun('0'));
    scanner.TakeUntil("eE");
    if (scanner.Take(1).empty())
        return magnitude <= 0;
    int64_t sign = scanner.TakeSign() ? -1 : 1;
    return magnitude + sign * scanner.TakeNumber(INT32_MAX).value_or(INT32_MAX) <= 0;
}

template <class Number>
std::errc Read(std::string_view text, Number& value) {
    const auto trimmed = Trim(text);
    TextScanner scanner(trimmed);
    const bool isNegative = scanner.TakeSign();
    const auto magnitude = scanner.Rest();

    // Keeps out a second sign, as in "+-5", and the spellings that std::from_chars would take
    // itself, such as "inf". Empty text ends here too, because Peek gives NUL.
    if (!TextScanner::IsDigit(scanner.Peek()) && scanner.Peek() != '.') {
        using Limits = std::numeric_limits<Number>;
        if constexpr (Limits::has_infinity) {
            if (bool isNan = EqualsIgnoreCase(magnitude, "NaN"); isNan || EqualsIgnoreCase(magnitude, "Infinity")) {
                value = isNan ? Limits::quiet_NaN() : isNegative ? -Limits::infinity() : Limits::infinity();
                return {};
            }
        }
        return std::errc::invalid_argument;
    }

    const char* end = trimmed.data() + trimmed.size();
    // std::from_chars accepts a leading minus but no plus, so a plus is left out of its range.
    auto [stop, error] = std::from_chars(isNegative ? trimmed.data() : magnitude.data(), end, value);
    // Comes before the range check, so "99999999999x" is malformed and not an overflow. It also
    // rejects "5.0" for an integer.
    if (stop != end)
        return std::errc::invalid_argument;
    if (error == std::errc::result_out_of_range && IsBelowOne(magnitude)) {
        value = 0;
        return {};
    }
    return error;
}

template <class Number>
std::optional<Number> TryParse(std::string_view text) {
    Number value{};
    return Read(text, value) == std::errc{} ? std::optional(value) : std::nullopt;
}

template <class Number>
Number Parse(std::string_view text, std::string_view kind) {
    Number value{};
    auto error = Read(text, value);
    if (error == std::errc::result_out_of_range)
        throw OverflowError(fmt::format("\"{}\" does not fit a {}.", text, kind));
    if (error != std::errc{})
        throw FormatError(fmt::format("\"{}\" is not a {}.", text, kind));
    return value;
}

} // namespace

int32_t ParseInt32(std::string_view text) {
    return Parse<int32_t>(text, "32-bit integer");
}

int64_t ParseInt64(std::string_view text) {
    return Parse<int64_t>(text, "64-bit integer");
}

float ParseFloat(std::string_view text) {
    return Parse<float>(text, "single-precision number");
}

double ParseDouble(std::string_view text) {
    return Parse<double>(text, "double-precision number");
}

bool ParseBool(std::string_view text) {
    if (auto value = TryParseBool(text))
        return *value;
    throw FormatError(fmt::format("\"{}\" is neither true nor false.", text));
}

std::optional<int32_t> TryParseInt32(std::string_view text) {
    return TryParse<int32_t>(text);
}

std::optional<int64_t> TryParseInt64(std::string_view text) {
    return TryParse<int64_t>(text);
}

std::optional<double> TryParseDouble(std::string_view text) {
    return TryParse<double>(text);
}

std::optional<bool> TryParseBool(std::string_view text) {
    auto word = ToLower(Trim(text));
    if (word != "true" && word != "false")
        return std::nullopt;
    return word == "true";
}

} // namespace Zendra::Text
