/*
 * Turns numbers into text under a pattern, either a letter with a precision such as "F2" or a
 * picture such as "#,##0.00". The public functions go through Write, which answers for NaN and the
 * infinities at once, breaks a finite value into decimal digits and a point position, and then
 * picks a letter form or a picture. Rounding, scaling and exponents work on those digits and that
 * position, without floating-point arithmetic. Forms with an exponent round first and place the
 * point afterwards, since a carry can change the power of ten.
 */
#include "engine/core/errors.h"
#include "engine/core/text.h"
#include "engine/core/text_scanner.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

namespace Zendra::Text {
namespace {

constexpr int MaxPrecision = 999;
constexpr int GroupSize = 3;
/// The power of ten of the smallest number that the general form writes without an exponent.
constexpr int SmallestPlainExponent = -4;

/// A finite number as 0.digits x 10^point. Rounding these digits, not the binary value, takes 1.005 to 1.01.
struct Decimal {
    bool isNegative = false;
    /// No zero at either end; empty for zero.
    std::string digits;
    // Counted from the start of the digits, and possibly outside them: 1200 is "12" with 4, and
    // 0.05 is "5" with -1. It carries no value for zero, so the methods below treat IsZero apart.
    int point = 0;

    // Reads back the shortest text that std::to_chars finds for the value, so 0.1 is the single
    // digit 1. 1234.5 arrives as "1.2345e+03": the digit before the point sets `point` to 1, the
    // fraction joins the digits, and the exponent raises `point` to 4.
    template <class Number>
    static Decimal Of(Number value) {
        std::array<char, 32> buffer;
        std::to_chars_result written;
        if constexpr (std::is_integral_v<Number>)
            written = std::to_chars(buffer.begin(), buffer.end(), value);
        else
            written = std::to_chars(buffer.begin(), buffer.end(), value, std::chars_format::scientific);

        TextScanner scanner({buffer.data(), written.ptr});
        Decimal number{scanner.TakeSign(), std::string(scanner.TakeDigits())};
        number.point = number.Count();
        if (scanner.Skip('.'))
            number.digits += scanner.TakeDigits();
        if (scanner.Skip('e')) {
            int sign = scanner.TakeSign() ? -1 : 1;
            number.point += sign * scanner.TakeNumber(INT32_MAX).value_or(0);
        }
        number.DropTrailingZeros();
        return number;
    }

    int Count() const { return static_cast<int>(digits.size()); }
    bool IsZero() const { return digits.empty(); }
    std::string Sign() const { return isNegative && !IsZero() ? "-" : ""; }

    // Rounds half away from zero, by the first dropped digit alone. A count of 0 can still round
    // up: 0.6 to no decimals becomes "1" with point 1. A negative count means that the number is
    // below half of the last place, so it becomes zero.
    void RoundToDigits(int count) {
        if (count >= Count())
            return;
        bool roundsUp = count >= 0 && digits[static_cast<size_t>(count)] >= '5';
        digits.resize(static_cast<size_t>(std::max(count, 0)));
        if (roundsUp) {
            // A carry turns trailing nines into zeros, which drop out: 1.296 to three digits goes
            // from "129" to "12" to "13". If only nines were kept, a lone 1 remains and the point
            // moves up.
            digits.erase(digits.find_last_not_of('9') + 1);
            if (digits.empty()) {
                digits = "1";
                ++point;
            } else {
                ++digits.back();
            }
        }
        DropTrailingZeros();
    }

    void RoundToDecimals(int count) { RoundToDigits(point + count); }

    /// Moves the point to stand after `wholeDigits` digits, and answers the power of ten that makes up for it.
    int Normalize(int wholeDigits) { return IsZero() ? 0 : std::exchange(point, wholeDigits) - wholeDigits; }

