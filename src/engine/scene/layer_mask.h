#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Zendra {

/// A set of layers: bit n stands for layer n. Content gives the number, a layer's name or a list of names.
struct LayerMask {
    static constexpr int LayerCount = 32;

    int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t bits) : value(bits) {}
    static constexpr LayerMask Everything() { return -1; }
    /// Empty for a number that is no layer.
    static constexpr LayerMask Of(int layer) { return IsLayer(layer) ? static_cast<int32_t>(1U << layer) : 0; }
    /// Names that are no layer's are passed over.
    static LayerMask Named(std::initializer_list<std::string_view> names);

    constexpr bool Contains(int layer) const { return (value & Of(layer).value) != 0; }
    bool operator==(const LayerMask&) const = default;

    static constexpr bool IsLayer(int layer) { return layer >= 0 && layer < LayerCount; }
    /// -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// As `NameToLayer`, but an unknown name is an ArgumentError.
    static int RequireLayer(std::string_view name);
    static void NameLayer(int layer, std::string name);
};

} // namespace Zendra
