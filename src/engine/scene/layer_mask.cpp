/*
 * Keeps the table of layer names for one boot, looks layers up in it, and turns numbers or names
 * from content into masks.
 */
#include "engine/scene/layer_mask.h"

#include "engine/core/hooks.h"
#include "engine/core/reflection.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

namespace Zendra {
namespace {

struct LayerNames : std::array<std::string, LayerMask::LayerCount> {
    LayerNames() {
        static constexpr std::pair<int, const char*> standard[] = {
            {0, "Default"},    {1, "TransparentFX"}, {4, "Water"},       {5, "UI"},       {9, "Vehicle"},
            {10, "Character"}, {11, "RacerGhost"},   {25, "Attraction"}, {26, "Trigger"}, {27, "Detector"}};
        // Slots without a standard name stay empty strings.
        for (const auto& [layer, name] : standard)
            at(layer) = name;
    }
};

PerBoot<LayerNames> layerNames;

LayerMask ReadMask(const Value& literal) {
    // The number is the bit set itself: 5 selects layers 0 and 2, and both -1 and 4294967295
    // select all 32.
    if (literal.IsNumber())
        return static_cast<int32_t>(literal.As<int64_t>());
    LayerMask mask;
    // A single name becomes a list of one. "Water" and "UI" give 16 | 32 = 48, and an unknown name
    // throws.
    for (const std::string& name :
         literal.Is<std::string>() ? std::vector{literal.As<std::string>()} : literal.As<std::vector<std::string>>())
        mask.value |= LayerMask::Of(LayerMask::RequireLayer(name)).value;
    return mask;
}

const auto registered = Class<LayerMask>("Zendra.LayerMask")
                            .Field("value", &LayerMask::value)
                            .Method("NameToLayer", &LayerMask::NameToLayer)
                            .ShortForm(&ReadMask);

} // namespace

LayerMask LayerMask::Named(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    // An unknown name gives -1, for which `Of` is empty, so it adds no bit.
    for (const std::string_view name : names)
        mask.value |= Of(NameToLayer(name)).value;
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
    const auto found = std::ranges::find(*layerNames, name);
    // Without the test for an empty name, "" would match the first unnamed slot. Of two equal
    // names, the lower layer wins.
    return name.empty() || found == layerNames->end() ? -1 : static_cast<int>(found - layerNames->begin());
}

int LayerMask::RequireLayer(std::string_view name) {
    const int layer = NameToLayer(name);
    if (layer < 0)
        throw ArgumentError(fmt::format("There is no layer named \"{}\".", name));
    return layer;
}

void LayerMask::NameLayer(int layer, std::string name) {
    At(*layerNames, layer) = std::move(name);
}

} // namespace Zendra
