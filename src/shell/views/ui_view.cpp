/*
 * Ties a view to one data value at a time and refreshes it whenever that value reports a change.
 */
#include "shell/views/ui_view.h"

#include "shell/tasks/task_ex.h"

namespace Quarnel::UI {
namespace {

const auto registered = Class<UIView>("Quarnel.UI.UIView")
                            .Property("data", &UIView::data)
                            .Method("Bind", &UIView::Bind)
                            .Method("Unbind", &UIView::Unbind);

} // namespace

void UIView::Bind(Value data) {
    if (data.IsSameAs(_data))
        return;
    // The old data must lose its subscription before `_data` is overwritten, or its changes would
    // go on refreshing this view.
    Unbind();
    _data = std::move(data);
    if (const auto notifier = _data.AsObject<IPropertyNotifier>(); notifier.IsAssigned())
        notifier->propertyChanged += {this, &UIView::OnPropertyChanged};
    Refresh();
}

void UIView::Unbind() {
    // Empties `_data` while unsubscribing, so a repeated call finds no notifier and does nothing.
    if (const auto notifier = std::exchange(_data, {}).AsObject<IPropertyNotifier>(); notifier.IsAssigned())
        notifier->propertyChanged -= {this, &UIView::OnPropertyChanged};
}

void UIView::Refresh() {
    TaskEx::Catch(UpdateView());
}

} // namespace Quarnel::UI
