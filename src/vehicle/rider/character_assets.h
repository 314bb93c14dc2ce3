#pragma once

#include "engine/render/material.h"
#include "foundation/prelude.h"

namespace Karvo::Character {

/// On the template of a rider's look.
class CharacterAssetComponent final : public Scriptlet {
public:
    /// The character's name, which need not be its object's.
    std::string name;

    const Ref<Material>& ghostMaterial() const { return _ghostMaterial; }

private:
    static const Registration registered;

    Ref<Material> _ghostMaterial;
};

class CharacterDescriptionAsset final : public Asset {
public:
    const std::string& Text() const { return _text; }

private:
    static const Registration registered;

    std::string _text;
};

/// The picture behind a character's icon.
class IconBackgroundAsset final : public Asset {
public:
    const Ref<Sprite>& sprite() const { return _sprite; }

private:
    static const Registration registered;

    Ref<Sprite> _sprite;
};

} // namespace Karvo::Character
