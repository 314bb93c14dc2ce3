/*
 * Graph nodes that turn events of the ItemData tree into graph flow: an item changes, is removed,
 * or is created at a path or with a type. On entry a node subscribes to the tree; when an event
 * comes, it stores the reported item or list and then fires its hook, so the outputs belong to the
 * latest report. The nodes differ in who ends the subscription. Followers and the array node tie
 * it to an event point and lose it with that point, while trigger nodes keep a callback that
 * teardown runs, as does the first report under `onceCall`.
 */
#include "dataitems/nodes/item_node_library.h"
#include "scripting/events/custom_event_unit.h"
#include "scripting/events/multiple_custom_event_unit.h"

// Every subscription that these nodes make ends at the latest with the graph instance that made it.
namespace Ostwick::DataItemSystem {
namespace {

using namespace VisualScripting;

using ItemEvent = ItemCallback ItemData::*;

/// Subscribes, and gives what undoes it.
Callback<> Subscribe(const Ref<ItemData>& item, ItemEvent event, const ItemCallback& callback) {
    *item.*event += callback;
    // The closure holds its own copies of the item reference and the callback, as the parameters
    // are only borrowed for the call. Removal relies on the copied callback comparing equal to the
    // one added.
    return [=] { *item.*event -= callback; };
}

/// Adds the ports of a node that follows "itemData" and reports at "onComplete".
template <class Base>
class ItemFollower : public Base {
protected:
    // Called on each entry with an item that is not empty and is already stored in `_itemData`.
    virtual void Follow(Flow& flow, const Ref<ItemData>& item) = 0;

    // Final, so a derived node supplies only Follow. Names from Base need `this->` because Base is
    // a template parameter.
    void Definition() final {
        auto itemData = this->template ValueInput<Ref<ItemData>>("itemData");
        this->ValueOutput("itemData_", _itemData);
        // Reads the item's current node at each pull, not a copy taken when the event came.
        this->ValueOutput("jsonNode", [this](Flow&) { return _itemData->jsonNode; });
        this->GuardedAction("enter", "exit", [=, this](Flow& flow) {
            // The field gives the outputs a value before the first report and is overwritten by
            // later ones; the local stays the item given on this entry.
            const Ref<ItemData> item = _itemData = flow.Get(itemData);
            if (!item)
                ThrowNullReference();
            Follow(flow, item);
        });
        _onComplete = this->ControlOutput("onComplete");
        Base::Definition();
    }

    Ref<ItemData> _itemData;
    ControlOut _onComplete = nullptr;
};

// Follows one event of an item, chosen by a pointer to member. Derived nodes differ only in that
// pointer and in the hook prefix, for example `&ItemData::onChange` with "ItemDataOnChange_".
class ItemEventFollower : public ItemFollower<MultipleCustomEventUnit> {
protected:
    ItemEventFollower(ItemEvent event, std::string_view hookPrefix) : _event(event), _hookPrefix(hookPrefix) {}

private:
    void Follow(Flow& flow, const Ref<ItemData>& item) final {
        const auto point = ListenByEventType(flow, _hookPrefix, _onComplete);
        const auto onEvent = [this, point, reference = flow.Reference()](const Ref<ItemData>& reported) {
            // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): the analyzer supposes the captured `this` null
            WhenActive(reference, {this, [=, this] {
                                       // Tested inside the deferred part because the point can end
                                       // while the report waits. With `onceCall`, two changes may
                                       // both be waiting: the first fires and unregisters the
                                       // point, and the second then stops here.
                                       if (!point->IsRegistered())
                                           return;
                                       // Set only at delivery, so reports that waited each show
                                       // their own item when they fire.
                                       _itemData = reported;
                                       EventBus::Trigger(point->hook);
                                       if (onceCall)
                                           point->Unregister();
                                   }});
        };
        // Unsubscribing hangs on the point, so however the point ends, the `onceCall` branch
        // included, the callback leaves the item too.
        point->OnUnregistered(Subscribe(item, _event, {this, onEvent}));
    }