    // Slice writes a 0 for a position outside the digits. For 0.05, Whole(1) covers -2 to -1 and
    // gives "0", and Fraction(0) covers -1 to 1 and gives "05". For zero the range holds just the
    // padding asked for.
    std::string Whole(int minDigits) const { return Slice(std::min(IsZero() ? point : 0, point - minDigits), point); }
    std::string Fraction(int minDigits) const {
        return Slice(point, std::max(IsZero() ? point : Count(), point + minDigits));
    }

private:
    void DropTrailingZeros() { digits.erase(digits.find_last_not_of('0') + 1); }

    std::string Slice(int begin, int end) const {
        std::string text;
        for (int i = begin; i < end; ++i)
            text += i >= 0 && i < Count() ? digits[static_cast<size_t>(i)] : '0';
        return text;
    }
};

/// Appends the digits from `begin` to `end` of a whole part, each with the group separator that follows it.
void AppendWhole(std::string& text, std::string_view whole, int begin, int end, bool isGrouped) {
    for (int i = std::max(begin, 0); i < end; ++i) {
        text += whole[static_cast<size_t>(i)];
        if (auto left = std::ssize(whole) - 1 - i; isGrouped && left > 0 && left % GroupSize == 0)
            text += ',';
    }
}

std::string Plain(const Decimal& number, int minDecimals, bool isGrouped = false) {
    auto text = number.Sign();
    auto whole = number.Whole(1);
    AppendWhole(text, whole, 0, static_cast<int>(whole.size()), isGrouped);
    auto fraction = number.Fraction(minDecimals);
    return fraction.empty() ? text : text + '.' + fraction;
}

std::string Fixed(Decimal number, int decimals, bool isGrouped) {
    number.RoundToDecimals(decimals);
    return Plain(number, decimals, isGrouped);
}

std::string Exponent(char letter, int exponent, int minDigits, bool showsPlus = true) {
    return fmt::format("{}{}{:0{}}", letter, exponent < 0 ? "-" : showsPlus ? "+" : "", std::abs(exponent), minDigits);
}

std::string Scientific(Decimal number, int decimals, char letter) {
    // Rounding comes before Normalize because a carry can raise the exponent: 9.96 with one
    // decimal becomes "1" with point 2, which gives 1.0E+001.
    number.RoundToDigits(decimals + 1);
    int exponent = number.Normalize(1);
    return Plain(number, decimals) + Exponent(letter, exponent, 3);
}

std::string General(Decimal number, int precision, char letter) {
    number.RoundToDigits(precision);
    // The point is one more than the power of ten, hence the strict comparison: 0.0001 has point
    // -3 and stays plain, while 0.00001 has point -4 and becomes 1E-05.
    if (number.IsZero() || (number.point <= precision && number.point > SmallestPlainExponent))
        return Plain(number, 0);
    int exponent = number.Normalize(1);
    return Plain(number, 0) + Exponent(letter, exponent, 2);
}

/// One section of a custom pattern.
class Picture {
public:
    /// Reads up to the next section.
    explicit Picture(TextScanner& scanner) {
        // The end needs its own test, as Peek gives NUL there. A quoted or escaped semicolon is
        // taken as a literal and does not end the section.
        while (!scanner.AtEnd() && scanner.Peek() != ';') {
            if (auto literal = scanner.TakeLiteral())
                _items.push_back({Kind::Literal, *literal});
            else if (!TakeExponent(scanner))
                Add(scanner.Take(1));
        }
        // Commas that no whole digit follows divide by a thousand each.
        _scale -= _openCommas * GroupSize;
    }

    bool IsEmpty() const { return _items.empty(); }
    bool RoundsToZero(Decimal number) const {
        Round(number);
        return number.IsZero();
    }

