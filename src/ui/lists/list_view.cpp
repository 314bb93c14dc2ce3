/*
 * Turns a list of elements into item views under a container and tracks the selected position.
 * Bind hands the elements to the coroutine RunBind, which takes over existing views by position,
 * makes the missing ones, gives each its element and, in the asynchronous mode, waits for their
 * reports. Selection runs both ways: SelectItem switches on a view's toggle, and a toggle that is
 * switched on calls SelectItem. Listeners may bind or clear in the middle of this, so Clear and
 * each started bind raise _generation, and a running bind compares its own number through
 * IsCurrent before it touches more views.
 */
#include "ui/lists/list_view.h"

#include <fmt/format.h>

namespace Ostwick::UI {

const Registration ListView::registered =
    Class<ListView>("Ostwick.UI.ListView")
        .Field("_itemsContainer", &ListView::_itemsContainer)
        .Field("_listItemPrefab", &ListView::_listItemPrefab)
        .Field("_toggleGroup", &ListView::_toggleGroup)
        .Field("_asyncSetDataItems", &ListView::_asyncSetDataItems)
        .Field("_disableAutomaticTogglesControl", &ListView::_disableAutomaticTogglesControl)
        .Field("_removeItemsByRemovedItemsInData", &ListView::_removeItemsByRemovedItemsInData)
        .Field("_removeAllItemsByBind", &ListView::_removeAllItemsByBind)
        .State("_selectedItemIndex", &ListView::_selectedItemIndex)
        .State("_dataItems", &ListView::_dataItems)
        .State("_previousDataItems", &ListView::_previousDataItems)
        .State("_viewItems", &ListView::_viewItems)
        .State("sharedData", &ListView::_sharedData)
        .State("_firstWasCleared", &ListView::_firstWasCleared)
        .Property("_waitCount", &ListView::WaitCount)
        .State("_awaitedViews", &ListView::_awaitedViews)
        .State("_nextBind", &ListView::_nextBind)
        .State("OnBindItem", &ListView::OnBindItem)
        .State("OnChangeSelected", &ListView::OnChangeSelected)
        .State("OnBindData", &ListView::OnBindData)
        .Property("disableAutomaticTogglesControl", &ListView::DisableAutomaticTogglesControl,
                  &ListView::SetDisableAutomaticTogglesControl)
        .Property("length", &ListView::Length)
        .Property("dataItems", &ListView::DataItems)
        .Property("viewItems", &ListView::ViewItems)
        .Method("GetSelectedItemIndex", &ListView::GetSelectedItemIndex)
        .Method("GetSelectedItemData", &ListView::GetSelectedItemData)
        .Method("GetSelectedItemView", &ListView::GetSelectedItemView)
        .Method("Clear", &ListView::Clear)
        .Method("FirstInitItemsContainer", &ListView::FirstInitItemsContainer)
        .Method("FirstClear", &ListView::FirstClear)
        .Method("SetContainer", &ListView::SetContainer)
        .Method("RegisterListItemView", &ListView::RegisterListItemView)
        .Method("Bind", static_cast<void (ListView::*)(Value, Value, int)>(&ListView::Bind))
        .Method("GetListItemViewPrefab", &ListView::GetListItemViewPrefab)
        .Method("InstantiateListItemView", &ListView::InstantiateListItemView)
        .Method("InitialSelectedToggleSetOn", &ListView::InitialSelectedToggleSetOn)
        .Method("SelectItem", &ListView::SelectItem);

void ListView::SetDisableAutomaticTogglesControl(bool disable) {
    _disableAutomaticTogglesControl = disable;
    if (disable)
        return;
    for (const Ref<ListItemView>& view : ViewItems()) {
        if (view && view->GetToggle() && _toggleGroup)
            view->GetToggle()->SetGroup(_toggleGroup);
    }
    InitialSelectedToggleSetOn();
}

// With 4 still selected after a bind of three elements, 4 < 3 fails and the result is an empty
// value.
Value ListView::GetSelectedItemData() const {
    return _selectedItemIndex >= 0 && _selectedItemIndex < Length() ? _dataItems->Get(_selectedItemIndex) : Value();
}

Ref<ListItemView> ListView::GetSelectedItemView() const {
    const bool isPosition = _viewItems && _selectedItemIndex >= 0 && _selectedItemIndex < std::ssize(*_viewItems);
    return isPosition ? (*_viewItems)[_selectedItemIndex] : nullptr;
}

// Destruction takes effect at the end of the frame; until then the mark makes IsKept refuse the
// view, so a bind in the same frame does not reuse it.
void ListView::Discard(const Ref<GameObject>& object) {
    if (const auto view = object->GetComponent<ListItemView>())
        view->_discarded = true;
    Destroy(object);
}

// Keeps _selectedItemIndex and the shared data. The raised _generation stops a bind that is still
// running from touching more views.
void ListView::Clear() {
    for (const Ref<Transform>& child : _itemsContainer->Children())
        Discard(child->GetGameObject());
    _viewItems.reset();
    _dataItems = nullptr;
    ++_generation;
}

void ListView::FirstInitItemsContainer() {
    if (!_itemsContainer)
        return;
    Views views;
    for (const Ref<Transform>& child : std::vector(_itemsContainer->Children())) {
        if (const auto view = child ? child->GetComponent<ListItemView>() : nullptr; IsKept(view)) {
            RegisterListItemView(view);
            views.push_back(view);
        } else if (child) {
            Destroy(child->GetGameObject());
        }
    }
    _viewItems = std::move(views);
}

// Acts on its first call only, which RunBind makes at the latest: views adopted in Awake go then,
// and later binds may reuse theirs.
void ListView::FirstClear() {
    if (!std::exchange(_firstWasCleared, true))
        Clear();
}

void ListView::SetContainer(Ref<Transform> container) {
    _itemsContainer = std::move(container);
    FirstInitItemsContainer();
}

void ListView::RegisterListItemView(const Ref<ListItemView>& view) {
    view->SetListView(this);
    const Ref<ListItemViewToggle> toggle = view->GetToggle();
    if (!toggle || !_toggleGroup)
        return;
    if (!_disableAutomaticTogglesControl)
        toggle->SetGroup(_toggleGroup);
    // The test of _isOn drops a change that the view has already announced, so this listener has
    // to run before the view's own OnToggleChanged. Index is read at the time of the change, since
    // a bind may have moved the view.
    const auto select = [this, view](bool on) {
        if (on && !view->_isOn && IsKept(view) && !IsDestroyed())
            SelectItem(view->Index());
    };
    toggle->OnValueChanged() += {this, select};
}

void ListView::Bind(Value data, Value sharedData, int selectedItemIndex) {
    Bind(data.AsObject<List>(), std::move(sharedData), selectedItemIndex);
}

void ListView::Bind(Ref<List> dataItems, Value sharedData, int selectedItemIndex) {
    // Taken first, because RunBind runs up to its first wait inside this call and a listener may
    // destroy the list.
    const Ref<GameObject> context = GetGameObject();
    const Ref<List> elements = dataItems ? std::move(dataItems) : List::Of();
    _sharedData = std::move(sharedData);
    // A non-null _nextBind marks a bind that has not started. If that one was called with index 0
    // and this call brings index 2, the new elements appear with 0 selected.
    if (_nextBind)
        _nextBind = elements;
    else
        RunBind(elements, selectedItemIndex).LogFaults(context);
}

Task<> ListView::RunBind(Ref<List> elements, int selection) {
    if (_removeAllItemsByBind)
        Clear();
    _nextBind = std::move(elements);
    while (_asyncSetDataItems && WaitCount() > 0)
        co_await NextFrame();
    if (IsDestroyed())
        co_return;
    // Takes the latest elements given during the wait. Emptying _nextBind lets a listener's Bind
    // from here on start its own run.
    elements = std::exchange(_nextBind, nullptr);

    // Clear empties _dataItems and raises _generation, so it has to come before both are set for
    // this bind.
    FirstClear();
    const int generation = ++_generation;
    const int length = elements->Count();
    _previousDataItems = std::exchange(_dataItems, elements);
    Views views = TakeReusableViews();
    if (IsCurrent(generation))
        _viewItems = std::move(views);

    // Of three elements, index 5 becomes 0, while -1 matches no index in the loop and leaves the
    // old selection to InitialSelectedToggleSetOn.
    if (selection >= length)
        selection = 0;
    for (int index = 0; index < length && IsCurrent(generation); ++index)
        BindItem(index, index == selection);

    if (_asyncSetDataItems) {
        while (WaitCount() > 0 && IsCurrent(generation))
            co_await NextFrame();
        for (int index = 0; index < length && IsCurrent(generation) && _viewItems; ++index) {
            if (const Ref<ListItemView> view = At(*_viewItems, index); IsKept(view))
                OnBindItem(view, elements->Get(index), index);
        }
    }
    if (length > 0 && !_disableAutomaticTogglesControl && IsCurrent(generation))
        InitialSelectedToggleSetOn();
    OnBindData();
}

/// One entry for each element, absent where a view has to be made. The surplus is destroyed.
ListView::Views ListView::TakeReusableViews() {
    Views views = _viewItems ? CollectViews() : Views();
    if (_removeItemsByRemovedItemsInData && _previousDataItems && _dataItems && Length() < _previousDataItems->Count())
        DiscardViewsOfRemovedElements(views);
    // Five views for three elements lose those at 3 and 4; two views for three elements get an
    // absent entry at 2.
    for (size_t index = Length(); index < views.size(); ++index)
        Discard(views[index]->GetGameObject());
    views.resize(Length());
    return views;
}

/// Those under the container, in order, and then those that were moved out of it.
ListView::Views ListView::CollectViews() {
    Views views;
    for (const Ref<Transform>& child : _itemsContainer->Children()) {
        if (const auto view = child->GetComponent<ListItemView>(); IsKept(view))
            views.push_back(view);
    }
    for (const Ref<ListItemView>& view : _viewItems ? std::span(*_viewItems) : std::span<Ref<ListItemView>>()) {
        if (IsKept(view) && view->GetTransform()->Parent() != _itemsContainer)
            views.push_back(view);
    }
    for (const Ref<ListItemView>& view : views)
        RegisterListItemView(view);
    return views;
}

// Relies on the views standing in the order of the previous elements. From A, B, C to A, C, the
// view of B goes and that of C moves from position 2 to 1. From A, A to A nothing goes here, as an
// equal element remains; the caller cuts the surplus.
void ListView::DiscardViewsOfRemovedElements(Views& views) const {
    const int count = std::min(_previousDataItems->Count(), static_cast<int>(views.size()));
    for (int index = 0; index < count; ++index) {
        const Value previous = _previousDataItems->Get(index);
        if (std::ranges::none_of(_dataItems->Items(), [&](const Value& element) { return element == previous; }))
            Discard(views[index]->GetGameObject());
    }
    std::erase_if(views, [](const Ref<ListItemView>& view) { return !IsKept(view); });
}

void ListView::BindItem(int index, bool selected) {
    if (!_viewItems)
        return;
    const int generation = _generation;
    const Value element = _dataItems->Get(index);
    Ref<ListItemView> view = At(*_viewItems, index);
    // Serves to name a reused view; GetListItemViewPrefab is asked only for a new one, so a reused
    // view keeps the template it was made from.
    Ref<ListItemView> model = _listItemPrefab;
    if (!view) {
        model = GetListItemViewPrefab(element);
        view = Instantiate(model, _itemsContainer);
        // Creating or registering the view may run code that binds or clears, so the number is
        // checked after each, before _viewItems is written.
        if (IsCurrent(generation))
            RegisterListItemView(view);
        if (!IsCurrent(generation))
            return;
        At(*_viewItems, index) = view;
    }
    if (model)
        view->SetName(fmt::format("{}_{}", model->Name(), index));

    // Subscribes first, because a view may report while SetData is still running.
    if (_asyncSetDataItems)
        AwaitReport(view, element, index);
    view->SetData(element, index, selected);
    if (selected && IsCurrent(generation))
        SelectItem(index);
    if (!_asyncSetDataItems && IsCurrent(generation))
        OnBindItem(view, element, index);
}

void ListView::AwaitReport(const Ref<ListItemView>& view, const Value& element, int index) {
    std::erase_if(_awaitedViews, [](const Ref<ListItemView>& awaited) { return !IsKept(awaited); });
    _awaitedViews.push_back(view);
    // Erasing first lowers WaitCount before the listeners run, and a second report of the same
    // view finds no entry and announces nothing.
    const auto announce = [=, this] {
        if (std::erase(_awaitedViews, view) > 0 && IsKept(view))
            OnBindItem(view, element, index);
    };
    view->SubscribeOnceInitDataComplete({this, announce});
}

// Discarded views are left out, so one that will never report cannot hold up a bind.
int ListView::WaitCount() const {
    return static_cast<int>(std::ranges::count_if(_awaitedViews, &IsKept));
}

Ref<ListItemView> ListView::GetListItemViewPrefab(const Value&) {
    return _listItemPrefab;
}

Ref<ListItemView> ListView::InstantiateListItemView(const Value& dataItem) {
    if (const Ref<ListItemView> model = GetListItemViewPrefab(dataItem))
        return Instantiate(model, _itemsContainer);
    Log::Error("Нет префаба для элемента", GetGameObject());
    return nullptr;
}

void ListView::InitialSelectedToggleSetOn() {
    if (const Ref<ListItemView> view = GetSelectedItemView())
        SwitchOn(view);
}

void ListView::SelectItem(int index) {
    const Ref<ListView> self = this;
    const Views none;
    // Stored before the toggle is switched on, so that a listener's choice wins: if SelectItem(2)
    // sets off SelectItem(0), both calls announce 0.
    _selectedItemIndex = index;
    // Passes a copy, as a listener may clear _viewItems while SwitchOn runs.
    SwitchOn(Ref(At(_viewItems ? std::as_const(*_viewItems) : none, index)));
    // Read again: the toggle's listeners may have selected another item, or cleared the list.
    if (const Ref<ListItemView> view = GetSelectedItemView())
        OnChangeSelected(view, GetSelectedItemData(), int{_selectedItemIndex});
}

// Without a group nothing here would switch the previous toggle off, so the toggle is left alone.
void ListView::SwitchOn(const Ref<ListItemView>& view) const {
    if (const Ref<ListItemViewToggle> toggle = view->GetToggle(); toggle && _toggleGroup)
        toggle->SetIsOn(true);
}

} // namespace Ostwick::UI
