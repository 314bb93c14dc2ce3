/*
 * Matches a row of views to the elements of a shared list. `SetData` stores the list and
 * `UpdateList` compares counts, makes views for extra elements, unbinds and destroys surplus ones,
 * and binds the rest again. Each record pairs a view with the element it last showed, so unbinding
 * still works after the list has shrunk. The container and the data must both be set before an
 * update.
 */
#include "ui/company/simple_list_view.h"

namespace Karvo::UI {

const Registration SimpleListView::registered = Class<SimpleListView>("Karvo.UI.SimpleListView")
                                                    .Field("_container", &SimpleListView::_container)
                                                    .State("MakeItem", &SimpleListView::MakeItem)
                                                    .State("BindItem", &SimpleListView::BindItem)
                                                    .State("UnbindItem", &SimpleListView::UnbindItem)
                                                    .State("_data", &SimpleListView::_data)
                                                    .State("_itemViews", &SimpleListView::_itemViews)
                                                    .Property("ItemViews", &SimpleListView::ItemViews)
                                                    .Method("SetContainer", &SimpleListView::SetContainer)
                                                    .Method("SetData", &SimpleListView::SetData)
                                                    .Method("UpdateList", &SimpleListView::UpdateList)
                                                    .Method("DestroyItem", &SimpleListView::DestroyItem)
                                                    .Method("ClearEvents", &SimpleListView::ClearEvents);

void SimpleListView::SetContainer(const Ref<Transform>& container) {
    _container = container;
    // Emptied before the views go, so code that runs meanwhile finds no old records. `UnbindItem`
    // is not raised here.
    for (const Item& item : std::exchange(_itemViews, {}))
        DestroyItem(item.view);
    for (const Ref<Transform>& child : _container->Children())
        DestroyItem(child);
}

void SimpleListView::SetData(const Ref<List>& list) {
    // `UpdateList` and `Bind` use the list without a check, so an absent one is replaced.
    _data = list ? list : List::Of();
    UpdateList();
}

void SimpleListView::UpdateList() {
    RequireContainer();
    // Views destroyed elsewhere drop out and the later ones move up. With three elements and the
    // middle view gone, two remain: a new one is made for index 2, and the former last view is
    // bound to element 1.
    std::erase_if(_itemViews, [](const Item& item) { return !item.view; });
    const int views = static_cast<int>(_itemViews.size());
    const int elements = _data->Count();

    for (int index = views; index < elements; ++index) {
        Ref<Transform> view = MakeItem(index, _data->Get(index));
        // Stored first, because `Bind` reads the view from this slot.
        _itemViews.push_back({std::move(view)});
        Bind(index);
    }
    // Runs downwards so that erasing does not shift the indices still to come: five views for
    // three elements remove 4, then 3.
    for (int index = views - 1; index >= elements; --index) {
        // A copy, as the handler may change `_itemViews` while the view and element are still
        // needed.
        const Item item = At(_itemViews, index);
        UnbindItem(index, item.element, item.view);
        DestroyItem(item.view);
        // The handler may have updated the list itself.
        if (index < std::ssize(_itemViews) && _itemViews[index].view == item.view)
            _itemViews.erase(_itemViews.begin() + index);
    }
    // Covers only the views that were there before: going from two to five elements binds 0 and 1
    // here, as 2 to 4 were bound above. They are bound anew without an unbind.
    for (int index = 0; index < std::min(views, elements); ++index)
        Bind(index);
}

std::vector<Ref<Transform>> SimpleListView::ItemViews() const {
    RequireContainer();
    std::vector<Ref<Transform>> views;
    std::ranges::transform(_itemViews, std::back_inserter(views), &Item::view);
    return views;
}

void SimpleListView::DestroyItem(const Ref<Transform>& view) const {
    if (view)
        Destroy(view->GetGameObject());
}

void SimpleListView::ClearEvents() {
    MakeItem = nullptr;
    BindItem = nullptr;
    UnbindItem = nullptr;
}

void SimpleListView::RequireContainer() const {
    if (!_container.IsAssigned())
        throw NullReferenceError("The list has no container yet.");
}

void SimpleListView::Bind(int index) {
    const Item item{At(_itemViews, index).view, _data->Get(index)};
    // Recorded before the event, so a handler that updates the list finds the current element. It
    // receives values from the local copy, which such an update cannot invalidate.
    _itemViews[index] = item;
    BindItem(index, item.element, item.view);
}

} // namespace Karvo::UI
