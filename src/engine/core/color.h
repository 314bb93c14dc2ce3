/*
 * Holds colours as four floats or four bytes and converts between the two. Arithmetic on Color
 * goes through Vector4 and back, so alpha is treated like the other channels and results are not
 * clamped.
 */
#pragma once

#include "engine/core/vector.h"

namespace Zendra {

/// Channels nominally run from 0 to 1, and arithmetic covers alpha too. Transparent black by default.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    // Defined at the end of the file, because Color is still incomplete here and cannot be
    // initialised yet.
    static const Color Clear, Black, Gray, White, Red, Green, Blue, Yellow, Cyan, Magenta;

    constexpr Color() = default;
    // Three values make an opaque colour, whereas the default constructor leaves alpha at 0.
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
    constexpr explicit Color(const Vector4& v) : Color(v.x, v.y, v.z, v.w) {}
    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }

    bool operator==(const Color&) const = default;
    float& operator[](int channel);
    // Returns a copy, so a channel can be changed only through the non-const overload.
    float operator[](int channel) const { return ToVector4()[channel]; }

    constexpr Color operator+(Color c) const { return Color(ToVector4() + c.ToVector4()); }
    // Channels may go negative and alpha is subtracted too: Red - Green is (1, -1, 0, 0).
    constexpr Color operator-(Color c) const { return Color(ToVector4() - c.ToVector4()); }
    constexpr Color operator*(Color c) const { return Color(Vector4::Scale(ToVector4(), c.ToVector4())); }
    // This scales alpha as well: White * 0.5f has alpha 0.5, unlike Gray. WithAlpha puts the
    // wanted alpha back.
    constexpr Color operator*(float s) const { return Color(ToVector4() * s); }
    constexpr Color operator/(float s) const { return Color(ToVector4() / s); }
    friend constexpr Color operator*(float s, Color c) { return c * s; }
    constexpr Color& operator+=(Color c) { return *this = *this + c; }
    constexpr Color& operator-=(Color c) { return *this = *this - c; }
    constexpr Color& operator*=(Color c) { return *this = *this * c; }
    constexpr Color& operator*=(float s) { return *this = *this * s; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// Such as "RGBA(1.000, 0.500, 0.000, 1.000)".
    std::string ToString() const;

    // A t outside 0 to 1 runs past the ends: from Black to White, 2 gives (2, 2, 2, 1).
    static constexpr Color LerpUnclamped(Color from, Color to, float t) { return from + (to - from) * t; }
    static constexpr Color Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Math::Clamp01(t)); }
};

/// A colour with one byte for each channel.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
    /// Clamps and rounds.
    explicit Color32(const Color& color);
    constexpr explicit operator Color() const { return ToColor(); }
    // The bytes become floats before the division, so 255 gives 1 and 51 gives 0.2.
    constexpr Color ToColor() const { return Color(r, g, b, a) / 255; }

    bool operator==(const Color32&) const = default;
    std::string ToString() const;
};

// Clear is the only constant here with alpha 0; the others rely on the default of 1.
inline constexpr Color Color::Clear{0, 0, 0, 0};
inline constexpr Color Color::Black{0, 0, 0};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f};
inline constexpr Color Color::White{1, 1, 1};
inline constexpr Color Color::Red{1, 0, 0};
inline constexpr Color Color::Green{0, 1, 0};
inline constexpr Color Color::Blue{0, 0, 1};
inline constexpr Color Color::Yellow{1, 1, 0};
inline constexpr Color Color::Cyan{0, 1, 1};
inline constexpr Color Color::Magenta{1, 0, 1};

} // namespace Zendra