    ItemEvent _event;
    // Only a view, so the text must outlive the node; the derived classes pass string literals,
    // which do.
    std::string_view _hookPrefix;
};

class ItemDataOnChange final : public ItemEventFollower {
public:
    ItemDataOnChange() : ItemEventFollower(&ItemData::onChange, "ItemDataOnChange_") {}

private:
    static const Registration registered;
};

class ItemDataOnRemove final : public ItemEventFollower {
public:
    // Differs only by the final underscore from the name that ItemDataOnRemoveNode passes to its
    // base, so take care when changing either.
    ItemDataOnRemove() : ItemEventFollower(&ItemData::onRemove, "ItemDataOnRemoveNode_") {}

private:
    static const Registration registered;
};

class ItemDataOnChange2 final : public ItemFollower<MultipleCustomEventUnit2> {
    static const Registration registered;

    void Follow(Flow& flow, const Ref<ItemData>& item) override {
        const GraphReference& reference = flow.Reference();
        const auto [hook, dropPoint] = GetEventHook("OnComplete", _onComplete, reference);
        // Unlike ItemEventFollower, this handles neither `onceCall` nor the state of the point
        // itself and leaves both to the base.
        const auto onChange = [=, this](const Ref<ItemData>& changed) {
            // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): the analyzer supposes the captured `this` null
            WhenAllowed(reference, {this, [=, this] {
                                        _itemData = changed;
                                        EventBus::Trigger(hook);
                                    }});
        };
        // With `onceCall` the base drops the point after the delivery, and the subscription goes with it.
        const Callback<> unsubscribe = Subscribe(item, &ItemData::onChange, {this, onChange});
        // GetEventHook gives the hook and an action that drops the point, but not the point, so it
        // is looked up by its hook here.
        GetEventPointByEventHook(hook)->OnUnregistered(unsubscribe);
        // This action joins the unsubscribing with dropping the point, so the subscription can end
        // through it as well as through the point.
        GetRegisterTargetAndActualizeUnregisterAction(flow, unsubscribe + dropPoint);
    }
};

/// Base of the nodes that report an item at "trigger", in every listening instance.
class ItemTriggerNode : public CustomEventUnit {
public:
    // Ends the subscription at the first report. It is read when the event comes, not when the
    // node is entered.
    bool onceCall = false;

protected:
    using CustomEventUnit::CustomEventUnit;
    using Subscriber = std::function<Callback<>(const ItemCallback&)>;
    using ItemInput = ValueIn<Ref<ItemData>>;
    /// Reads "itemData" and the node's other inputs, in the order its action uses them.
    using Entry = std::function<void(Flow&, const ItemInput&)>;

    /// `defineEntry` may add inputs, which follow "itemData".
    void DefineEntry(const std::function<Entry()>& defineEntry) {
        auto itemData = ValueInput<Ref<ItemData>>("itemData");
        // Called between the ports on purpose: inputs that `defineEntry` adds are declared after
        // "itemData" and before the output.
        const Entry enter = defineEntry();
        ValueOutput("itemData_", _itemData);
        // `enter` and `itemData` are locals of this call, so the action keeps copies of them.
        GuardedAction("enter", "exit", [=](Flow& flow) { enter(flow, itemData); });
        CustomEventUnit::Definition();
    }

    // The item is stored before the hook fires, so the flow behind "trigger" reads the item being
    // announced.
    void Announce(const GraphReference& reference, const Ref<ItemData>& item) {
        _itemData = item;
        FireHook(reference);
    }

