#pragma once

#include "engine/content/content.h"
#include "engine/ui/canvas.h"
#include "foundation/prelude.h"

namespace Quarnel {

/// A layer of the UI root, named by its object. It holds the windows of the views that are placed on it.
class GUILayer final : public Scriptlet {
public:
    /// Holds the roots of those views, and is shown and hidden with the layer.
    Ref<Transform> viewTransform;

    /// Destroys the windows and the views.
    void Clear() const;

private:
    static const Registration registered;

    void OnEnable() override;
    void OnDisable() override;

    int layerReference = 0;
};

/// The UI root. The first of a run wins.
class UIManager final : public Scriptlet {
public:
    static void StaticInitialize();
    static Ref<UIManager> Instance();

    /// None when there is no such layer, or no UI root.
    static Ref<GUILayer> GetLayer(std::string_view layerName);
    /// A NullReferenceError when there is no such layer.
    static Ref<Transform> GetLayerTransform(std::string_view layerName);

    static Ref<Canvas> GetMainCanvas();
    static Ref<CanvasScaler> GetMainCanvasScaler();

    /// Loads a template and copies it under `container`.
    template <std::derived_from<Component> T>
    static Task<Ref<T>> LoadView(std::string assetName, Ref<Transform> container) {
        const auto load = Content::Load<GameObject>(std::move(assetName));
        const Ref<GameObject> source = co_await load;
        load.RequireSuccess();
        co_return Instantiate(source->GetComponent<T>(), container);
    }

private:
    static const Registration registered;

    void Awake() override;

    /// Each is the view transform of the layer of the same name.
    std::vector<Ref<GameObject>> _viewsLayers;
};

} // namespace Quarnel
