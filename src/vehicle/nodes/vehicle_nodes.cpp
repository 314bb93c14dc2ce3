/*
 * Defines the visual scripting nodes that create, query and change modular bikes. A node's
 * Definition declares its ports and hands over a body that runs on "enter", reads its inputs from
 * the Flow and, where the node has an output, leaves the result in the member given to
 * ValueOutput. Nodes that take a "vehicle" pass it through ResolveVehicle first. Work that can end
 * later is announced by a hook: VehicleCreateNode fires one after its load, and the nodes derived
 * from VehicleChangeNode make one for each entry.
 */
#include "scripting/events/custom_event_unit.h"
#include "scripting/events/multiple_custom_event_unit.h"
#include "vehicle/assembly/new_vehicle.h"

namespace Karvo::Vehicle {
namespace {

using Ostwick::VisualScripting::CustomEventUnit;
using Ostwick::VisualScripting::MultipleCustomEventUnit;

/// From the bike itself, its object or its transform.
Ref<NewVehicle> ResolveVehicle(const Value& value) {
    Ref<NewVehicle> vehicle = value.AsObject<NewVehicle>();
    if (const auto object = value.AsObject<GameObject>())
        vehicle = object->GetComponent<NewVehicle>();
    else if (const auto transform = value.AsObject<Transform>())
        vehicle = transform->GetComponent<NewVehicle>();
    // Callers use the result unchecked, so no null may leave here. For example, a GameObject
    // without a NewVehicle component yields null from the search and ends in this error.
    if (!vehicle)
        throw NullReferenceError("The input \"vehicle\" is not an assembled bike.");
    return vehicle;
}

/// Clones a modular bike, which is left inactive.
class VehicleCreate final : public Unit {
    void Definition() override {
        auto forLobby = ValueInput<bool>("forLobby", false);
        auto setUILayer = ValueInput<bool>("setUILayer", false);
        auto vehiclePrefab = ValueInput<Ref<GameObject>>("vehiclePrefab");
        ValueOutput("vehicle", _vehicle);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            // All inputs are read before the clone is made, so a read that throws leaves no stray
            // bike and keeps the earlier `_vehicle`.
            const Ref<GameObject> prefab = flow.Get(vehiclePrefab);
            const bool isForLobby = flow.Get(forLobby);
            const bool needsUILayer = flow.Get(setUILayer);
            _vehicle = CloneInactive(prefab)->GetComponent<NewVehicle>();
            if (isForLobby)
                _vehicle->MakeForLobby();
            if (needsUILayer)
                _vehicle->SetUILayer();
        });
    }

    // The latest clone. A second "enter" replaces this reference but does not destroy the bike
    // made before.
    Ref<NewVehicle> _vehicle;

    static const Registration registered;
};

/// Loads a whole bike by its key; "trigger" runs when it is there.
class VehicleCreateNode final : public CustomEventUnit {
public:
    VehicleCreateNode() : CustomEventUnit("VehicleCreateEvent_") {}

private:
    void Definition() override {
        auto assetKey = ValueInput<std::string>("assetKey");
        // The task is not awaited, so this body does not wait for the load, and a graph should
        // read "vehicle" after the event rather than after "exit". The reference and the key are
        // taken from the Flow here, so the coroutine does not need the Flow once it has suspended.
        GuardedAction("enter", "exit", [=, this](Flow& flow) { Create(flow.Reference(), flow.Get(assetKey)); });
        ValueOutput("vehicle", _vehicle);
        CustomEventUnit::Definition();
    }

    // Both parameters are taken by value, since the coroutine can outlive the caller's arguments.
    Task<> Create(GraphReference reference, std::string key) {
        try {
            // The bike is stored before the hook fires, so whatever the event runs can already
            // read it.
            _vehicle = co_await Vehicle::Create(std::move(key), 1);
            FireHook(reference);
        } catch (...) {
            // No one awaits this task, so an exception that escaped would reach no caller. After a
            // failed load no hook fires, and `_vehicle` keeps its earlier value.
            Report(reference);
        }
    }

