/*
 * Defines the graph nodes for ListView and its item views: some bind, configure, query or select,
 * others start a flow when a list or item reports something. Item events arrive through
 * MachineEventNode, which hands over arguments to be unpacked into output fields. List events are
 * relayed from the list's own callbacks in two ways. ListViewOnChangeSelectedItem makes an event
 * point and waits for an active object, while the ListRelayNode subclasses fire directly through
 * one shared hook. In each case the output fields are filled before the event fires.
 */
#include "ui/lists/list_view.h"
#include "ui/nodes/ui_event_nodes.h"

namespace Ostwick::UI {
namespace {

// The port is named after the view but takes a scene object, and the view is looked up again on
// each read.
class ListItemViewGetData final : public Unit {
    void Definition() override {
        auto object = SelfInput<Ref<GameObject>>("listItemView");
        GuardedOutput("data", Value(),
                      [=](Flow& flow) { return flow.Get(object)->GetComponent<ListItemView>()->Data(); });
    }
};

class ListItemViewInitDataComplete final : public Unit {
    void Definition() override {
        auto view = SelfInput<Ref<ListItemView>>("listItemView");
        GuardedAction("enter", "exit", [=](Flow& flow) { flow.Get(view)->InitDataComplete(); });
    }
};

class ListItemViewOnSetDataNode final : public MachineEventNode {
public:
    ListItemViewOnSetDataNode() : MachineEventNode(ListItemView::OnSetDataEvent) {}

private:
    void Definition() override {
        ValueOutput("itemIndex", _itemIndex);
        ValueOutput("itemData", _itemData);
        ValueOutput("sharedData", _sharedData);
        ValueOutput("selected", _selected);
        MachineEventNode::Definition();
    }

    // The event carries its arguments as one list, and the positions are a contract with whoever
    // raises it: 0 is the index, 1 the item's data, 2 the shared data and 3 the selected flag. A
    // list of 3, "a", null and true thus gives itemIndex 3 and selected true.
    void AssignArguments(Flow&, const Value& arguments) override {
        const auto values = arguments.As<Ref<List>>();
        _itemIndex = values->Get(0).As<int>();
        _itemData = values->Get(1);
        _sharedData = values->Get(2);
        _selected = values->Get(3).As<bool>();
    }

    // 0 until the first event, which looks the same as the index of the first item.
    int _itemIndex = 0;
    Value _itemData;
    Value _sharedData;
    bool _selected = false;

    static const Registration registered;
};

class ListItemViewToggleOnSetActiveNode final : public MachineEventNode {
public:
    ListItemViewToggleOnSetActiveNode() : MachineEventNode(ListItemView::ToggleOnSetActiveEvent) {}

private:
    void Definition() override {
        ValueOutput("value", _value);
        MachineEventNode::Definition();
    }

    // The argument is a bare bool here, not a list as in ListItemViewOnSetDataNode.
    void AssignArguments(Flow&, const Value& value) override { _value = value.As<bool>(); }

    bool _value = false;

    static const Registration registered;
};

class ListViewBindListDataNode final : public Unit {
    void Definition() override {
        auto listView = ValueInput<Ref<ListView>>("listView");
        auto data = ValueInput<Value>("data");
        auto sharedData = ValueInput<Value>("sharedData", nullptr);
        // -1 lies just before the first position, so by default the bind names no item as
        // selected.
        auto selectedItemIndex = ValueInput<int>("selectedItemIndex", -1);
        GuardedAction("enter", "exit", [=](Flow& flow) {
            // The inputs go into locals so that they are evaluated in this order. Written as
            // arguments of Bind, they could be evaluated in any order, which shows when one
            // input's graph affects another.
            const auto list = flow.Get(listView);
            const Value elements = flow.Get(data);
            const Value shared = flow.Get(sharedData);
            const int selected = flow.Get(selectedItemIndex);
            list->Bind(elements, shared, selected);
        });
    }
};

class ListViewSetContainerNode final : public Unit {
    void Definition() override {
        auto listView = ValueInput<Ref<ListView>>("listView");
        auto container = ValueInput<Ref<Transform>>("container");
        GuardedAction("enter", "exit", [=](Flow& flow) {
            const auto list = flow.Get(listView);
            const auto items = flow.Get(container);
            list->SetContainer(items);
        });
    }
};

class ListViewSetDisableAutomaticTogglesControl final : public Unit {
    void Definition() override {
        auto listView = ValueInput<Ref<ListView>>("listView");
        auto disable = ValueInput<bool>("disableAutomaticTogglesControl", false);
        GuardedAction("enter", "exit", [=](Flow& flow) {
            const auto list = flow.Get(listView);
            const bool disabled = flow.Get(disable);
            list->SetDisableAutomaticTogglesControl(disabled);
        });
    }
};

/// Selects an item by its position, or steps to a neighbour and around the ends.
class ListViewSelectItem final : public Unit {
    void Definition() override {
        auto listView = ValueInput<Ref<ListView>>("listView");
        auto itemIndex = ValueInput<int>("itemIndex", 0);
        // The returned exit port is passed to the two actions below, so all three entries leave
        // through one port. The index goes to the list as given; wrapping around belongs to Step
        // alone.
        auto exit = GuardedAction("setIndex", "exit", [=](Flow& flow) {
            const auto list = flow.Get(listView);
            const int index = flow.Get(itemIndex);
            list->SelectItem(index);
        });
        GuardedAction("changeIndexToLeft", exit, [=](Flow& flow) { Step(flow.Get(listView), -1); });
        GuardedAction("changeIndexToRight", exit, [=](Flow& flow) { Step(flow.Get(listView), 1); });
    }

