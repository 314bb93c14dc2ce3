/*
 * On `Awake`, fetches the window from the owner on the same object and makes that window and the
 * unique canvases below the view follow it.
 */
#include "shell/views/ui_view_base.h"

#include "shell/views/canvas_placement.h"
#include "shell/windows/follower.h"

namespace Quarnel::UI {

const Registration UIViewBase::registered = Class<UIViewBase>("Quarnel.UI.UIViewBase")
                                                .Field("_layer", &UIViewBase::_layer)
                                                .Field("_sorting", &UIViewBase::_sorting)
                                                .State("_windowView", &UIViewBase::_windowView)
                                                .Property("Layer", &UIViewBase::Layer)
                                                .Property("sorting", &UIViewBase::sorting)
                                                .Property("WindowView", &UIViewBase::GetWindowView);

void UIViewBase::Awake() {
    _windowView = GetComponent<Window::WindowViewOwner>()->GetWindowView();
    // Without a window the unique canvases get no follower either.
    if (!_windowView)
        return;
    Lead(*_windowView);
    // They have to be collected now: each one's `Start` moves it under the UI root, where this
    // search would no longer find it.
    for (const auto& canvas : GetComponentsInChildren<Karvo::UI::UniqueCanvas>())
        Lead(*canvas);
}

// Every call adds another `Follower`, so call it once for each part.
void UIViewBase::Lead(const Component& part) const {
    part.GetGameObject()->AddComponent<Follower>()->SetTarget(GetGameObject());
}

} // namespace Quarnel::UI
