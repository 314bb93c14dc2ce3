#pragma once

#include "shell/views/ui_view_base.h"

namespace Quarnel::UI {

/// Places views and their windows on the layers of the UI root. A missing layer is a NullReferenceError.
class WindowsLayers final : public Scriptlet {
public:
    /// With `sorting`, the window and the layer each need a canvas.
    static void AddWindow(const Ref<Window::WindowView>& windowView, std::string_view layerName, bool sorting);

    /// Copies the template of a view: the window goes onto the view's layer, the rest under its view transform.
    static Ref<UIViewBase> CreateWindowFromView(const Ref<GameObject>& source);

    template <std::derived_from<UIViewBase> T>
    static Ref<T> CreateWindowFromView(const Ref<T>& source) {
        const Ref<T> view = Instantiate(source);
        Place(view);
        view->GetTransform()->SetLocalPosition({});
        return view;
    }

private:
    static void Place(const Ref<UIViewBase>& view);
};

} // namespace Quarnel::UI