    // With five items, a step right from 1 gives 2 and from 4 gives 0; a step left from 3 gives (3
    // - 1 + 5) % 5 = 2 and from 0 gives 4. A selection of 7 kept from a longer list becomes 0 on a
    // step right and 4 on a step left.
    static void Step(const Ref<ListView>& list, int direction) {
        const int length = list->Length();
        // An empty list has no position to select, and with a selection of -1 the step left would
        // take a remainder by zero, which is undefined.
        if (length == 0)
            return;
        // The step left adds `length` before its second remainder because C++ gives a remainder
        // the sign of its left operand. `selected % length` is at least 1 - length, so the sum is
        // never below 0 and the result is a valid position.
        const int selected = list->GetSelectedItemIndex();
        // A shrinking bind may have left the selection past the end.
        if (selected >= length)
            list->SelectItem(direction > 0 ? 0 : length - 1);
        else if (direction < 0)
            list->SelectItem((selected % length - 1 + length) % length);
        else
            // Only the end wraps: from below -1, the next position is no item either, and the list refuses it.
            list->SelectItem(selected + 1 < length ? selected + 1 : 0);
    }
};

// Each output asks the list anew when it is read, so outputs read before and after a bind can
// describe different contents.
class ListViewGetData final : public Unit {
    void Definition() override {
        auto listView = ValueInput<Ref<ListView>>("listView");
        GuardedOutput("data", Value(), [=](Flow& flow) { return flow.Get(listView)->DataItems(); });
        GuardedOutput("sharedData", Value(), [=](Flow& flow) { return flow.Get(listView)->SharedData(); });
        GuardedOutput("length", 0, [=](Flow& flow) { return flow.Get(listView)->Length(); });
        // -1 rather than 0 as the second argument, since 0 is the position of a real item.
        GuardedOutput("selectedItemIndex", -1, [=](Flow& flow) { return flow.Get(listView)->GetSelectedItemIndex(); });
    }
};

class ListViewGetItem final : public Unit {
    void Definition() override {
        auto listView = ValueInput<Ref<ListView>>("listView");
        auto itemIndex = ValueInput<int>("itemIndex", 0);
        // This output indexes the bound data and "itemView" indexes the views, two separate
        // collections read with the same position.
        GuardedOutput("itemData", Value(), [=](Flow& flow) {
            const auto list = flow.Get(listView);
            const int index = flow.Get(itemIndex);
            return list->DataItems()->Get(index);
        });
        GuardedOutput("itemView", Ref<ListItemView>(), [=](Flow& flow) {
            const auto list = flow.Get(listView);
            const int index = flow.Get(itemIndex);
            const auto views = list->ViewItems();
            return At(views, index);
        });
    }
};

// The list itself says which item is selected, whereas ListViewGetItem takes the position from the
// graph.
class ListViewGetSelectedItem final : public Unit {
    void Definition() override {
        auto listView = ValueInput<Ref<ListView>>("listView");
        GuardedOutput("itemIndex", -1, [=](Flow& flow) { return flow.Get(listView)->GetSelectedItemIndex(); });
        GuardedOutput("itemData", Value(), [=](Flow& flow) { return flow.Get(listView)->GetSelectedItemData(); });
        GuardedOutput("itemView", Ref<ListItemView>(),
                      [=](Flow& flow) { return flow.Get(listView)->GetSelectedItemView(); });
    }
};

/// Every entry adds a relay to the list, and every relay fires in all instances of the graph: they share one hook of a
/// fixed name, aimed at the machine that listened first.
class ListRelayNode : public VisualScripting::CustomEventUnit {
protected:
    /// The one hook is the base's `_hook`, which gets its target when an instance first listens.
    explicit ListRelayNode(std::string hookName) { _hook.name = std::move(hookName); }

    void Definition() override {
        auto listView = ValueInput<Ref<ListView>>("listView");
        GuardedAction("enter", "exit", [=, this](Flow& flow) { AddRelay(flow.Reference(), flow.Get(listView)); });
        CustomEventUnit::Definition();
    }

