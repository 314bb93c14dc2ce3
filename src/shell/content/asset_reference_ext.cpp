#include "shell/content/asset_reference_ext.h"

namespace ContentLoading {
namespace {

// The loads of an asset, and the awaiters of content handles, are templates over their types.
const Registration registered[] = {
    StaticClass("Quarnel.AssetReferenceExt").Method("PerfectLoadSceneAsync", &PerfectLoadSceneAsync),
    StaticClass("Quarnel.AddressablesExt")
        .Method("GetAddressFromAssetReference", &GetAddressFromAssetReference)
        .Method("InitializeAsync", &Quarnel::AddressablesExt::InitializeAsync)
        .Method("LoadSceneAsync", &Quarnel::AddressablesExt::LoadSceneAsync)
        .Method("UnloadSceneAsync", &Quarnel::AddressablesExt::UnloadSceneAsync)
        .Method("LoadResourceLocationsAsync", &Quarnel::AddressablesExt::LoadResourceLocationsAsync),
    StaticClass("Ostwick.AssetReferenceExt")
        .Method("PerfectLoadSceneAsync", &PerfectLoadSceneAsync)
        .Method("GetAddressFromAssetReference", &GetAddressFromAssetReference)
        .Method("PerfectLoadSceneWithBundleDownloadProgressAsync",
                &Ostwick::AssetReferenceExt::PerfectLoadSceneWithBundleDownloadProgressAsync),
};

} // namespace

void PerfectLoadSceneAsync(const Ref<AssetReference>& assetReference, LoadSceneMode loadSceneMode,
                           const Callback<Ref<Scene>>& callback) {
    if (const Ref<EngineObject> held = assetReference->GetAsset())
        return callback(held.Cast<Scene>());
    const AnyContentHandle load =
        assetReference->IsLoading() ? assetReference->OperationHandle() : assetReference->LoadSceneAsync(loadSceneMode);
    load.OnCompleted([load, callback] { callback(load.GetResult().As<Ref<Scene>>()); });
}

std::string GetAddressFromAssetReference(const Ref<AssetReference>& reference) {
    const auto location = Content::Locate(reference->RuntimeKey());
    return location ? location->primaryKey : "";
}

} // namespace ContentLoading

namespace Quarnel::AddressablesExt {

// Each looks in the call and then once in each frame until its operation is done, whatever the outcome.

Task<> InitializeAsync() {
    const AnyContentHandle operation = Content::Initialize();
    while (!operation.IsDone())
        co_await NextFrame();
}

Task<Ref<Scene>> LoadSceneAsync(std::string sceneName, LoadSceneMode sceneMode) {
    const auto load = Content::LoadScene(std::move(sceneName), sceneMode);
    while (!load.IsDone())
        co_await NextFrame();
    co_return load.GetResult();
}

Task<> UnloadSceneAsync(Ref<Scene> sceneInstance) {
    const AnyContentHandle unload = Content::UnloadScene(std::move(sceneInstance));
    while (!unload.IsDone())
        co_await NextFrame();
}

Task<std::vector<ContentLocation>> LoadResourceLocationsAsync(std::string path) {
    const auto lookup = Content::LoadLocations(std::move(path));
    while (!lookup.IsDone())
        co_await NextFrame();
    co_return lookup.GetResult();
}

} // namespace Quarnel::AddressablesExt

namespace Ostwick::AssetReferenceExt {
namespace {

Task<> ReportDownload(AnyContentHandle load, Callback<float> onStart, Callback<float> onProgress) {
    for (bool wasStarted = false; !load.IsDone(); co_await NextFrame()) {
        const DownloadStatus status = load.GetDownloadStatus();
        if (status.totalBytes < 1)
            continue;
        if (!std::exchange(wasStarted, true))
            onStart.Required()(static_cast<float>(status.totalBytes));
        onProgress.Required()(status.Percent());
    }
}

} // namespace

void PerfectLoadSceneWithBundleDownloadProgressAsync(const Ref<AssetReference>& assetReference,
                                                     LoadSceneMode loadSceneMode, const Callback<Ref<Scene>>& callback,
                                                     const Callback<float>& onStartDownloadTotalBytesCallback,
                                                     const Callback<float>& onChangeDownloadProgressCallback) {
    const bool startsLoad = !assetReference->GetAsset() && !assetReference->IsLoading();
    PerfectLoadSceneAsync(assetReference, loadSceneMode, callback);
    if (startsLoad) {
        ReportDownload(assetReference->OperationHandle(), onStartDownloadTotalBytesCallback,
                       onChangeDownloadProgressCallback)
            .LogFaults();
    }
}

} // namespace Ostwick::AssetReferenceExt
