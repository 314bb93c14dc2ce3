#pragma once

#include "foundation/prelude.h"

namespace Karvo::UI {

/// Keeps one view for each element of a list. Its owner makes and fills the views in the three events, which take the
/// index and the element first. `SetContainer` comes before anything else.
class SimpleListView final : public Scriptlet {
public:
    Delegate<Ref<Transform>(int, Value)> MakeItem;
    Callback<int, Value, Ref<Transform>> BindItem;
    /// Gets the element that the view was last bound to.
    Callback<int, Value, Ref<Transform>> UnbindItem;

    /// Destroys the views so far, and whatever the new container holds.
    void SetContainer(const Ref<Transform>& container);
    /// The list is shared, not copied; absent stands for an empty one.
    void SetData(const Ref<List>& list);
    /// Binds every view once: the new ones first, then the others.
    void UpdateList();

    std::vector<Ref<Transform>> ItemViews() const;
    void DestroyItem(const Ref<Transform>& view) const;
    void ClearEvents();

private:
    struct Item {
        Ref<Transform> view;
        Value element;
    };

    static const Registration registered;

    void RequireContainer() const;
    void Bind(int index);

    Ref<Transform> _container;
    Ref<List> _data;
    std::vector<Item> _itemViews;
};

} // namespace Karvo::UI