    // Runs once for each entry. An implementation adds its relay to the list and fires with the
    // hook from GetHook, which is what makes the instances share the event.
    virtual void AddRelay(const GraphReference& reference, const Ref<ListView>& list) = 0;

    // The first call puts its instance's machine into the hook, and later calls keep it while that
    // target is assigned. If instance A asks first, a relay added by instance B gets A's hook too.
    // Final, because the relays of both subclasses build on this sharing.
    EventHook GetHook(const GraphReference& reference) final {
        if (!_hook.target.IsAssigned())
            _hook.target = reference->GetMachine();
        return _hook;
    }
};

class ListViewOnBindData final : public ListRelayNode {
public:
    ListViewOnBindData() : ListRelayNode("ListViewOnBindData_") {}

    // Read at each bind and not when a relay is added, so switching it on also ends the relays
    // already on a list, each at its next bind.
    bool onceCall = false;

private:
    /// An object, so that it can name itself to leave the list.
    struct Relay final : Object {
        Relay(Ref<ListViewOnBindData> owner, GraphReference instance, const Ref<ListView>& source)
            : node(std::move(owner)), reference(std::move(instance)), list(source) {}

        void OnBindData() {
            // Leaves the list before firing, so a bind made by the flow that starts here does not
            // reach this relay again.
            if (node->onceCall)
                list->OnBindData -= {this, &Relay::OnBindData};
            node->_listView = list.Lock();
            node->Fire(reference, node->GetHook(reference));
        }

        // A strong reference, so the node that the relay fires through lives at least as long as
        // the relay.
        Ref<ListViewOnBindData> node;
        GraphReference reference;
        // Weak, because the relay is handed to this list's own callback, and a strong reference
        // back could let the two keep each other alive.
        Weak<ListView> list;
    };

    void Definition() override {
        ValueOutput("listView_", _listView);
        ListRelayNode::Definition();
    }

    void AddRelay(const GraphReference& reference, const Ref<ListView>& list) override {
        // A new Relay for each entry carries its own instance and list, and with `onceCall` it
        // removes only itself. Entering twice with one list gives two firings at the next bind.
        list->OnBindData += {New<Relay>(this, reference, list), &Relay::OnBindData};
    }

    Ref<ListView> _listView;

    static const Registration registered;
};

/// Gives an event node the outputs that show the last selection.
template <class Base>
class SelectionNode : public Base {
protected:
    using Base::Base;

    void Definition() override {
        // `this->` is required: Base is a template parameter, and C++ does not look up a plain
        // name in such a base when it parses the template.
        this->ValueOutput("itemIndex", _itemIndex);
        this->ValueOutput("itemData", _itemData);
        this->ValueOutput("itemView", _itemView);
        // Runs Base's setup too; for ListRelayNode that includes the "enter" port.
        Base::Definition();
    }

    // Sets all three together, so the view, data and index that a flow reads belong to one
    // selection.
    void Show(const Ref<ListItemView>& view, const Value& data, int index) {
        _itemView = view;
        _itemData = data;
        _itemIndex = index;
    }

    Ref<ListItemView> _itemView;
    Value _itemData;
    // Keeps its value until the next Show. It is 0 before the first one, so 0 alone does not prove
    // that the first item was selected.
    int _itemIndex = 0;
};

/// An entry replaces an earlier one by `eventType`, and a selection waits for the graph's object to be active.
class ListViewOnChangeSelectedItem final : public SelectionNode<WidgetEventNode> {
    static const Registration registered;

    void Definition() override {
        auto listView = ValueInput<Ref<ListView>>("listView");
        GuardedAction("enter", "exit", [=, this](Flow& flow) { Subscribe(flow, flow.Get(listView)); });
        _onComplete = ControlOutput("onComplete");
        SelectionNode::Definition();
    }

    void Subscribe(const Flow& flow, const Ref<ListView>& list) {
        const GraphReference& reference = flow.Reference();
        const auto point = ListenByEventType(flow, "ListViewOnChangeSelected_", _onComplete);
        // The parameters are references that may end with this call, while `deliver` may run
        // later. Its [=] copies the objects themselves, so if selections 2 and 4 both wait, each
        // delivery shows its own index.
        const auto relay = [=, this](const Ref<ListItemView>& view, const Value& data, int index) {
            const auto deliver = [=, this] {
                Show(view, data, index);
                FirePoint(reference, point);
            };
            // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): the analyzer supposes the captured `this` null
            WhenActive(reference, {this, deliver});
        };
        RelayWhileRegistered(point, list, &ListView::OnChangeSelected, {this, relay});
    }

