#pragma once

#include "engine/render/texture.h"

namespace Zendra {

enum class Blending { Opaque, Transparent, Additive };

/// How a surface looks. `Instantiate` copies one.
class Material final : public Asset {
public:
    static constexpr std::string_view MainTextureName = "_BaseMap";

    struct TextureSlot {
        std::string name;
        Ref<Texture> texture;
        /// For a slot other than the main one: the texture coordinates that it covers, like a sticker.
        Rect area = {0, 0, 1, 1};
    };

    /// The main texture's name, which every material has, and then the other slots'.
    std::vector<std::string> TextureNames() const;
    /// Absent for an empty slot or an unknown name.
    Ref<Texture> GetTexture(std::string_view name) const;
    /// An unknown name adds a slot.
    void SetTexture(std::string_view name, Ref<Texture> texture);
    Ref<Texture> MainTexture() const { return GetTexture(MainTextureName); }
    void SetMainTexture(Ref<Texture> texture) { SetTexture(MainTextureName, std::move(texture)); }
    /// The first filled slot other than the main one, which is drawn over it.
    const TextureSlot* Sticker() const;

    Color color = Color::White;
    /// Added after lighting.
    Color emission = Color::Black;
    std::vector<TextureSlot> textures;
    /// Of the main texture.
    Vector2 tiling = Vector2::One;
    Vector2 offset;
    Blending blending = Blending::Opaque;
    bool lit = true;
    bool fogged = true;
    bool doubleSided = false;
};

} // namespace Zendra
