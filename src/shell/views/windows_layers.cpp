/*
 * Moves windows and views from their templates onto the named layers of the UI root. A view passes
 * through `Place`, which finds its window, sends that to `AddWindow` for parenting, stretching and
 * optional sorting, and then hangs the view itself under the layer's view transform. Window and
 * view so end up in separate branches of the scene.
 */
#include "shell/views/windows_layers.h"

#include "foundation/scene/rect_transform_extensions.h"
#include "shell/views/canvas_placement.h"
#include "shell/windows/ui_manager.h"

namespace Quarnel::UI {
namespace {

// Room for orders inside one window before the next one on the layer begins.
constexpr int OrdersPerWindow = 1000;

const auto registered =
    Class<WindowsLayers>("Quarnel.UI.WindowsLayers")
        .Method("AddWindow", &WindowsLayers::AddWindow)
        .Method("CreateWindowFromView",
                static_cast<Ref<UIViewBase> (*)(const Ref<GameObject>&)>(&WindowsLayers::CreateWindowFromView));

Ref<Window::WindowView> FindWindow(const UIViewBase& view) {
    if (auto window = view.GetComponent<Window::WindowView>())
        return window;
    const auto owner = view.GetComponent<Window::WindowViewOwner>();
    return owner ? owner->GetWindowView() : nullptr;
}

} // namespace

void WindowsLayers::AddWindow(const Ref<Window::WindowView>& windowView, std::string_view layerName, bool sorting) {
    const Ref<Transform> layer = UIManager::GetLayerTransform(layerName);
    const Ref<RectTransform> rect = RectTransform::Of(*windowView);
    rect->SetParent(layer);
    RectTransformExtensions::SetFullSize(rect);
    if (!sorting)
        return;

    const Ref<Canvas> canvas = windowView->GetComponent<Canvas>();
    // A canvas that already overrides sorting keeps its own order.
    if (canvas->overrideSorting)
        return;
    canvas->overrideSorting = true;
    // The window is already parented, so the count includes it: a layer at order 200 with three
    // children gives 200 + 3 * 1000 = 3200. The 64-bit sum can pass the range of `int` before the
    // next line caps it.
    const int64_t order = layer->GetComponent<Canvas>()->sortingOrder + int64_t{OrdersPerWindow} * layer->ChildCount();
    canvas->sortingOrder = static_cast<int>(std::min<int64_t>(order, std::numeric_limits<int>::max()));
    if (const auto depth = windowView->GetComponent<Karvo::UI::SetZLikeOrderLayer>())
        depth->SetLayer(canvas->sortingOrder);
}

Ref<UIViewBase> WindowsLayers::CreateWindowFromView(const Ref<GameObject>& source) {
    const Ref<UIViewBase> view = Instantiate(source)->GetComponent<UIViewBase>();
    Place(view);
    return view;
}

void WindowsLayers::Place(const Ref<UIViewBase>& view) {
    // The window is looked up while it still hangs in the view.
    if (const auto window = FindWindow(*view))
        AddWindow(window, view->Layer(), view->sorting());
    view->GetTransform()->SetParent(UIManager::GetLayer(view->Layer())->viewTransform, false);
}

} // namespace Quarnel::UI
