#pragma once

#include "ui/lists/list_item_view.h"

namespace Ostwick::UI {

/// Shows a list of elements as item views, which it reuses by position, and keeps one of them selected.
///
/// Its listeners may bind, clear or select. A bind that is overtaken in that way leaves the views alone from then on,
/// and only reports its end.
class ListView : public Scriptlet {
public:
    /// The view, its element and its position.
    using ItemCallback = Callback<Ref<ListItemView>, Value, int>;

    /// In the asynchronous mode it is raised twice for an item: when its view reports, and when all have.
    ItemCallback OnBindItem;
    /// Raised twice when code selects a started view whose toggle is off: the toggle selects it again.
    ItemCallback OnChangeSelected;
    Callback<> OnBindData;

    bool DisableAutomaticTogglesControl() const { return _disableAutomaticTogglesControl; }
    void SetDisableAutomaticTogglesControl(bool disable);

    int Length() const { return _dataItems ? _dataItems->Count() : 0; }
    /// -1 until something is selected. A later bind may leave it past the end.
    int GetSelectedItemIndex() const { return _selectedItemIndex; }
    Value GetSelectedItemData() const;
    Ref<ListItemView> GetSelectedItemView() const;
    Value SharedData() const { return _sharedData; }
    void SetSharedData(Value sharedData) { _sharedData = std::move(sharedData); }
    /// Absent while nothing is bound.
    Ref<List> DataItems() const { return _dataItems; }
    std::vector<Ref<ListItemView>> ViewItems() const { return _viewItems.value_or(Views()); }

    /// Destroys every child of the container.
    void Clear();
    /// Adopts the item views that are under the container, and destroys whatever else is there.
    void FirstInitItemsContainer();
    void FirstClear();
    void SetContainer(Ref<Transform> container);
    void RegisterListItemView(const Ref<ListItemView>& view);

    /// What is no list binds an empty one.
    virtual void Bind(Value data, Value sharedData, int selectedItemIndex);
    /// Returns at its first wait; a failure is logged. An index past the end selects the first item, and -1 keeps the
    /// selection. While another bind waits to start, this one only replaces its elements.
    virtual void Bind(Ref<List> dataItems, Value sharedData, int selectedItemIndex);
    virtual Ref<ListItemView> GetListItemViewPrefab(const Value& dataItem);
    /// Absent, with a logged error, when the element has no template.
    Ref<ListItemView> InstantiateListItemView(const Value& dataItem);

    void InitialSelectedToggleSetOn();
    /// A RangeError for a position that has no view.
    void SelectItem(int index);

protected:
    void Awake() override { FirstInitItemsContainer(); }

    Ref<Transform> _itemsContainer;
    Ref<ListItemView> _listItemPrefab;

private:
    using Views = std::vector<Ref<ListItemView>>;

    static const Registration registered;

    static bool IsKept(const Ref<ListItemView>& view) { return view && !view->_discarded; }
    static void Discard(const Ref<GameObject>& object);

    Task<> RunBind(Ref<List> elements, int selection);
    Views TakeReusableViews();
    Views CollectViews();
    void DiscardViewsOfRemovedElements(Views& views) const;
    void BindItem(int index, bool selected);
    void AwaitReport(const Ref<ListItemView>& view, const Value& element, int index);
    /// How many reports of live views are still due.
    int WaitCount() const;
    bool IsCurrent(int generation) const { return generation == _generation && !IsDestroyed(); }
    void SwitchOn(const Ref<ListItemView>& view) const;

    Ref<ToggleGroup> _toggleGroup;
    bool _asyncSetDataItems = false;
    bool _disableAutomaticTogglesControl = false;
    bool _removeItemsByRemovedItemsInData = false;
    bool _removeAllItemsByBind = false;

    int _selectedItemIndex = -1;
    Ref<List> _dataItems;
    Ref<List> _previousDataItems;
    /// None after a clear. While a bind runs, the positions that it has not reached may be absent.
    std::optional<Views> _viewItems;
    Value _sharedData;
    bool _firstWasCleared = false;
    Views _awaitedViews;
    Ref<List> _nextBind;
    /// Counts the times that the views were replaced.
    int _generation = 0;
};

} // namespace Ostwick::UI
