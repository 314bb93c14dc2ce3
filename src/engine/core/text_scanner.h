#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Zendra {

/// A cursor for small parsers. A read that does not match consumes nothing; a copy serves to look ahead.
class TextScanner {
public:
    explicit TextScanner(std::string_view text) : _rest(text) {}

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    bool AtEnd() const { return _rest.empty(); }
    std::string_view Rest() const { return _rest; }
    /// NUL at the end.
    char Peek() const { return AtEnd() ? '\0' : _rest.front(); }

    /// Up to `count` bytes.
    std::string_view Take(size_t count) {
        auto taken = _rest.substr(0, count);
        _rest.remove_prefix(taken.size());
        return taken;
    }

    bool Skip(char c) { return Skip(std::string_view(&c, 1)); }
    bool Skip(std::string_view text) { return _rest.starts_with(text) && !Take(text.size()).empty(); }

    std::string_view TakeRun(char c) { return Take(_rest.find_first_not_of(c)); }
    std::string_view TakeUntil(std::string_view anyOf) { return Take(_rest.find_first_of(anyOf)); }
    std::string_view TakeDigits() { return TakeWhile(IsDigit); }
    std::string_view TakeLetters() { return TakeWhile(IsLetter); }

    /// Skips a "+" or a "-", and tells whether it was the minus.
    bool TakeSign() { return !Skip('+') && Skip('-'); }

    /// A run of digits whose value is at most `limit`.
    std::optional<int> TakeNumber(int limit) {
        auto ahead = *this;
        auto digits = ahead.TakeDigits();
        int64_t value = 0;
        for (char digit : digits) {
            value = value * 10 + (digit - '0');
            if (value > limit)
                return std::nullopt;
        }
        *this = ahead;
        return digits.empty() ? std::nullopt : std::optional(static_cast<int>(value));
    }

    /// The literal of a format pattern: a quoted text, or one byte after a backslash.
    std::optional<std::string_view> TakeLiteral() {
        if (Skip('\\'))
            return Take(1);
        if (Peek() != '\'' && Peek() != '"')
            return std::nullopt;
        auto quote = Take(1);
        auto literal = TakeUntil(quote);
        Skip(quote);
        return literal;
    }

private:
    std::string_view TakeWhile(bool (*test)(char)) {
        return Take(static_cast<size_t>(std::ranges::find_if_not(_rest, test) - _rest.begin()));
    }

    std::string_view _rest;
};

} // namespace Zendra
