/*
 * Keeps the one UI root of a run and finds layers, canvas and scaler beneath it. The first root to
 * awake becomes the shared instance; lookups search its children and cache what they find in a
 * state that startup resets. A layer's windows hang under the layer object and its views under a
 * separate transform, which `GetLayer` connects by name and the layer then switches along with
 * itself.
 */
#include "shell/windows/ui_manager.h"

#include "foundation/scene/rect_transform_extensions.h"
#include "shell/windows/window_view.h"

#include <map>

namespace Quarnel {
namespace {

struct State {
    Ref<UIManager> instance;
    std::map<std::string, Ref<GUILayer>, std::less<>> layers;
    Ref<CanvasScaler> canvasScaler;
    Ref<Canvas> canvas;
};

PerBoot<State> state;

const StartupHook reset(StartupPhase::BeforeSplashScreen, &UIManager::StaticInitialize);

// Searches again whenever the cached reference is empty. The search goes through the instance, so
// a root must have awoken before the first call.
template <class T>
Ref<T> FindOnRoot(Ref<T>& cached) {
    if (!cached)
        cached = state->instance->GetComponentInChildren<T>();
    return cached;
}

void DestroyChildren(const Transform& parent) {
    for (const Ref<Transform>& child : parent.Children())
        Destroy(child->GetGameObject());
}

} // namespace

const Registration GUILayer::registered = Class<GUILayer>("Quarnel.GUILayer")
                                              .Field("layerReference", &GUILayer::layerReference)
                                              .NonPublic()
                                              .Field("viewTransform", &GUILayer::viewTransform)
                                              .Method("Clear", &GUILayer::Clear);

void GUILayer::Clear() const {
    DestroyChildren(*GetTransform());
    DestroyChildren(*viewTransform);
}

void GUILayer::OnEnable() {
    // May still be unset, as `GetLayer` is what connects it to a matching views root.
    if (viewTransform)
        viewTransform->GetGameObject()->SetActive(true);
    // The windows hang here while their views hang elsewhere, so each window is reached through
    // its owner. The `true` includes inactive objects, so hidden windows are fitted too.
    for (const auto& owner : GetComponentsInChildren<UI::Window::WindowViewOwner>(true)) {
        if (const auto window = owner->GetWindowView())
            RectTransformExtensions::SetFullSize(RectTransform::Of(*window));
    }
}

void GUILayer::OnDisable() {
    if (viewTransform)
        viewTransform->GetGameObject()->SetActive(false);
}

const Registration UIManager::registered = Class<UIManager>("Quarnel.UIManager")
                                               .Field("_viewsLayers", &UIManager::_viewsLayers)
                                               .Method("StaticInitialize", &UIManager::StaticInitialize)
                                               .Property("Instance", &UIManager::Instance)
                                               .Method("GetLayer", &UIManager::GetLayer)
                                               .Method("GetLayerTransform", &UIManager::GetLayerTransform)
                                               .Method("GetMainCanvas", &UIManager::GetMainCanvas)
                                               .Method("GetMainCanvasScaler", &UIManager::GetMainCanvasScaler);

void UIManager::StaticInitialize() {
    *state = {};
}

Ref<UIManager> UIManager::Instance() {
    return state->instance;
}

void UIManager::Awake() {
    if (!state->instance) {
        state->instance = this;
        return;
    }
    // A later root is switched off before it is destroyed, so it does not stay active beside the
    // first one until the destruction takes effect.
    GetGameObject()->SetActive(false);
    Destroy(GetGameObject());
}

Ref<GUILayer> UIManager::GetLayer(std::string_view layerName) {
    // An entry counts only while its layer exists. Otherwise the search below runs again and
    // overwrites it, so a replaced layer of the same name is picked up.
    if (const auto cached = state->layers.find(layerName); cached != state->layers.end() && cached->second)
        return cached->second;
    if (!state->instance)
        return nullptr;
    // Inactive layers are included, so a hidden layer can still receive windows.
    for (const Ref<GUILayer>& layer : state->instance->GetComponentsInChildren<GUILayer>(true)) {
        if (layer->Name() != layerName)
            continue;
        // The last views root with the matching name wins. Without a match, `viewTransform` keeps
        // the value it had.
        for (const Ref<GameObject>& views : state->instance->_viewsLayers) {
            if (views && views->Name() == layerName)
                layer->viewTransform = views->GetTransform();
        }
        // Only a found layer is cached; a missing name is searched for again at each call.
        return state->layers[std::string(layerName)] = layer;
    }
    return nullptr;
}

Ref<Transform> UIManager::GetLayerTransform(std::string_view layerName) {
    const Ref<GUILayer> layer = GetLayer(layerName);
    // Turns the empty result into an error that names the layer, so callers can use the transform
    // without a check.
    if (!layer)
        throw NullReferenceError(Format("There is no UI layer named \"{0}\".", std::string(layerName)));
    return layer->GetTransform();
}

Ref<Canvas> UIManager::GetMainCanvas() {
    return FindOnRoot(state->canvas);
}

Ref<CanvasScaler> UIManager::GetMainCanvasScaler() {
    return FindOnRoot(state->canvasScaler);
}

} // namespace Quarnel
