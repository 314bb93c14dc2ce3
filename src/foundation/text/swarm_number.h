#pragma once

#include "foundation/prelude.h"

#include <array>

namespace Packages::Quarnel::Utils {

/// A number that is shown with a few digits and a suffix for its power of one thousand: "12.35M".
class SwarmNumber {
public:
    static constexpr int DefaultDigits = 4;
    /// By power of one thousand: entry k belongs to 10^(3k).
    static const std::array<std::string_view, 91> SUFFIXES;

    constexpr SwarmNumber() = default;
    constexpr explicit SwarmNumber(float f) : _value(f) {}
    constexpr explicit SwarmNumber(int i) : _value(static_cast<float>(i)) {}

    float F() const { return _value; }

    /// What is not finite, or overflows when rounded, is written as a plain float.
    std::string ToString(int digits = DefaultDigits) const;
    operator std::string() const { return ToString(); }

    bool operator==(const SwarmNumber&) const = default;

private:
    float _value = 0;
};

} // namespace Packages::Quarnel::Utils
