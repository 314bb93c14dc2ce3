/*
 * Loads a rider's four templates and builds from them either a riding rig with a hidden ragdoll or
 * a plain showroom figure. Both Create overloads make an empty object, start the load and pass it
 * through KeepIfLoaded. Prepare and PrepareForLobby clone the templates, so they need a finished
 * load; ToVehicle in turn needs the rig that Prepare makes. During Assemble the body moves from
 * `_view` to `_ik`, which decides where the later flag and ghost steps look for renderers.
 */
#include "vehicle/rider/character.h"

#include "engine/render/renderer.h"
#include "foundation/scene/game_object_utils.h"
#include "shell/content/asset_reference_ext.h"

namespace Karvo::Character {
namespace {

using Quarnel::AssetReferenceExt::PerfectLoadAssetAsync;

constexpr std::string_view FlagTextureName = "_Flag";

// Destroys the whole object and not just the component. An empty reference is skipped, so this
// also works for a rider that was never prepared.
void DestroyObjectOf(const Ref<Component>& instance) {
    if (instance)
        Destroy(instance->GetGameObject());
}

template <class Kind>
void FillActiveRenderers(const Component& root, const Ref<Material>& material) {
    for (const Ref<Kind>& renderer : root.GetComponentsInChildren<Kind>())
        renderer->FillSlots(material);
}

using Creation = Task<Ref<Character>>;

} // namespace

// Create is overloaded, so each registration needs a cast to say which one it means.
const Registration Character::registered =
    Class<Character>("Karvo.Character.Character")
        .State("_IK", &Character::_ik)
        .State("_ragdollTr", &Character::_ragdollTr)
        .State("_soundSource", &Character::_soundSource)
        .State("_view", &Character::_view)
        .State("_ragdoll", &Character::_ragdoll)
        .State("_characterAssetComponent", &Character::_characterAssetComponent)
        .State("_viewPrefab", &Character::_viewPrefab)
        .State("_ikPrefab", &Character::_ikPrefab)
        .State("_ragdollTrPrefab", &Character::_ragdollTrPrefab)
        .State("_assetReference1", &Character::_assetReference1)
        .State("_assetReference2", &Character::_assetReference2)
        .State("_assetReference3", &Character::_assetReference3)
        .State("_assetReference4", &Character::_assetReference4)
        .Field("_assetKey", &Character::_assetKey)
        .State("_inited", &Character::_inited)
        .Field("isGhost", &Character::isGhost)
        .Field("flagIconSprite", &Character::flagIconSprite)
        .Property("prepared", &Character::prepared)
        .Property("RiderIK", &Character::GetRiderIK)
        .Property("View", &Character::View)
        .Property("ViewPrefab", &Character::ViewPrefab)
        .Property("Ragdoll", &Character::Ragdoll)
        .Property("characterAssetComponent", &Character::characterAssetComponent)
        .Method("Create", static_cast<Creation (*)(std::string, std::string, std::string, float)>(&Character::Create))
        .Method("Create", static_cast<Creation (*)(JsonNode, float)>(&Character::Create))
        .Method("Init", &Character::Init)
        .Method("InitTest", &Character::InitTest)
        .Method("LoadPrefabsByKey", &Character::LoadPrefabsByKey)
        .NonPublic()
        .Method("Prepare", &Character::Prepare)
        .Method("ToVehicle", &Character::ToVehicle)
        .Method("SetIsGhost", &Character::SetIsGhost)
        .Method("InitGhost", &Character::InitGhost)
        .Method("PrepareForLobby", &Character::PrepareForLobby)
        .Method("Destroy", &Character::Destroy);

Creation Character::Create(std::string characterId, std::string styleCharacterId, std::string countryFlagIconAssetKey,
                           float lossyScale) {
    // The id is copied for the object's name here, before the next line moves it away.
    const Ref<Character> character = CreateEmpty(characterId, lossyScale);
    Task<> templates = character->LoadPrefabsByKey(std::move(characterId), std::move(styleCharacterId));
    if (countryFlagIconAssetKey.empty())
        return character->KeepIfLoaded(std::move(templates));
    // The templates' task is already made when the flag's load is added, and KeepIfLoaded watches
    // the joined task. A flag that fails to load therefore destroys the rider too.
    return character->KeepIfLoaded(character->LoadFlag(std::move(templates), std::move(countryFlagIconAssetKey)));
}

// Only "key" is read from the data, so a rider made this way gets neither a style nor a flag.
Creation Character::Create(JsonNode characterData, float lossyScale) {
    const Ref<Character> character = CreateEmpty(characterData["key"].AsText(), lossyScale);
    co_return co_await character->KeepIfLoaded(character->Init(characterData));
}

Ref<Character> Character::CreateEmpty(std::string name, float scale) {
    const Ref<Character> character = GameObject::Create(std::move(name))->AddComponent<Character>();
    character->GetTransform()->SetLocalScale(Vector3::One * scale);
    return character;
}

Creation Character::KeepIfLoaded(Task<> loading) {
    try {
        co_await loading;
    } catch (...) {
        // Destroyed before the rethrow, so a caller that catches the failure has no half-made
        // rider to remove.
        DestroyObjectOf(this);
        throw;
    }
    co_return this;
}

Task<> Character::Init(JsonNode data) {
    co_await LoadPrefabsByKey(data["key"].AsText(), {});
}

Task<> Character::InitTest() {
    return LoadPrefabsByKey(_assetKey, {});
}

Task<> Character::LoadPrefabsByKey(std::string key, std::string styleKey) {
    // The exchange raises the flag before anything is awaited, so overlapping calls share one set
    // of references. It stays up after a failed load, and a retry uses the same references.
    if (!std::exchange(_inited, true)) {
        // For the key "rider_a" with the style "rider_b", the look comes from "rider_b" and the
        // sounds from "rider_a@Sound". The rig and the ragdoll are the same for every key.
        _assetReference1 = New<AssetReference>(styleKey.empty() ? key : styleKey);
        _assetReference2 = New<AssetReference>("Character@IK");
        _assetReference3 = New<AssetReference>("Character@Ragdoll");
        _assetReference4 = New<AssetReference>(key + "@Sound");
    }
    std::vector<Task<Ref<GameObject>>> loads;
    // The order of this list fixes the indices used below: look, rig, ragdoll, sounds.
    for (const auto& reference : {_assetReference1, _assetReference2, _assetReference3, _assetReference4})
        loads.push_back(PerfectLoadAssetAsync<GameObject>(reference));
    const std::vector<Ref<GameObject>> templates = co_await WhenAll(std::move(loads));

    // All four are checked before a member is assigned, so a missing template leaves the earlier
    // ones in place.
    if (std::ranges::any_of(templates, [](const Ref<GameObject>& loaded) { return !loaded; })) {
        // The rider may have been destroyed while the load was running, and then the log gets no
        // object to point to.
        Log::Error("У префаба персонажа не достаточно элементов", IsDestroyed() ? nullptr : GetGameObject());
        throw InvalidOperationError(Format("The rider \"{0}\" lacks a template.", key));
    }
    _viewPrefab = templates[0]->GetTransform();
    _ikPrefab = templates[1]->GetComponent<RiderIK>();
    _ragdollTrPrefab = templates[2]->GetTransform();
    _soundSource = templates[3]->GetTransform();
}

Task<> Character::LoadFlag(Task<> templates, std::string key) {
    const Task<Ref<Sprite>> flag = PerfectLoadAssetAsync<Sprite>(New<AssetReference>(std::move(key)));
    co_await WhenAll({templates, flag});
    // Both tasks are done by now, so GetResult need not wait. If either had failed, the await
    // would have thrown and the sprite would be unchanged.
    flagIconSprite = flag.GetResult();
}

// Searched for on first use and then kept. It reads `_ragdollTr` unchecked, so it must not be
// called before Assemble has made the ragdoll.
const Ref<CharacterRagdoll3D>& Character::Ragdoll() {
    if (!_ragdoll)
        _ragdoll = _ragdollTr->GetComponent<CharacterRagdoll3D>();
    return _ragdoll;
}

// Read from the template and not from a clone, so it works as soon as the load is done. A
// component that was not found is searched for again on the next call.
const Ref<CharacterAssetComponent>& Character::characterAssetComponent() {
    if (!_characterAssetComponent)
        _characterAssetComponent = _viewPrefab->GetComponent<CharacterAssetComponent>();
    return _characterAssetComponent;
}

void Character::Prepare() {
    try {
        Assemble();
        // Reached only if Assemble ran to its end. Prepare throws nothing for a failed build, so
        // this flag is how a caller learns that the first one succeeded.
        _prepared = true;
    } catch (...) {
        Log::Error(DescribeError());
        // The captured pointer keeps the exception alive until the posted function runs.
        MainThread::Post([failure = std::current_exception()] { Log::Exception(failure); });
    }
}

void Character::Assemble() {
    DestroyInstances();
    _view = Instantiate(_viewPrefab, GetTransform());
    _ik = Instantiate(_ikPrefab, GetTransform());
    _ragdollTr = Instantiate(_ragdollTrPrefab, GetTransform());
    // The old one reads as alive until the frame ends.
    _ragdoll = nullptr;
    // The rig and the ragdoll each need their own sounds. This copy is a child of the look and
    // moves to the rig with the body parts. Both copies are made before TakeLayer, so that they
    // are there when the layers are set.
    Instantiate(_soundSource, _view);
    Instantiate(_soundSource, _ragdollTr);
    TakeLayer(*_view);
    TakeLayer(*_ik);
    TakeLayer(*_ragdollTr);

    // The ragdoll is inactive from here on, which is why SkinRagdoll passes true to its searches.
    _ragdollTr->GetGameObject()->SetActive(false);
    SkinRagdoll();

    // Iterates over a copy, because SetParent takes each part out of the list of children being
    // walked.
    for (const Ref<Transform>& bodyPart : std::vector(_view->Children()))
        bodyPart->SetParent(_ik->GetTransform());
    DestroyObjectOf(_view);
    // Must follow the move, so that the animator binds to the body parts now under the rig.
    _ik->GetComponent<Animator>()->Rebind();

    // The flag goes first because InitGhost copies textures from the body's material, and a ghost
    // material with a "_Flag" texture then receives the flag as well.
    SetCountryFlagToMaterial();
    if (isGhost)
        InitGhost();
}

void Character::DestroyInstances() const {
    DestroyObjectOf(_view);
    DestroyObjectOf(_ik);
    DestroyObjectOf(_ragdollTr);
}

void Character::TakeLayer(const Component& instance) const {
    Quarnel::GameObjectUtils::SetChildrenLayer(instance.GetGameObject(), GetGameObject()->Layer(), true, {"Trigger"});
}

// Dresses the ragdoll in the look's mesh and materials, but hangs them on the ragdoll's own bones,
// matched by name. It must run while the body is still under `_view`, where it searches for the
// look.
void Character::SkinRagdoll() {
    const auto look = _view->GetComponentInChildren<SkinnedMeshRenderer>(true);
    const auto skin = _ragdollTr->GetComponentInChildren<SkinnedMeshRenderer>(true);
    skin->sharedMesh = look->sharedMesh;
    skin->rootBone = Ragdoll()->RootBone();
    skin->sharedMaterials = look->sharedMaterials;

    std::unordered_map<std::string, Ref<Transform>> bonesByName;
    // If two bones share a name, the one found later replaces the earlier.
    for (const Ref<Transform>& bone : skin->rootBone->GetComponentsInChildren<Transform>(true))
        bonesByName[bone->Name()] = bone;
    skin->bones.clear();
    for (const Ref<Transform>& bone : look->bones) {
        if (const auto namesake = bonesByName.find(bone->Name()); namesake != bonesByName.end())
            skin->bones.push_back(namesake->second);
    }
}

// Needs a prepared rider, as `_ik` is used unchecked. With false, SetParent keeps the local
// values, so the rig takes its place relative to the bike, and the next line moves it to the
// bike's origin.
void Character::ToVehicle(const Ref<Transform>& vehicleDynamic) const {
    _ik->GetTransform()->SetParent(vehicleDynamic, false);
    _ik->GetTransform()->SetLocalPosition(Vector3::Zero);
    _ik->Init(vehicleDynamic);
}

void Character::SetCountryFlagToMaterial() const {
    if (!flagIconSprite)
        return;
    // After Assemble the body hangs under the rig; a rider with only a showroom figure has no rig,
    // and its body is in `_view`.
    const Ref<Transform> body = _ik ? _ik->GetTransform() : _view;
    for (const auto& renderer : body->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        const Ref<Material> material = renderer->OwnMaterial();
        if (material && flagIconSprite->texture && std::ranges::count(material->TextureNames(), FlagTextureName) > 0)
            material->SetTexture(FlagTextureName, flagIconSprite->texture);
    }
}

// Works on either side of Prepare: an existing rig changes at once, and otherwise Assemble sees
// the flag and calls InitGhost itself.
void Character::SetIsGhost() {
    isGhost = true;
    InitGhost();
}

void Character::InitGhost() {
    if (!_ik)
        return;
    const Ref<CharacterAssetComponent> asset = characterAssetComponent();
    // Logged and not thrown, so the rig keeps its usual materials and Assemble still runs to its
    // end.
    if (!asset || !asset->ghostMaterial()) {
        const Error missing("Нет GhostMaterial у персонажа с именем = " + (asset ? asset->name : _viewPrefab->Name()));
        return Log::Exception(std::make_exception_ptr(missing), GetGameObject());
    }

    // A copy, so that the textures set below do not change the template's shared material.
    const Ref<Material> ghost = Instantiate(asset->ghostMaterial());
    const auto renderers = _ik->GetComponentsInChildren<SkinnedMeshRenderer>(true);
    // The first renderer supplies the textures for the whole body, and only those that the ghost
    // material also names. Without a renderer or a material, the ghost keeps its own.
    if (const Ref<Material> own = renderers.empty() ? nullptr : renderers.front()->OwnMaterial()) {
        for (const std::string& textureName : ghost->TextureNames())
            ghost->SetTexture(textureName, own->GetTexture(textureName));
    }
    for (const auto& renderer : renderers)
        renderer->FillSlots(ghost);
}

void Character::PrepareForLobby(bool withLockedStateMaterials, const Ref<Material>& lockedMaterial) {
    DestroyObjectOf(_view);
    _view = Instantiate(_viewPrefab, GetTransform());
    TakeLayer(*_view);
    if (withLockedStateMaterials) {
        FillActiveRenderers<MeshRenderer>(*_view, lockedMaterial);
        FillActiveRenderers<SkinnedMeshRenderer>(*_view, lockedMaterial);
    }
    // Comes after the locked material, since filling the slots later would replace the materials
    // that carry the flag.
    SetCountryFlagToMaterial();
}

void Character::Destroy() const {
    DestroyInstances();
    // Qualified because plain Destroy would name this method inside the class.
    Zendra::Destroy(GetGameObject());
}

} // namespace Karvo::Character
