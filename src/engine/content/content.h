#pragma once

#include "engine/content/content_handle.h"
#include "engine/content/library.h"
#include "engine/content/locations.h"
#include "engine/scene/transform.h"

namespace Zendra {

/// The keys of a catalog that was loaded, in its order.
struct ResourceLocator final : Object {
    std::vector<std::string> keys;
};

/// Content by key. Each operation ends in a later frame, and first downloads whatever it needs from remote catalogs.
namespace Content {

AnyContentHandle Initialize();

/// Fails unless the content is a `type` or converts to one, as a template does to its component.
Ref<ContentOperation> StartLoad(std::string key, const Type& type);
template <class T>
ContentHandle<Ref<T>> Load(std::string key) {
    return ContentHandle<Ref<T>>(StartLoad(std::move(key), TypeOf<Ref<T>>()));
}
/// Loads a template and copies it.
ContentHandle<Ref<GameObject>> InstantiateAsync(std::string key, Ref<Transform> parent = nullptr,
                                                bool keepWorldPose = false);
/// Destroys such a copy at the frame's end.
inline void ReleaseInstance(const Ref<GameObject>& instance) {
    Destroy(instance);
}

ContentHandle<Ref<Scene>> LoadScene(std::string key, LoadSceneMode mode);
AnyContentHandle UnloadScene(Ref<Scene> scene);

/// One location, or none for an unknown key.
ContentHandle<std::vector<ContentLocation>> LoadLocations(std::string key);

/// A built-in resource: content that is loaded inside the call. Absent when there is no such T.
template <class T>
Ref<T> LoadResource(std::string_view key) {
    return HasKey(key) ? LoadNow(key).As<T>() : nullptr;
}

/// Lists the keys of the catalog at an http or https address, or at a path inside the content folder.
ContentHandle<Ref<ResourceLocator>> LoadCatalog(std::string path);
/// The bytes that those keys still need.
ContentHandle<int64_t> GetDownloadSize(std::vector<std::string> keys);
/// Puts them all in the cache, or, when one fails, none.
AnyContentHandle DownloadDependencies(std::vector<std::string> keys);

} // namespace Content

/// Names content that is loaded later, and remembers the last load through it. Content gives it as the key.
class AssetReference final : public Object {
public:
    explicit AssetReference(std::string key = {}) : _key(std::move(key)) {}

    const std::string& RuntimeKey() const { return _key; }
    bool RuntimeKeyIsValid() const { return !_key.empty(); }
    std::string ToString() const override { return _key; }

    const AnyContentHandle& OperationHandle() const { return _operation; }
    bool IsLoading() const { return !_operation.IsDone(); }
    /// What its load gave; absent before that, after a release, and when the asset was destroyed.
    Ref<EngineObject> GetAsset() const;

    // Each becomes the reference's operation at once.
    template <class T>
    ContentHandle<Ref<T>> LoadAssetAsync() {
        return Keep(Content::Load<T>(_key));
    }
    ContentHandle<Ref<Scene>> LoadSceneAsync(LoadSceneMode mode) { return Keep(Content::LoadScene(_key, mode)); }

    void ReleaseAsset() { std::exchange(_operation, {}).Release(); }

private:
    static const Registration registered;

    template <class Handle>
    Handle Keep(Handle handle) {
        _operation = handle;
        return handle;
    }

    std::string _key;
    AnyContentHandle _operation;
};

} // namespace Zendra