    /// `subscribe` is given the callback and answers with what unsubscribes it, as this does in turn.
    Callback<> Watch(const GraphReference& reference, const Subscriber& subscribe, bool waitsUntilActive = false) {
        // The callback must be able to unsubscribe itself, but what unsubscribes it exists only
        // after `subscribe` has returned. The shared cell bridges this: `end` holds the cell now,
        // and it is filled below.
        const auto unsubscribe = std::make_shared<Callback<>>();
        // The cell is emptied before the call, so the stored unsubscriber runs at most once even
        // if both the first report and teardown reach `end`. This also breaks the ring of cell,
        // unsubscriber, callback and `end`, which would otherwise keep each other alive.
        const Callback<> end = [unsubscribe] { std::exchange(*unsubscribe, nullptr)(); };
        *unsubscribe = subscribe({this, [=, this](const Ref<ItemData>& item) {
                                      // Unsubscribes before announcing, so a change made by the
                                      // flow that this report starts does not come back as a
                                      // second report.
                                      if (onceCall)
                                          end();
                                      // The waiting form copies the item, so it later announces
                                      // the one this event reported.
                                      if (waitsUntilActive)
                                          PollUntilActive(reference, [=, this] { Announce(reference, item); });
                                      else
                                          Announce(reference, item);
                                  }});
        // Teardown ends the subscription as well, so callers may ignore the returned callback, as
        // the removal and creation nodes do.
        OnTeardown(reference, end);
        return end;
    }

    Ref<ItemData> _itemData;
};

class ItemDataOnChangeNode final : public ItemTriggerNode {
public:
    ItemDataOnChangeNode() : ItemTriggerNode("ItemDataOnChangeNode") {}

private:
    static const Registration registered;

    void Definition() override {
        // Declared outside DefineEntry, as the "unregister" action below needs it too; it
        // therefore comes before "itemData".
        auto registerObject = SelfInput<Ref<GameObject>>("registerObject");
        DefineEntry([=, this] {
            return [=, this](Flow& flow, const ItemInput& itemData) {
                const Ref<GameObject> owner = flow.Get(registerObject);
                // Also stored on entry, so the output shows the watched item before its first
                // change.
                const Ref<ItemData> item = _itemData = flow.Get(itemData);
                // Capturing by reference works because Watch calls this before it returns. What
                // outlives the call, the closure made by Subscribe, holds copies.
                const auto subscribe = [&](const ItemCallback& callback) {
                    return Subscribe(item, &ItemData::onChange, callback);
                };
                // Kept under the owner for "unregister"; `true` makes reports wait until the graph
                // is active.
                _actions.Add(owner, Watch(flow.Reference(), subscribe, true));
            };
        });
        GuardedAction("unregister", ControlOut(), [=, this](Flow& flow) { _actions.Run(flow.Get(registerObject)); });
    }

    UnregisterActions _actions;
};

class ItemDataOnRemoveNode final : public ItemTriggerNode {
public:
    ItemDataOnRemoveNode() : ItemTriggerNode("ItemDataOnRemoveNode") {}

private:
    static const Registration registered;

    void Definition() override {
        DefineEntry([this] {
            return [this](Flow& flow, const ItemInput& itemData) {
                // Kept in a local only, so the output changes first when a removal is reported,
                // not on entry.
                const Ref<ItemData> item = flow.Get(itemData);
                // Without the waiting flag the report goes out directly from the removal event,
                // whether or not the graph is active.
                Watch(flow.Reference(),
                      [&](const ItemCallback& callback) { return Subscribe(item, &ItemData::onRemove, callback); });
            };
        });
    }
};

/// An item that exists is reported at once.
class ItemDataGetOrWaitCreationItemDataNode final : public ItemTriggerNode {
public:
    ItemDataGetOrWaitCreationItemDataNode() : ItemTriggerNode("ItemDataGetOrWaitCreationItemDataNode_") {}

private:
    static const Registration registered;

