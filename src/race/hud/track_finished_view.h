#pragma once

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "net/server/item_data.h"
#include "shell/views/ui_view_base.h"

namespace Karvo::Track {

struct TrackFinishedViewData final : Object {
    Ref<Quarnel::Server::ItemData> meta;
    /// In seconds.
    float elapsedTime = 0;
};

/// One reward box of the finish screen.
class TrackFinishedView_BoxItem final : public Scriptlet {
public:
    const Ref<Button>& BoxOpenButton() const { return _boxOpenButton; }
    /// Shows each resource's icon and amount in turn, so the last one stays.
    void SetResources(const Ref<Dictionary>& resources);

private:
    static const Registration registered;

    Task<> ShowResources(std::vector<Dictionary::Entry> resources);

    Ref<Button> _boxOpenButton;
    Ref<Image> _resourceIconImage;
    Ref<TextVisual> _resourceValueText;
};

/// The finish screen. Its template and the graphs fill it.
class TrackFinishedView final : public Quarnel::UI::UIViewWithDataBase<TrackFinishedViewData> {
public:
    const Ref<Button>& OkeyButton() const { return _okeyButton; }
    const std::vector<Ref<TrackFinishedView_BoxItem>>& BoxItems() const { return _boxItems; }

    void SetData(Ref<TrackFinishedViewData> /*data*/) override {}
    /// Shows nothing. It faults when the amount of anything but a "Currency" does not fit an integer.
    Task<> CreateMetaItemViewCondition(std::string conditionMetaType, std::string conditionMetaKey,
                                       float conditionMetaValue);

    Callback<> OnShown;

private:
    static const Registration registered;

    void OnEnable() override { OnShown(); }

    Ref<Button> _okeyButton;
    Ref<Transform> _rewardsContainer;
    Ref<Image> _backgroundImageForDisableRaycastTarget;
    Ref<TextVisual> _elapsedTimeText;
    std::vector<Ref<TrackFinishedView_BoxItem>> _boxItems;
};

} // namespace Karvo::Track
