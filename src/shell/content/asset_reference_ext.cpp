#include "shell/content/asset_reference_ext.h"

namespace ContentLoading {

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

Task<> InitializeAsync() {
    co_await Content::Initialize();
}

Task<Ref<Scene>> LoadSceneAsync(std::string sceneName, LoadSceneMode sceneMode) {
    return Content::LoadScene(std::move(sceneName), sceneMode).GetTask();
}

Task<> UnloadSceneAsync(Ref<Scene> sceneInstance) {
    co_await Content::UnloadScene(std::move(sceneInstance));
}

Task<std::vector<ContentLocation>> LoadResourceLocationsAsync(std::string path) {
    return Content::LoadLocations(std::move(path)).GetTask();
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