    Ref<Vehicle> _vehicle;

    static const Registration registered;
};

// Keeps the part that the last successful lookup returned. If resolving the bike throws, the
// earlier part stays in the output.
class VehicleGetVehiclePartByType final : public Unit {
    void Definition() override {
        auto vehicle = ValueInput<Value>("vehicle");
        auto partType = ValueInput<std::string>("partType");
        ValueOutput("vehiclePart", _vehiclePart);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            _vehiclePart = ResolveVehicle(flow.Get(vehicle))->GetVehiclePartByType(flow.Get(partType));
        });
    }

    Ref<VehiclePart> _vehiclePart;

    static const Registration registered;
};

// Turns a NewVehicle method without parameters into a node. The method is a template argument, so
// each one gives a distinct type that can be registered under its own name. The node has no state,
// and its body captures just the input port.
template <void (NewVehicle::*Operation)()>
class VehicleOperation final : public Unit {
    void Definition() override {
        auto vehicle = ValueInput<Value>("vehicle");
        // The dereference binds tighter than `.*`, so the bike is reached first; the outer
        // parentheses are needed because a call would bind before `.*`. The temporary Ref lives
        // until the method has returned.
        GuardedAction("enter", "exit", [=](Flow& flow) { (*ResolveVehicle(flow.Get(vehicle)).*Operation)(); });
    }
};

using VehicleMakeForLobby = VehicleOperation<&NewVehicle::MakeForLobby>;
using VehiclePrepareForLobby = VehicleOperation<&NewVehicle::PrepareForLobby>;

class VehicleSetStats final : public Unit {
    void Definition() override {
        auto vehicle = ValueInput<Value>("vehicle");
        auto stats = ValueInput<JsonNode>("statsJsonNode");
        ValueOutput("vehicle", _vehicle);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const Ref<NewVehicle> bike = ResolveVehicle(flow.Get(vehicle));
            bike->SetStats(flow.Get(stats));
            // Set last, so that when SetStats throws the output does not show a bike whose stats
            // were refused.
            _vehicle = bike;
        });
    }

    Ref<NewVehicle> _vehicle;

    static const Registration registered;
};

/// Base of the nodes that change a bike's parts and run "onComplete" once for each entry.
class VehicleChangeNode : public MultipleCustomEventUnit {
protected:
    // Call this from Definition. The body runs later, on "enter", so `_onComplete` is already set
    // when the body asks for a Completion.
    void DefineFlow(ActionBody body) {
        GuardedAction("enter", "exit", std::move(body));
        _onComplete = ControlOutput("onComplete");
    }

    /// Registers this entry's point, and gives what fires it and then drops it.
    Callback<> Completion(const Flow& flow, std::string_view hookPrefix) {
        // ListenPerCall runs while the lambda is being built, so the point is already listening
        // when Completion returns, even if the bike calls back at once. Each entry captures its
        // own point, so finishing one of two overlapping entries does not drop the other. Firing
        // must come before Unregister, which ends the listening.
        return {this, [this, reference = flow.Reference(), point = ListenPerCall(flow, hookPrefix, _onComplete)] {
                    Fire(reference, point->hook);
                    point->Unregister();
                }};
    }

private:
    ControlOut _onComplete = nullptr;
};

// Puts one item into one slot. "result" holds the bike's answer once the call has returned; an
// "onComplete" that runs during the call reads false.
class VehicleSetItemDataToSlot final : public VehicleChangeNode {
    void Definition() override {
        auto vehicle = ValueInput<Value>("vehicle");
        auto itemData = ValueInput<JsonNode>("itemDataJsonNode");
        auto slotKey = ValueInput<std::string>("slotKey");
        ValueOutput("result", _result);
        DefineFlow([=, this](Flow& flow) {
            const Value target = flow.Get(vehicle);
            const JsonNode item = flow.Get(itemData);
            const std::string slot = flow.Get(slotKey);
            const Ref<NewVehicle> bike = ResolveVehicle(target);
            // "onComplete" may run inside the call, and must not read an earlier entry's result.
            _result = false;
            // Only the item's "itemKey" goes to the bike. A null item is tested for first, so it
            // is never indexed.
            _result = bike->SetItemDataToSlot(item.IsNull() ? "" : item["itemKey"].AsText(), slot,
                                              Completion(flow, "VehicleSetItemDataToSlotCompleted_"), true, true);
        });
    }

