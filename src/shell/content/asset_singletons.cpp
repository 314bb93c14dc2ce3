/*
 * Makes the singleton and enumeration asset types known under their full names. Constructing the
 * constants below during static initialisation does all the work, so nothing has to call into it.
 */
#include "shell/content/asset_singletons.h"

namespace Ostwick {
namespace {

const StartupHook primaryAssets(StartupPhase::BeforeSceneLoad, &PrimaryAssetsListInit::Init);

const Registration registeredBases[] = {
    Class<AsyncLoadedAssetformSingletonBase>("Ostwick.AsyncLoadedAssetformSingletonBase")
        .Method("Constructor", &AsyncLoadedAssetformSingletonBase::Constructor),
    Class<IEnumItem>("Ostwick.IEnumItem")
        .Property("Key", &IEnumItem::Key, &IEnumItem::SetKey)
        .Property("Index", &IEnumItem::Index, &IEnumItem::SetIndex),
    Class<AddressableSingletonScriptableAsset>("Ostwick.AddressableSingletonScriptableAsset"),
    StaticClass("Ostwick.PrimaryAssetsListInit").Method("Init", &PrimaryAssetsListInit::Init),
};

} // namespace

// A static member rather than an entry in the array above, because `_key` and `_index` are private
// and only the class's own members may take their address. `PrimaryAssetsList` below follows the
// same rule.
const Registration EnumItem::registered =
    Class<EnumItem>("Ostwick.EnumItem").Field("_key", &EnumItem::_key).Field("_index", &EnumItem::_index);

const Registration PrimaryAssetsList::registered =
    Class<PrimaryAssetsList>("Ostwick.PrimaryAssetsList")
        .Title("PrimaryAssetsList")
        .Category("Ostwick/Addressables/PrimaryAssetsList")
        .Field("_assetReferenceList", &PrimaryAssetsList::_assetReferenceList)
        .Property("Instance", &PrimaryAssetsList::Instance)
        .Property("AssetReferenceList", &PrimaryAssetsList::AssetReferenceList);

} // namespace Ostwick
