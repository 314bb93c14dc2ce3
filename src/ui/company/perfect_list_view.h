#pragma once

#include "engine/ui/pointer_events.h"
#include "foundation/prelude.h"

namespace Packages::Quarnel::PerfectListView {

class IPerfectListItemKey {
public:
    virtual ~IPerfectListItemKey() = default;
    virtual std::optional<std::string> GetListItemKey() const = 0;
};

class PerfectListItemView : public Scriptlet, public IPerfectListItemKey {
public:
    std::optional<std::string> GetListItemKey() const override { return std::nullopt; }
};

/// Makes each item from the template of its key, and scrolls the items by dragging. It takes the pointer's presses
/// too, so that they reach nothing above it.
class WithAnyHeightOfTheElementsPerfectListView final : public Scriptlet, public IPressListener, public IDragListener {
public:
    struct PrefabInfo {
        std::string key;
        Ref<PerfectListItemView> prefab;
    };

    /// Adds its items after those of earlier binds. Lists of different lengths are ignored.
    void Bind(const Ref<List>& listData, const Ref<List>& listDataKeys);

    void OnDrag(const PointerEvent& event) override;

private:
    static const Registration registered;

    Ref<PerfectListItemView> PrefabFor(const Value& key) const;

    /// For the keys that have no template.
    Ref<PerfectListItemView> _unknownPrefab;
    std::vector<PrefabInfo> _prefabInfos;
    Ref<Transform> _container;
    Ref<List> _listDatas;
    Ref<List> _listDataKeys;
    // Stored content carries these two; neither has an effect.
    Ref<PerfectListItemView> _listViews;
    float _progress = 0;
};

} // namespace Packages::Quarnel::PerfectListView
