/*
 * Lets an item view treat a plain Toggle and a Toggle3D alike: state, group and event go through
 * whichever one the object has, and a Toggle3D is added if it has neither.
 */
#include "ui/lists/list_item_view_toggle.h"

namespace Ostwick::UI {
namespace {

const auto registeredToggle3D = Class<Toggle3D>("Ostwick.UI.Toggle3D");

} // namespace

const Registration ListItemViewToggle::registered =
    Class<ListItemViewToggle>("Ostwick.UI.ListItemViewToggle")
        .Field("_toggle", &ListItemViewToggle::_toggle)
        .Field("_toggle3D", &ListItemViewToggle::_toggle3D)
        .Property("toggle", &ListItemViewToggle::GetToggle)
        .Property("toggle3D", &ListItemViewToggle::GetToggle3D)
        .Property("isOn", &ListItemViewToggle::IsOn, &ListItemViewToggle::SetIsOn)
        .Property("group", &ListItemViewToggle::Group, &ListItemViewToggle::SetGroup)
        .Property("onValueChanged", &ListItemViewToggle::OnValueChanged)
        .Method("SetIsOnWithoutNotify", &ListItemViewToggle::SetIsOnWithoutNotify);

// Finds a Toggle3D too, since it derives from Toggle; after a miss the next call searches again.
Ref<Toggle> ListItemViewToggle::GetToggle() {
    if (!_toggle)
        _toggle = GetComponent<Toggle>();
    return _toggle;
}

// Looks for a Toggle3D alone, so on an object with a plain Toggle it adds a second toggle.
Ref<Toggle3D> ListItemViewToggle::GetToggle3D() {
    if (!_toggle3D)
        _toggle3D = GetGameObject()->GetOrAddComponent<Toggle3D>();
    return _toggle3D;
}

} // namespace Ostwick::UI
