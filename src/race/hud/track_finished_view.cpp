/*
 * Shows the result of a race, with its reward items and a button to confirm. A reward item loads
 * its icons in a background task, which awaits each one and so must allow for the item being
 * destroyed in the meantime. Failures of that task go to the log and do not reach the caller of
 * SetResources.
 */
#include "race/hud/track_finished_view.h"

#include "engine/content/content.h"

namespace Karvo::Track {

/// Receives the chest animation's event, which needs no answer.
class OpenChestEvent final : public Scriptlet {
public:
    void Open() {}
};

namespace {

using BoxItem = TrackFinishedView_BoxItem;

const Registration types[] = {
    Class<OpenChestEvent>("Karvo.Track.OpenChestEvent").Method("Open", &OpenChestEvent::Open),
    Class<TrackFinishedViewData>("Karvo.Track.TrackFinishedViewData")
        .Field("meta", &TrackFinishedViewData::meta)
        .Field("elapsedTime", &TrackFinishedViewData::elapsedTime),
};

} // namespace

const Registration BoxItem::registered = Class<BoxItem>("TrackFinishedView_BoxItem")
                                             .Field("_boxOpenButton", &BoxItem::_boxOpenButton)
                                             .Field("_resourceIconImage", &BoxItem::_resourceIconImage)
                                             .Field("_resourceValueText", &BoxItem::_resourceValueText)
                                             .Property("BoxOpenButton", &BoxItem::BoxOpenButton)
                                             .Method("SetResources", &BoxItem::SetResources);

void BoxItem::SetResources(const Ref<Dictionary>& resources) {
    // The entries are passed by value, because the task goes on using them after this call has
    // returned.
    ShowResources(resources->Entries()).LogFaults(this);
}

Task<> BoxItem::ShowResources(std::vector<Dictionary::Entry> resources) {
    // Entries are loaded one at a time and write to the same icon and text, so the last one stays
    // on show.
    for (const auto& [key, amount] : resources) {
        // The address is built from the resource's key: "Gold" gives "Gold@Icon".
        const auto load = Content::Load<Sprite>(key + "@Icon");
        const Ref<Sprite> icon = co_await load;
        // A failed load throws here, which ends the loop before this entry or any later one is
        // shown.
        load.RequireSuccess();
        // The item may have been destroyed during the wait, and its image and text must not be
        // touched then.
        if (IsDestroyed())
            co_return;
        // Without an icon the previous picture stays, but the amount is still updated.
        if (icon)
            _resourceIconImage->sprite = icon;
        _resourceValueText->SetText(std::to_string(amount.As<int>()));
    }
}

const Registration TrackFinishedView::registered =
    Class<TrackFinishedView>("Karvo.Track.TrackFinishedView")
        .Field("_okeyButton", &TrackFinishedView::_okeyButton)
        .Field("_rewardsContainer", &TrackFinishedView::_rewardsContainer)
        .Field("_backgroundImageForDisableRaycastTarget", &TrackFinishedView::_backgroundImageForDisableRaycastTarget)
        .Field("_elapsedTimeText", &TrackFinishedView::_elapsedTimeText)
        .Field("_boxItems", &TrackFinishedView::_boxItems)
        .State("OnShown", &TrackFinishedView::OnShown)
        .Property("OkeyButton", &TrackFinishedView::OkeyButton)
        .Property("BoxItems", &TrackFinishedView::BoxItems)
        .Method("CreateMetaItemViewCondition", &TrackFinishedView::CreateMetaItemViewCondition);

Task<> TrackFinishedView::CreateMetaItemViewCondition(std::string conditionMetaType, std::string /*conditionMetaKey*/,
                                                      float conditionMetaValue) {
    if (conditionMetaType != "Currency")
        static_cast<void>(Value(conditionMetaValue).As<int>());
    co_return;
}

} // namespace Karvo::Track
