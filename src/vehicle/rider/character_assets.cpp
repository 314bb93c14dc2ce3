/*
 * Registers the three small data types of a rider's content, each with its fields and the
 * read-only properties over them.
 */
#include "vehicle/rider/character_assets.h"

namespace Karvo::Character {

// Each registration is a static member of the type it describes, so it may name private fields
// such as `_ghostMaterial`. A new field needs its own line here to be registered.
const Registration CharacterAssetComponent::registered =
    Class<CharacterAssetComponent>("Karvo.Character.CharacterAssetComponent")
        .Field("name", &CharacterAssetComponent::name)
        .Field("_ghostMaterial", &CharacterAssetComponent::_ghostMaterial)
        .Property("ghostMaterial", &CharacterAssetComponent::ghostMaterial);

const Registration CharacterDescriptionAsset::registered =
    Class<CharacterDescriptionAsset>("Karvo.Character.CharacterDescriptionAsset")
        .Field("_text", &CharacterDescriptionAsset::_text)
        .Property("Text", &CharacterDescriptionAsset::Text);

const Registration IconBackgroundAsset::registered = Class<IconBackgroundAsset>("Karvo.Character.IconBackgroundAsset")
                                                         .Field("_sprite", &IconBackgroundAsset::_sprite)
                                                         .Property("sprite", &IconBackgroundAsset::sprite);

} // namespace Karvo::Character
