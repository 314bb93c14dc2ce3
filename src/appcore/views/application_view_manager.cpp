#include "appcore/views/application_view_manager.h"

#include "shell/content/asset_reference_ext.h"

namespace Ostwick::ApplicationCore {
namespace {

struct Shared {
    Ref<ApplicationViewManager> instance;
    Callback<Ref<ApplicationViewManager>> onAdd;
    std::unordered_map<std::string, Ref<View>> views;
    std::unordered_map<std::string, Callback<Ref<View>>> viewsInLoading;
};

PerBoot<Shared> shared;
/// Outlives the start-up reset: the manager that made it lives on.
PerBoot<Ref<Transform>> viewsContainer;

void OnViewLoaded(const std::string& assetKey, const Ref<GameObject>& viewTemplate) {
    Ref<View> view;
    // The content system has logged a load that failed.
    if (viewTemplate && !viewTemplate->GetComponent<View>())
        Log::Error(fmt::format("The content \"{}\" is no view.", assetKey));
    else if (viewTemplate)
        Log::Guard(viewTemplate,
                   [&] { shared->views[assetKey] = view = Instantiate(viewTemplate->GetComponent<View>()); });
    if (const auto waiting = shared->viewsInLoading.extract(assetKey))
        waiting.mapped()(view);
}

const StartupHook reset(StartupPhase::BeforeSplashScreen, &ApplicationViewManager::RuntimeInitClear,
                        ApplicationViewManager::StartupOrder);

} // namespace

const Registration ApplicationViewManager::registered =
    Class<ApplicationViewManager>("Ostwick.ApplicationCore.ApplicationViewManager")
        .Field("_layersContainer", &ApplicationViewManager::_layersContainer)
        .Field("_layers", &ApplicationViewManager::_layers)
        .Property("Instance", &ApplicationViewManager::Instance)
        .Method("RuntimeInitClear", &ApplicationViewManager::RuntimeInitClear)
        .Method("GetOrWaitAddition", &ApplicationViewManager::GetOrWaitAddition)
        .Method("GetOrLoadView", &ApplicationViewManager::GetOrLoadView)
        .Property("layersContainer", &ApplicationViewManager::LayersContainer)
        .Property("ViewsContainer", &ApplicationViewManager::ViewsContainer)
        .Method("GetLayer", &ApplicationViewManager::GetLayer)
        .Method("GetLayer_", &ApplicationViewManager::GetLayer_)
        .Method("SetActiveViewLayer", &ApplicationViewManager::SetActiveViewLayer);

Ref<ApplicationViewManager> ApplicationViewManager::Instance() {
    return shared->instance ? shared->instance : nullptr;
}

void ApplicationViewManager::GetOrWaitAddition(const Callback<Ref<ApplicationViewManager>>& callback) {
    if (shared->instance)
        callback(Instance());
    else
        shared->onAdd += callback;
}

void ApplicationViewManager::RuntimeInitClear() {
    *shared = {};
}

void ApplicationViewManager::Awake() {
    const Ref<GameObject> object = GetGameObject();
    if (shared->instance) {
        for (const Ref<GameObject>& part : object->Hierarchy())
            part->SetActive(false);
        return Destroy(object);
    }
    SceneManager::MakePersistent(object);
    shared->instance = this;
    std::exchange(shared->onAdd, nullptr)(this);
    ViewsContainer();
}

Ref<Transform> ApplicationViewManager::ViewsContainer() {
    Ref<Transform>& container = *viewsContainer;
    if (!container) {
        container = GameObject::Create("ViewsContainer")->GetTransform();
        container->SetParent(GetTransform());
    }
    return container;
}

void ApplicationViewManager::GetOrLoadView(const std::string& assetKey, const Callback<Ref<View>>& callback) {
    if (const auto cached = shared->views.find(assetKey); cached != shared->views.end()) {
        if (const Ref<View> view = cached->second)
            return callback.Required()(view);
        shared->views.erase(cached);
    }
    const bool isLoading = shared->viewsInLoading.contains(assetKey);
    shared->viewsInLoading[assetKey] += callback.Required();
    if (!isLoading) {
        AssetReferenceExt::PerfectLoadAssetAsync<GameObject>(
            New<AssetReference>(assetKey),
            [assetKey](const Ref<GameObject>& loaded) { OnViewLoaded(assetKey, loaded); });
    }
}

Ref<ViewLayer> ApplicationViewManager::GetLayer_(std::string_view layerName) const {
    const auto found =
        std::ranges::find_if(_layers, [&](const Ref<ViewLayer>& layer) { return layer && layer->Name() == layerName; });
    return found == _layers.end() ? nullptr : *found;
}

void ApplicationViewManager::SetActiveViewLayer(std::string_view layerName, bool state) {
    if (IsDestroyed())
        return;
    if (const Ref<ViewLayer> layer = GetLayer_(layerName))
        layer->SetActive(state);
    else
        Log::Error(fmt::format("Нет слоя layerName = {}", layerName));
}

} // namespace Ostwick::ApplicationCore