    ControlOut _onComplete = nullptr;
};

class ListViewOnChangeSelectedItemNode final : public SelectionNode<ListRelayNode> {
public:
    // SelectionNode inherits the constructors of its base, so this argument reaches ListRelayNode
    // and becomes the hook's fixed name.
    ListViewOnChangeSelectedItemNode() : SelectionNode("ListViewOnChangeSelected") {}

private:
    // Shows the selection and fires within the list's callback, without waiting for an active
    // object and without an event point. Each entry adds one more relay, so after two entries on
    // one list a selection fires twice.
    void AddRelay(const GraphReference& reference, const Ref<ListView>& list) override {
        const auto relay = [=, this](const Ref<ListItemView>& view, const Value& data, int index) {
            Show(view, data, index);
            Fire(reference, GetHook(reference));
        };
        list->OnChangeSelected += {this, relay};
    }

    static const Registration registered;
};

// The one place that sets the category shared by the list nodes.
template <class T>
Node<T> ListNode(std::string_view name, std::string_view title) {
    return Node<T>(name).Title(title).Category("_Ostwick/UI/ListView");
}

// The initializer of a static member has class scope, so it may name the private fields passed to
// State.
const Registration ListItemViewOnSetDataNode::registered =
    ListNode<ListItemViewOnSetDataNode>("Ostwick.UI.ListItemViewOnSetDataNode", "ListItemView.OnSetData")
        .State("_itemIndex", &ListItemViewOnSetDataNode::_itemIndex)
        .State("_itemData", &ListItemViewOnSetDataNode::_itemData)
        .State("_sharedData", &ListItemViewOnSetDataNode::_sharedData)
        .State("_selected", &ListItemViewOnSetDataNode::_selected);

const Registration ListItemViewToggleOnSetActiveNode::registered =
    ListNode<ListItemViewToggleOnSetActiveNode>("Ostwick.UI.ListItemViewToggleOnSetActiveNode",
                                                "ListItemView.ToggleOnSetActive")
        .State("_value", &ListItemViewToggleOnSetActiveNode::_value);

const Registration ListViewOnBindData::registered =
    ListNode<ListViewOnBindData>("Ostwick.UI.ListViewOnBindData", "ListView.OnBindData")
        .Field("onceCall", &ListViewOnBindData::onceCall)
        .Label("Once call")
        .State("_listView", &ListViewOnBindData::_listView);

// The three fields belong to SelectionNode but are named through this class, because C++ lets a
// derived class form a pointer to a protected base member only through itself.
const Registration ListViewOnChangeSelectedItem::registered =
    ListNode<ListViewOnChangeSelectedItem>("Ostwick.UI.ListViewOnChangeSelectedItem", "ListView.OnChangeSelectedItem")
        .State("_itemView", &ListViewOnChangeSelectedItem::_itemView)
        .State("_itemData", &ListViewOnChangeSelectedItem::_itemData)
        .State("_itemIndex", &ListViewOnChangeSelectedItem::_itemIndex);

const Registration ListViewOnChangeSelectedItemNode::registered =
    ListNode<ListViewOnChangeSelectedItemNode>("Ostwick.UI.ListViewOnChangeSelectedItemNode",
                                               "ListView.OnChangeSelectedItem (old)")
        .State("_itemView", &ListViewOnChangeSelectedItemNode::_itemView)
        .State("_itemData", &ListViewOnChangeSelectedItemNode::_itemData)
        .State("_itemIndex", &ListViewOnChangeSelectedItemNode::_itemIndex);

// Nodes without fields of their own, so no access to a class's private part is needed. A node that
// has to list private fields is registered by a static member, as above.
const Registration registered[] = {
    ListNode<ListItemViewGetData>("Ostwick.UI.ListItemViewGetData", "ListItemView.GetData"),
    ListNode<ListItemViewInitDataComplete>("Ostwick.UI.ListItemViewInitDataComplete", "ListItemView.InitDataComplete"),
    ListNode<ListViewBindListDataNode>("Ostwick.UI.ListViewBindListDataNode", "ListView.BindListData"),
    ListNode<ListViewGetData>("Ostwick.UI.ListViewGetData", "ListView.GetData"),
    ListNode<ListViewGetItem>("Ostwick.UI.ListViewGetItem", "ListView.GetItem"),
    ListNode<ListViewGetSelectedItem>("Ostwick.UI.ListViewGetSelectedItem", "ListView.GetSelectedItem"),
    ListNode<ListViewSelectItem>("Ostwick.UI.ListViewSelectItem", "ListView.SelectItem"),
    ListNode<ListViewSetContainerNode>("Ostwick.UI.ListViewSetContainerNode", "ListView.SetContainer"),
    ListNode<ListViewSetDisableAutomaticTogglesControl>("Ostwick.UI.ListViewSetDisableAutomaticTogglesControl",
                                                        "ListView.SetDisableAutomaticTogglesControl"),
};

} // namespace
} // namespace Ostwick::UI
