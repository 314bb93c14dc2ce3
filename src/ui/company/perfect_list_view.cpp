/*
 * Fills a container with items chosen by key and scrolls them by hand. `Bind` takes data and keys
 * as parallel lists, asks `PrefabFor` for the template of each key and copies it into the
 * container; `OnDrag` then shifts the container's children with the pointer. The settings
 * component and the type registrations make the same types available to stored content.
 */
#include "ui/company/perfect_list_view.h"

#include "engine/ui/rect_transform.h"

namespace Packages::Quarnel::PerfectListView {
namespace {

using KeyedList = WithAnyHeightOfTheElementsPerfectListView;

/// Only carries settings.
class PerfectListView final : public Scriptlet {
    static const Registration registered;

    Ref<GameObject> _prefab;
    bool _withAnyHeightOfTheElements = false;
};

const Registration PerfectListView::registered =
    Class<PerfectListView>("Packages.Quarnel.PerfectListView.PerfectListView")
        .Field("_prefab", &PerfectListView::_prefab)
        .Field("_withAnyHeightOfTheElements", &PerfectListView::_withAnyHeightOfTheElements);

const Registration registeredTypes[] = {
    Class<IPerfectListItemKey>("Packages.Quarnel.PerfectListView.IPerfectListItemKey")
        .Method("GetListItemKey", &IPerfectListItemKey::GetListItemKey),
    Class<PerfectListItemView>("Packages.Quarnel.PerfectListView.PerfectListItemView"),
    Class<KeyedList::PrefabInfo>(
        "Packages.Quarnel.PerfectListView.WithAnyHeightOfTheElementsPerfectListView.PrefabInfo")
        .Field("key", &KeyedList::PrefabInfo::key)
        .Field("prefab", &KeyedList::PrefabInfo::prefab),
};

} // namespace

const Registration WithAnyHeightOfTheElementsPerfectListView::registered =
    Class<KeyedList>("Packages.Quarnel.PerfectListView.WithAnyHeightOfTheElementsPerfectListView")
        .Field("_unknownPrefab", &KeyedList::_unknownPrefab)
        .Field("_prefabInfos", &KeyedList::_prefabInfos)
        .Field("_container", &KeyedList::_container)
        .Field("_listViews", &KeyedList::_listViews)
        .State("_listDatas", &KeyedList::_listDatas)
        .State("_listDataKeys", &KeyedList::_listDataKeys)
        .Field("_progress", &KeyedList::_progress)
        .Label("Scrolling")
        .Method("Bind", &KeyedList::Bind);

void WithAnyHeightOfTheElementsPerfectListView::Bind(const Ref<List>& listData, const Ref<List>& listDataKeys) {
    // Data and keys belong together by index. Three elements with two keys return here, before
    // anything is stored, so the earlier lists and items stay.
    if (listData->Count() != listDataKeys->Count())
        return;
    _listDatas = listData;
    _listDataKeys = listDataKeys;
    // Loops over a copy, as creating an item can run code that changes the key list. Repeated keys
    // each get an item: "a", "b", "a" makes three.
    for (const Value& key : std::vector(listDataKeys->Items())) {
        // A key without any template is skipped, so later items stand at a lower position than
        // their keys.
        if (const auto prefab = PrefabFor(key))
            Instantiate(prefab, _container);
    }
}

void WithAnyHeightOfTheElementsPerfectListView::OnDrag(const PointerEvent& event) {
    // Moves every child of the container, including those that `Bind` did not make, and only
    // vertically: with a delta of (4, -20), an item at (10, -50) goes to (10, -70). No limit stops
    // the scrolling at either end.
    for (const Ref<Transform>& child : _container->Children()) {
        const auto item = child.Cast<RectTransform>();
        item->SetAnchoredPosition(item->AnchoredPosition() + Vector2(0, event.delta.y));
    }
}

Ref<PerfectListItemView> WithAnyHeightOfTheElementsPerfectListView::PrefabFor(const Value& key) const {
    const auto* text = key.Stored<std::string>();
    // A key that is not a string counts as unknown, and among equal keys the first entry wins. An
    // entry that is found but holds no template returns none, not the unknown one.
    const auto found = text ? std::ranges::find(_prefabInfos, *text, &PrefabInfo::key) : _prefabInfos.end();
    return found == _prefabInfos.end() ? _unknownPrefab : found->prefab;
}

} // namespace Packages::Quarnel::PerfectListView