    std::string Write(Decimal number) const {
        Round(number);
        const int exponent = _exponentDigits > 0 ? number.Normalize(_wholePlaces) : 0;
        const auto whole = number.Whole(_minWhole);
        const auto fraction = number.Fraction(_minDecimals);
        TextScanner decimals(fraction);

        // The first place also takes the digits that have no place of their own.
        int wholeBegin = 0;
        // Negative when places outnumber digits, and then the leading places write nothing: 5
        // under "###" starts at -2 and is written by the third place. 1234 under "0" starts at 3,
        // so the one place writes four digits.
        int wholeEnd = static_cast<int>(whole.size()) - _wholePlaces;
        auto text = number.Sign();
        auto appendWhole = [&] { AppendWhole(text, whole, std::exchange(wholeBegin, wholeEnd), wholeEnd, _isGrouped); };
        for (const auto& [kind, source] : _items) {
            switch (kind) {
            case Kind::Literal: text += source; break;
            case Kind::WholeDigit:
                ++wholeEnd;
                appendWhole();
                break;
            case Kind::Point:
                // Writes the whole digits for a pattern that has no whole place, such as 1.5 under
                // ".00"; after a whole place it adds nothing.
                appendWhole();
                text += fraction.empty() ? "" : ".";
                break;
            case Kind::DecimalDigit: text += decimals.Take(1); break;
            case Kind::Exponent: text += Exponent(source[0], exponent, _exponentDigits, source[1] == '+'); break;
            }
        }
        return text;
    }

private:
    enum class Kind { Literal, WholeDigit, Point, DecimalDigit, Exponent };

    // The source is a view into the pattern, which must outlive the picture.
    struct Item {
        Kind kind;
        std::string_view source;
    };

    bool TakeExponent(TextScanner& scanner) {
        // The real scanner moves only on success, so an E without zeros after it goes on to Add as
        // plain text.
        auto ahead = scanner;
        if (_exponentDigits > 0 || !(ahead.Skip('E') || ahead.Skip('e')))
            return false;
        ahead.TakeSign();
        _exponentDigits = static_cast<int>(ahead.TakeRun('0').size());
        if (_exponentDigits > 0)
            _items.push_back({Kind::Exponent, scanner.Take(scanner.Rest().size() - ahead.Rest().size())});
        return _exponentDigits > 0;
    }

    void Add(std::string_view symbol) {
        if (symbol == "0" || symbol == "#") {
            AddPlace(symbol == "0");
        } else if (symbol == ".") {
            if (!std::exchange(_hasPoint, true))
                _items.push_back({Kind::Point});
        } else if (symbol == ",") {
            // A later whole place turns an open comma into grouping, and one still open at the end
            // scales: "#,##0" groups, while "0,," divides by a million.
            _openCommas += _wholePlaces > 0 && !_hasPoint;
        } else {
            _scale += symbol == "%" ? 2 : 0;
            _items.push_back({Kind::Literal, symbol});
        }
    }

    void AddPlace(bool isRequired) {
        _items.push_back({_hasPoint ? Kind::DecimalDigit : Kind::WholeDigit});
        if (_hasPoint) {
            ++_decimalPlaces;
            // The last 0 sets the minimum here, so "0.0#0" pads to three decimals. On the whole
            // side the first 0 does, and the places after it count as required.
            _minDecimals = isRequired ? _decimalPlaces : _minDecimals;
        } else {
            ++_wholePlaces;
            _minWhole += isRequired || _minWhole > 0;
            _isGrouped |= std::exchange(_openCommas, 0) > 0;
        }
    }

    void Round(Decimal& number) const {
        number.point += _scale;
        if (_exponentDigits > 0)
            number.RoundToDigits(_wholePlaces + _decimalPlaces);
        else
            number.RoundToDecimals(_decimalPlaces);
    }

