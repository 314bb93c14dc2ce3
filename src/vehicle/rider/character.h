#pragma once

#include "engine/content/content.h"
#include "vehicle/rider/character_assets.h"
#include "vehicle/rider/character_ragdoll.h"
#include "vehicle/rider/rider_ik.h"

namespace Karvo::Character {

/// A rider, made of four templates: its look, the shared rig and ragdoll, and its sounds.
class Character final : public Scriptlet {
public:
    bool isGhost = false;
    /// Goes into the "_Flag" texture of the body's materials.
    Ref<Sprite> flagIconSprite;

    // Both give a rider that is loaded but not prepared. A missing template faults them and leaves no object behind.
    /// A style changes only the look. The style and the flag may be empty.
    static Task<Ref<Character>> Create(std::string characterId, std::string styleCharacterId,
                                       std::string countryFlagIconAssetKey, float lossyScale);
    static Task<Ref<Character>> Create(JsonNode characterData, float lossyScale);

    /// Loads the templates of the data's "key". A rider keeps the keys of its first load.
    Task<> Init(JsonNode data);
    /// The same by `_assetKey`, for a rider that was placed in a scene by hand.
    Task<> InitTest();

    /// Builds the rig, which carries the body, and the hidden ragdoll anew, inside the call. A failure is logged.
    void Prepare();
    void ToVehicle(const Ref<Transform>& vehicleDynamic) const;
    void SetIsGhost();
    /// Gives the rig the ghost material; nothing happens before `Prepare`.
    void InitGhost();
    /// Makes a plain figure of the look, for the showroom.
    void PrepareForLobby(bool withLockedStateMaterials, const Ref<Material>& lockedMaterial);
    /// Also destroys the rig where it was mounted.
    void Destroy() const;

    bool prepared() const { return _prepared; }
    const Ref<RiderIK>& GetRiderIK() const { return _ik; }
    /// The showroom figure; after `Prepare`, the emptied look, which is destroyed in that frame.
    const Ref<Transform>& View() const { return _view; }
    const Ref<Transform>& ViewPrefab() const { return _viewPrefab; }
    const Ref<CharacterRagdoll3D>& Ragdoll();
    /// On the look's template.
    const Ref<CharacterAssetComponent>& characterAssetComponent();

private:
    static const Registration registered;

    static Ref<Character> CreateEmpty(std::string name, float scale);
    /// Gives the rider once `loading` has succeeded, and destroys it otherwise.
    Task<Ref<Character>> KeepIfLoaded(Task<> loading);
    Task<> LoadPrefabsByKey(std::string key, std::string styleKey);
    /// Loads the flag beside the templates, and keeps it once both have come.
    Task<> LoadFlag(Task<> templates, std::string key);

    void Assemble();
    void DestroyInstances() const;
    void TakeLayer(const Component& instance) const;
    void SkinRagdoll();
    void SetCountryFlagToMaterial() const;

    Ref<RiderIK> _ik;
    Ref<Transform> _ragdollTr;
    Ref<Transform> _soundSource;
    Ref<Transform> _view;
    Ref<CharacterRagdoll3D> _ragdoll;
    Ref<CharacterAssetComponent> _characterAssetComponent;
    Ref<Transform> _viewPrefab;
    Ref<RiderIK> _ikPrefab;
    Ref<Transform> _ragdollTrPrefab;
    // The look, the rig, the ragdoll and the sounds.
    Ref<AssetReference> _assetReference1;
    Ref<AssetReference> _assetReference2;
    Ref<AssetReference> _assetReference3;
    Ref<AssetReference> _assetReference4;
    std::string _assetKey;
    bool _inited = false;
    bool _prepared = false;
};

} // namespace Karvo::Character
