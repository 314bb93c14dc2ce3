/*
 * Turns requests for content by key into operations that download what the keys need and then run
 * a finishing step for the result. All but the loading of a catalog go through `Start`, with an
 * empty key list where nothing is to be downloaded. What a finishing step throws becomes the
 * failure of its operation, so callers find it on the handle.
 */
#include "engine/content/content.h"

#include "engine/content/downloads.h"
#include "engine/scene/cloning.h"

namespace Zendra {
namespace {

// The parameters are taken by value because the coroutine outlives the call that starts it and
// must own them while it is suspended.
Task<Value> FetchThen(Ref<ContentOperation> operation, std::vector<std::string> keys, std::function<Value()> finish) {
    co_await Download(std::move(keys), operation);
    co_return finish();
}

/// An operation that downloads what `keys` need and then has the result of `finish`.
Ref<ContentOperation> Start(std::vector<std::string> keys, std::function<Value()> finish) {
    return ContentOperation::Start([=](Ref<ContentOperation> operation) { return FetchThen(operation, keys, finish); });
}

Value LoadAs(const std::string& key, const Type& type) {
    const Value loaded = Content::LoadNow(key);
    Value converted;
    // A cast that fails and a conversion that yields nothing end in the same error below, which
    // names the key and the type.
    try {
        converted = loaded.ConvertTo(type);
    } catch (const InvalidCastError&) {
        converted = {};
    }
    if (converted.IsNone())
        throw ContentError(fmt::format("The content \"{}\" is no {}.", key, type.Name()));
    return converted;
}

Ref<AssetReference> ReferenceTo(const Value& key) {
    return New<AssetReference>(key.As<std::string>());
}

// Lets a plain string stand wherever an `AssetReference` is wanted; other pairs of types are
// declined.
const Conversion keyAsReference([](const Value& from, const Type& to) {
    return from.Is<std::string>() && to == TypeOf<AssetReference>() ? std::optional<Value>(ReferenceTo(from))
                                                                    : std::nullopt;
});

const auto registeredLocator = Class<ResourceLocator>("Zendra.ResourceLocator").State("keys", &ResourceLocator::keys);

} // namespace

const Registration AssetReference::registered = Class<AssetReference>("Zendra.AssetReference")
                                                    .Field("key", &AssetReference::_key)
                                                    .Property("Asset", &AssetReference::GetAsset)
                                                    .Method("ReleaseAsset", &AssetReference::ReleaseAsset)
                                                    .ShortForm(&ReferenceTo);

Ref<EngineObject> AssetReference::GetAsset() const {
    // A reference to a destroyed asset tests false and is replaced by a plain null.
    const auto asset = _operation.GetResult().AsObject<EngineObject>();
    return asset ? asset : nullptr;
}

AnyContentHandle Content::Initialize() {
    // The catalog was read at boot, so there is only the frame to wait for.
    return AnyContentHandle(Start({}, [] { return Value(); }));
}

Ref<ContentOperation> Content::StartLoad(std::string key, const Type& type) {
    // `type` is captured by reference and used in a later frame, so it must outlive the operation;
    // `key` is copied.
    return Start({key}, [key, &type] { return LoadAs(key, type); });
}

ContentHandle<Ref<GameObject>> Content::InstantiateAsync(std::string key, Ref<Transform> parent, bool keepWorldPose) {
    return ContentHandle<Ref<GameObject>>(Start({key}, [=] {
        return Instantiate(LoadAs(key, TypeOf<GameObject>()).AsObject<GameObject>(), parent, keepWorldPose);
    }));
}

ContentHandle<Ref<Scene>> Content::LoadScene(std::string key, LoadSceneMode mode) {
    return ContentHandle<Ref<Scene>>(Start({key}, [=] { return LoadSceneNow(key, mode); }));
}

AnyContentHandle Content::UnloadScene(Ref<Scene> scene) {
    return AnyContentHandle(Start({}, [scene] {
        // Checked inside the operation, so a missing scene gives a failed handle rather than an
        // exception in the caller.
        if (!scene.IsAssigned())
            throw ArgumentError("There is no scene to unload.");
        scene->Unload();
        return Value();
    }));
}

ContentHandle<std::vector<ContentLocation>> Content::LoadLocations(std::string key) {
    // An unknown key gives an empty list and still succeeds.
    return ContentHandle<std::vector<ContentLocation>>(Start({}, [key] {
        const auto location = Locate(key);
        return location ? std::vector{*location} : std::vector<ContentLocation>();
    }));
}

ContentHandle<Ref<ResourceLocator>> Content::LoadCatalog(std::string path) {
    // Reading a catalog is itself a task to be awaited, while the finishing step of `Start` has to
    // return its value at once.
    return ContentHandle<Ref<ResourceLocator>>(
        ContentOperation::Start([path](const Ref<ContentOperation>&) { return ReadCatalog(path); }));
}

ContentHandle<int64_t> Content::GetDownloadSize(std::vector<std::string> keys) {
    // The keys go to the size query alone; given to `Start`, they would be downloaded before being
    // measured.
    return ContentHandle<int64_t>(Start({}, [keys] { return DownloadSize(keys); }));
}

AnyContentHandle Content::DownloadDependencies(std::vector<std::string> keys) {
    return AnyContentHandle(Start(keys, [keys] {
        // Runs after the download step, and the first unknown key in the list is the one reported.
        for (const std::string& key : keys) {
            if (!HasKey(key))
                throw ContentError(fmt::format("No catalog has the key \"{}\".", key));
        }
        return Value();
    }));
}

} // namespace Zendra