    void Definition() override {
        DefineEntry([this] {
            auto keyPath = ValueInput<std::string>("keyPath", "");
            return [=, this](Flow& flow, const ItemInput& itemData) {
                const Ref<ItemData> start = flow.Get(itemData);
                const std::string path = flow.Get(keyPath);
                // A path that already resolves is announced at once and this entry makes no
                // subscription, so later creations at that path are not reported for it.
                if (const Ref<ItemData> found = start->GetItemDataByKeyPath(path))
                    return Announce(flow.Reference(), found);
                Watch(flow.Reference(), [&](const ItemCallback& callback) -> Callback<> {
                    start->SubscribeOnCreateItemData(path, callback);
                    // Unsubscribing takes the same path and callback as subscribing, so the
                    // closure keeps copies of both. Without `onceCall` the subscription stays
                    // after the first report.
                    return [=] { start->UnsubscribeOnCreateItemData(path, callback); };
                });
            };
        });
    }
};

/// Only for new items, anywhere in the tree.
class ItemDataGetOrWaitCreationItemDataByType final : public ItemTriggerNode {
public:
    ItemDataGetOrWaitCreationItemDataByType() : ItemTriggerNode("ItemDataGetOrWaitCreationItemDataByType_") {}

private:
    static const Registration registered;

    void Definition() override {
        DefineEntry([this] {
            auto itemType = ValueInput<std::string>("itemType", "");
            return [=, this](Flow& flow, const ItemInput& itemData) {
                const Ref<ItemData> start = flow.Get(itemData);
                const std::string type = flow.Get(itemType);
                // The same scheme as for a path, with the type as the key: both calls must be
                // given the same type and callback.
                Watch(flow.Reference(), [&](const ItemCallback& callback) -> Callback<> {
                    start->SubscribeOnCreateItemDataByType(type, callback);
                    return [=] { start->UnsubscribeOnCreateItemDataByType(type, callback); };
                });
            };
        });
    }
};

/// Lists the children of a type at once, and again after each flush that brought items of that type.
class GetItemDataArrayByTypeAndSubscribeOnCreateByType final : public MultipleCustomEventUnit {
    static const Registration registered;

    void Definition() override {
        auto itemData = ValueInput<Ref<ItemData>>("itemData");
        auto typeName = ValueInput<std::string>("type", "");
        ValueOutput("itemDataArray", _itemDataArray);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const Ref<ItemData> parent = flow.Get(itemData);
            const std::string type = flow.Get(typeName);
            Watch(flow, parent, type);
        });
        _onChangeArrayByType = ControlOutput("onChangeArrayByType");
    }

    void Watch(const Flow& flow, const Ref<ItemData>& parent, const std::string& type) {
        // Taken on entry, so the output already lists the present children before any new item
        // arrives.
        _itemDataArray = ItemArray(parent->GetItemDataArrayByType(type));
        const auto point = ListenPerCall(flow, "GetItemDataArrayByTypeAndSubscribeOnCreateByType_OnChangeArrayByType_",
                                         _onChangeArrayByType);
        _hook_OnChangeArrayByType = point->hook;
        const Callback<> onCreated{this, [=, this, reference = flow.Reference()] {
                                       // GuardedAction covers only the entry. This callback runs
                                       // later, from the parent's event, so it is wrapped in a
                                       // guard of its own.
                                       Guard(reference, [&] {
                                           // The list is queried anew instead of being extended,
                                           // so it shows the children as they are at this moment.
                                           // It is replaced before the hook fires.
                                           _itemDataArray = ItemArray(parent->GetItemDataArrayByType(type));
                                           Fire(reference, point->hook);
                                           // Unregistering the point also removes the
                                           // subscription, through the action attached to it
                                           // below.
                                           if (onceCall)
                                               point->Unregister();
                                       });
                                   }};
        parent->SubscribeOnCreateItemDataArrayByType(type, onCreated);
        // Parent, type and callback are copied into the closure, because removal has to name the
        // same subscription.
        point->OnUnregistered([=] { parent->UnsubscribeOnCreateItemDataArrayByType(type, onCreated); });
    }