    std::vector<Item> _items;
    int _wholePlaces = 0;
    int _minWhole = 0;
    int _decimalPlaces = 0;
    int _minDecimals = 0;
    int _exponentDigits = 0;
    /// The power of ten that the number is multiplied by.
    int _scale = 0;
    int _openCommas = 0;
    bool _hasPoint = false;
    bool _isGrouped = false;
};

std::string Custom(Decimal number, std::string_view pattern) {
    TextScanner scanner(pattern);
    const Picture positive(scanner);
    scanner.Skip(';');
    const Picture negative(scanner);
    scanner.Skip(';');
    const Picture zero(scanner);

    const Picture* picture = &positive;
    // A negative section brings its own marks, so the number drops its sign: -5 under "0;(0)"
    // gives (5). Without that section the minus stays.
    if (number.isNegative && !negative.IsEmpty()) {
        picture = &negative;
        number.isNegative = false;
    }
    if (picture->RoundsToZero(number))
        return (zero.IsEmpty() ? positive : zero).Write({});
    return picture->Write(number);
}

[[noreturn]] void ThrowBadPattern(std::string_view pattern) {
    throw FormatError(fmt::format("The pattern \"{}\" does not suit this number.", pattern));
}

/// The general form keeps every digit, and turns to an exponent only where it would have to invent some.
template <class Number>
int FullPrecision(const Decimal& number) {
    // The point of a nonzero integer is its digit count, so 1200 gets precision 4 and stays plain.
    // A real gets at least 7 or 15, and more if its shortest text is longer: 0.30000000000000004
    // keeps its 17 digits.
    constexpr int plainDigits = std::is_same_v<Number, float> ? 7 : std::numeric_limits<Number>::digits10;
    return std::max(std::is_integral_v<Number> ? number.point : plainDigits, number.Count());
}

template <class Number>
std::string Write(Number value, std::string_view pattern) {
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(value))
            return std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity";
    }
    auto number = Decimal::Of(value);

    TextScanner scanner(pattern.empty() ? "G" : pattern);
    const auto letters = scanner.TakeLetters();
    TextScanner precisionText(scanner.TakeDigits());
    // One letter with optional digits is a letter form; other shapes, such as "0.00" or "F2x", are
    // pictures.
    if (letters.size() != 1 || !scanner.AtEnd())
        return Custom(number, pattern);
    // Both an absent precision and one above the limit give nullopt, but the second leaves its
    // digits unread, so "F1000" fails the test for the end.
    const auto precision = precisionText.TakeNumber(MaxPrecision);
    if (!precisionText.AtEnd())
        ThrowBadPattern(pattern);

    const bool isLower = letters[0] >= 'a';
    const char letter = isLower ? static_cast<char>(letters[0] - 'a' + 'A') : letters[0];
    const char exponentLetter = isLower ? 'e' : 'E';
    if constexpr (std::is_integral_v<Number>) {
        if (letter == 'D')
            return number.Sign() + number.Whole(std::max(precision.value_or(1), 1));
        if (letter == 'X') {
            // The unsigned type keeps the width, so -1 gives eight f digits as an int32_t and
            // sixteen as an int64_t.
            auto hex = fmt::format("{:0{}x}", static_cast<std::make_unsigned_t<Number>>(value), precision.value_or(1));
            return isLower ? hex : ToUpper(hex);
        }
    }
    switch (letter) {
    case 'E': return Scientific(number, precision.value_or(6), exponentLetter);
    case 'F': return Fixed(number, precision.value_or(2), false);
    case 'N': return Fixed(number, precision.value_or(2), true);
    case 'P': number.point += 2; return Fixed(number, precision.value_or(2), true) + '%';
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): an absent precision is not above 0
    case 'G': return General(number, precision > 0 ? *precision : FullPrecision<Number>(number), exponentLetter);
    case 'R': return General(number, FullPrecision<Number>(number), 'E');
    default: ThrowBadPattern(pattern);
    }
}

} // namespace

// The empty pattern means "G". Widening to double first would show the binary error: 0.1f would
// read 0.10000000149011612.
std::string FromNumber(float value) {
    return Write(value, {});
}

std::string FromNumber(double value) {
    return Write(value, {});
}

std::string FormatNumber(double value, std::string_view pattern) {
    return Write(value, pattern);
}

std::string FormatNumber(float value, std::string_view pattern) {
    return Write(value, pattern);
}

std::string FormatNumber(int64_t value, std::string_view pattern) {
    return Write(value, pattern);
}

std::string FormatNumber(int32_t value, std::string_view pattern) {
    return Write(value, pattern);
}

} // namespace Zendra::Text
