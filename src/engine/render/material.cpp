/*
 * Registers materials with the type system and looks up their textures by name. The slots are a
 * plain list searched from the front, so the order of adding decides which sticker is drawn, and
 * the main texture is simply the slot with the reserved name.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace Zendra {
namespace {

const Registration registered[] = {
    Enum<Blending>(
        "Zendra.Blending",
        {{"Opaque", Blending::Opaque}, {"Transparent", Blending::Transparent}, {"Additive", Blending::Additive}}),
    Class<Material::TextureSlot>("Zendra.TextureSlot")
        .Field("name", &Material::TextureSlot::name)
        .Field("texture", &Material::TextureSlot::texture)
        .Field("area", &Material::TextureSlot::area),
    Class<Material>("Zendra.Material")
        .Field("color", &Material::color)
        .Field("emission", &Material::emission)
        .Field("textures", &Material::textures)
        .StoredProperty("mainTexture", &Material::MainTexture, &Material::SetMainTexture)
        .Field("tiling", &Material::tiling)
        .Field("offset", &Material::offset)
        .Field("blending", &Material::blending)
        .Field("lit", &Material::lit)
        .Field("fogged", &Material::fogged)
        .Field("doubleSided", &Material::doubleSided)
        .Method("GetTexture", &Material::GetTexture)
        .Method("SetTexture", &Material::SetTexture),
};

} // namespace

std::vector<std::string> Material::TextureNames() const {
    // The main name comes first even when no slot has it yet, and the loop skips it so that it is
    // not listed twice.
    std::vector<std::string> names{std::string(MainTextureName)};
    for (const TextureSlot& slot : textures) {
        if (slot.name != MainTextureName)
            names.push_back(slot.name);
    }
    return names;
}

Ref<Texture> Material::GetTexture(std::string_view name) const {
    const auto slot = std::ranges::find(textures, name, &TextureSlot::name);
    return slot == textures.end() ? nullptr : slot->texture;
}

void Material::SetTexture(std::string_view name, Ref<Texture> texture) {
    if (const auto slot = std::ranges::find(textures, name, &TextureSlot::name); slot != textures.end())
        slot->texture = std::move(texture);
    else
        textures.push_back({std::string(name), std::move(texture)});
}

const Material::TextureSlot* Material::Sticker() const {
    // Empty slots are passed over, so clearing the first sticker brings up the next filled one.
    // The pointer leads into textures and is invalid once SetTexture adds a slot.
    const auto found = std::ranges::find_if(
        textures, [](const TextureSlot& slot) { return slot.texture && slot.name != MainTextureName; });
    return found == textures.end() ? nullptr : &*found;
}

} // namespace Zendra