    bool _result = false;

    static const Registration registered;
};

// Gives a bike a scheme and the items laid out by it. "vehicle" changes on completion and not on
// "enter", so until then it still shows the bike of an earlier entry.
class VehicleSetSchemeAndData final : public VehicleChangeNode {
    void Definition() override {
        auto vehicle = ValueInput<Value>("vehicle");
        auto schemeInput = ValueInput<std::vector<JsonNode>>("schemeJsonNodeArray");
        auto itemsInput = ValueInput<std::vector<JsonNode>>("itemsDataJsonNodeArray");
        ValueOutput("vehicle", _vehicle);
        DefineFlow([=, this](Flow& flow) {
            const Value target = flow.Get(vehicle);
            const std::vector<JsonNode> scheme = flow.Get(schemeInput);
            const std::vector<JsonNode> items = flow.Get(itemsInput);
            const Ref<NewVehicle> bike = ResolveVehicle(target);
            // Stands before `completion` in the sum below, so that "onComplete" finds `_vehicle`
            // already set to this entry's bike.
            const Callback<> output = {this, [this, bike] { _vehicle = bike; }};
            // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): the analyzer supposes the captured `this` null
            const Callback<> completion = Completion(flow, "VehicleCreateFromSchemeAndDataCompleted_");
            // The scheme goes in before the items, which are then applied by the same list.
            bike->SetScheme(scheme);
            // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): the analyzer supposes the captured `this` null
            bike->SetDataByScheme(items, scheme, output + completion);
        });
    }

    Ref<NewVehicle> _vehicle;

    static const Registration registered;
};

constexpr std::string_view category = "_Karvo/Vehicle";

// This and the definitions below are static members of their nodes, which lets them name the
// private fields passed to State.
const Registration VehicleCreate::registered =
    Node<VehicleCreate>("Karvo.Vehicle.VehicleCreate").Category(category).State("_vehicle", &VehicleCreate::_vehicle);

const Registration VehicleCreateNode::registered = Node<VehicleCreateNode>("Karvo.Vehicle.VehicleCreateNode")
                                                       .Category(category)
                                                       .State("_vehicle", &VehicleCreateNode::_vehicle);

const Registration VehicleGetVehiclePartByType::registered =
    Node<VehicleGetVehiclePartByType>("Karvo.Vehicle.VehicleGetVehiclePartByType")
        .Category(category)
        .State("_vehiclePart", &VehicleGetVehiclePartByType::_vehiclePart);

const Registration VehicleSetItemDataToSlot::registered =
    Node<VehicleSetItemDataToSlot>("Karvo.Vehicle.VehicleSetItemDataToSlot")
        .Category(category)
        .State("_result", &VehicleSetItemDataToSlot::_result);

const Registration VehicleSetSchemeAndData::registered =
    Node<VehicleSetSchemeAndData>("Karvo.Vehicle.VehicleSetSchemeAndData")
        .Category(category)
        .State("_vehicle", &VehicleSetSchemeAndData::_vehicle);

const Registration VehicleSetStats::registered = Node<VehicleSetStats>("Karvo.Vehicle.VehicleSetStats")
                                                     .Category(category)
                                                     .State("_vehicle", &VehicleSetStats::_vehicle);

// These nodes have no private state to name, so they need no registration member of their own.
const Registration registrations[] = {
    Node<VehicleMakeForLobby>("Karvo.Vehicle.VehicleMakeForLobby").Category(category),
    Node<VehiclePrepareForLobby>("Karvo.Vehicle.VehiclePrepareForLobby").Category(category),
};

} // namespace
} // namespace Karvo::Vehicle
