#pragma once

#include "engine/content/content.h"
#include "foundation/prelude.h"

// The two content loaders. A perfect load never starts a second load through one reference: it hands back the asset
// that the reference holds, joins its running load, or starts one. A failed load gives an absent result.

/// What the two loaders share.
namespace ContentLoading {

using namespace Zendra;

/// An asset that is no T faults the task.
template <class T>
Task<Ref<T>> PerfectLoadAssetAsync(Ref<AssetReference> assetReference) {
    if (assetReference->IsLoading()) {
        while (assetReference->IsLoading())
            co_await NextFrame();
    } else if (!assetReference->GetAsset()) {
        co_await assetReference->LoadAssetAsync<T>();
    }
    co_return assetReference->GetAsset().template Cast<T>();
}

/// Calls back at once when the asset is held.
template <class T>
void PerfectLoadAssetAsync(const Ref<AssetReference>& assetReference,
                           const std::type_identity_t<Callback<Ref<T>>>& callback) {
    if (const Ref<EngineObject> held = assetReference->GetAsset())
        return callback(held.Cast<T>());
    const AnyContentHandle load =
        assetReference->IsLoading() ? assetReference->OperationHandle() : assetReference->LoadAssetAsync<T>();
    load.OnCompleted([load, callback] { callback(load.GetResult().AsObject<T>()); });
}

void PerfectLoadSceneAsync(const Ref<AssetReference>& assetReference, LoadSceneMode loadSceneMode,
                           const Callback<Ref<Scene>>& callback);

/// The primary key of its content; empty when it names none.
std::string GetAddressFromAssetReference(const Ref<AssetReference>& reference);

} // namespace ContentLoading

namespace Quarnel {

namespace AssetReferenceExt {

using ContentLoading::PerfectLoadAssetAsync;
using ContentLoading::PerfectLoadSceneAsync;

/// Always starts a load.
template <class T>
Task<Ref<T>> Load(Ref<AssetReference> reference) {
    co_return co_await reference->LoadAssetAsync<T>();
}

} // namespace AssetReferenceExt

namespace AsyncOperationHandleExt {

/// A handle is its own awaiter.
template <std::derived_from<AnyContentHandle> Handle>
Handle GetAwaiter(Handle handle) {
    return handle;
}

} // namespace AsyncOperationHandleExt

/// Content operations as tasks. They end whether or not the operation succeeded.
namespace AddressablesExt {

using ContentLoading::GetAddressFromAssetReference;

Task<> InitializeAsync();
Task<Ref<Scene>> LoadSceneAsync(std::string sceneName, LoadSceneMode sceneMode);
Task<> UnloadSceneAsync(Ref<Scene> sceneInstance);
Task<std::vector<ContentLocation>> LoadResourceLocationsAsync(std::string path);

template <class T>
Task<Ref<T>> LoadAssetAsync(std::string path) {
    return Content::Load<T>(std::move(path)).GetTask();
}

} // namespace AddressablesExt

namespace Utils {

template <class T>
struct AsyncOperationHandler final : Object {
    Callback<Ref<AsyncOperationHandler>> Completed;
    T Result{};
};

} // namespace Utils
} // namespace Quarnel

namespace Ostwick::AssetReferenceExt {

using ContentLoading::GetAddressFromAssetReference;
using ContentLoading::PerfectLoadAssetAsync;
using ContentLoading::PerfectLoadSceneAsync;

/// Calls back once, when every load has; inside the call if nothing has to load.
template <class T>
void LoadPerfectAssetReferenceList(const std::vector<Ref<AssetReference>>& referenceList, const Callback<>& callback) {
    // One more than the loads, so that it cannot run out while they are still being started.
    const auto checkCompleted = [loadingCount = std::make_shared<size_t>(referenceList.size() + 1), callback] {
        if (--*loadingCount == 0)
            callback.Required()();
    };
    for (const Ref<AssetReference>& reference : std::vector(referenceList))
        PerfectLoadAssetAsync<T>(reference, [checkCompleted](const Ref<T>&) { checkCompleted(); });
    checkCompleted();
}

/// While a load that it started is downloading, reports the total once and the fraction in every frame.
void PerfectLoadSceneWithBundleDownloadProgressAsync(const Ref<AssetReference>& assetReference,
                                                     LoadSceneMode loadSceneMode, const Callback<Ref<Scene>>& callback,
                                                     const Callback<float>& onStartDownloadTotalBytesCallback,
                                                     const Callback<float>& onChangeDownloadProgressCallback);

} // namespace Ostwick::AssetReferenceExt