    ControlOut _onChangeArrayByType = nullptr;
    Ref<List> _itemDataArray;
    /// Of the latest entry.
    EventHook _hook_OnChangeArrayByType;
};

template <class T>
Node<T> OnceCallNode(std::string_view name, std::string_view title) {
    // The pointer names a member of ItemTriggerNode, so this helper suits only nodes derived from
    // that class.
    return ItemLibraryNode<T>(name, title).Field("onceCall", &ItemTriggerNode::onceCall).Label("Once call");
}

// `_itemData` is a protected member of the base, and C++ lets a derived class form a pointer to it
// only through its own name, hence `ItemDataOnChange::` and not `ItemFollower`.
const Registration ItemDataOnChange::registered =
    ItemLibraryNode<ItemDataOnChange>("Ostwick.DataItemSystem.ItemDataOnChange", "ItemData.OnChange")
        .State("_itemData", &ItemDataOnChange::_itemData);

const Registration ItemDataOnChange2::registered =
    ItemLibraryNode<ItemDataOnChange2>("Ostwick.DataItemSystem.ItemDataOnChange2", "ItemData.OnChange2")
        .State("_itemData", &ItemDataOnChange2::_itemData);

// `_actions` is registered as state besides the item, since this is the one trigger node that can
// be unregistered by a game object.
const Registration ItemDataOnChangeNode::registered =
    OnceCallNode<ItemDataOnChangeNode>("Ostwick.DataItemSystem.ItemDataOnChangeNode", "ItemData.OnChange (old)")
        .State("_itemData", &ItemDataOnChangeNode::_itemData)
        .State("_actions", &ItemDataOnChangeNode::_actions);

const Registration ItemDataOnRemove::registered =
    ItemLibraryNode<ItemDataOnRemove>("Ostwick.DataItemSystem.ItemDataOnRemove", "ItemData.OnRemove")
        .State("_itemData", &ItemDataOnRemove::_itemData);

// Made with ItemLibraryNode directly, so `onceCall` is not registered as a field here, unlike with
// the other trigger nodes.
const Registration ItemDataOnRemoveNode::registered =
    ItemLibraryNode<ItemDataOnRemoveNode>("Ostwick.DataItemSystem.ItemDataOnRemoveNode", "ItemData.OnRemove (old)")
        .State("_itemData", &ItemDataOnRemoveNode::_itemData);

const Registration ItemDataGetOrWaitCreationItemDataNode::registered =
    OnceCallNode<ItemDataGetOrWaitCreationItemDataNode>("Ostwick.DataItemSystem.ItemDataGetOrWaitCreationItemDataNode",
                                                        "ItemData.GetOrWaitCreation")
        .State("_itemData", &ItemDataGetOrWaitCreationItemDataNode::_itemData);

const Registration ItemDataGetOrWaitCreationItemDataByType::registered =
    OnceCallNode<ItemDataGetOrWaitCreationItemDataByType>(
        "Ostwick.DataItemSystem.ItemDataGetOrWaitCreationItemDataByType", "ItemData.GetOrWaitCreationByType")
        .State("_itemData", &ItemDataGetOrWaitCreationItemDataByType::_itemData);

const Registration GetItemDataArrayByTypeAndSubscribeOnCreateByType::registered =
    ItemLibraryNode<GetItemDataArrayByTypeAndSubscribeOnCreateByType>(
        "Ostwick.DataItemSystem.GetItemDataArrayByTypeAndSubscribeOnCreateByType",
        "GetItemDataArrayByTypeAndSubscribeOnCreateByType")
        .State("_itemDataArray", &GetItemDataArrayByTypeAndSubscribeOnCreateByType::_itemDataArray)
        .State("_hook_OnChangeArrayByType",
               &GetItemDataArrayByTypeAndSubscribeOnCreateByType::_hook_OnChangeArrayByType);

} // namespace
} // namespace Ostwick::DataItemSystem
