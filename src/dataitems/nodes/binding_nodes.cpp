/*
 * Graph nodes that read, write and listen to the data of a DataBindingComponent. The getter asks
 * the component each time its output is read, and the setter writes when control enters it. The
 * event node starts "complete" on the event named by DataBindingComponent::EventKey and keeps that
 * event's data for its own output.
 */
#include "dataitems/binding/data_binding_component.h"
#include "scripting/events/game_object_custom_event_unit.h"

namespace Ostwick::DataItemSystem {
namespace {

class DataBindingComponentGetData final : public Unit {
    void Definition() override {
        auto component = SelfInput<Ref<DataBindingComponent>>("dataBindingComponent");
        ValueOutput("data", [=](Flow& flow) { return flow.Get(component)->Data(); });
    }
};

class DataItemBindingComponentSetData final : public Unit {
    void Definition() override {
        auto component = SelfInput<Ref<DataBindingComponent>>("dataBindingComponent");
        auto data = ValueInput<Value>("data");
        GuardedAction("enter", "exit", [=](Flow& flow) {
            // Both inputs are read before SetData, so the component is not touched if reading
            // either one throws.
            const Ref<DataBindingComponent> target = flow.Get(component);
            const Value given = flow.Get(data);
            target->SetData(given);
        });
    }
};

class DataItemBindingComponentOnSetOrUpdateData final : public VisualScripting::GameObjectCustomEventUnit {
    static const Registration registered;

    void Definition() override {
        _complete = ControlOutput("complete");
        ValueOutput("data", _data);
    }

    std::pair<std::string, ControlOut> GetDefaultControlOutput() const override {
        return {std::string(DataBindingComponent::EventKey), _complete};
    }

    // The arguments have to be a list with at least one element: element 0 becomes the data and
    // later ones are ignored.
    void AssignArguments(Flow&, const Value& arguments) override { _data = arguments.As<Ref<List>>()->Get(0); }

    ControlOut _complete = nullptr;
    Value _data;
};

// Defined as a static member because it names the private `_data`; the two nodes without fields
// share the array below.
const Registration DataItemBindingComponentOnSetOrUpdateData::registered =
    Node<DataItemBindingComponentOnSetOrUpdateData>("Ostwick.UI.DataItemBindingComponentOnSetOrUpdateData")
        .Category("_Ostwick/DataBinding")
        .State("_data", &DataItemBindingComponentOnSetOrUpdateData::_data);

const Registration registered[] = {
    Node<DataBindingComponentGetData>("Ostwick.DataItemSystem.DataBindingComponentGetData")
        .Title("DataBindingComponent.GetData")
        .Category("_Ostwick/DataItem/DataItemBinding"),
    Node<DataItemBindingComponentSetData>("Ostwick.DataItemSystem.DataItemBindingComponentSetData")
        .Title("DataBindingComponent.SetData")
        .Category("_Ostwick/DataBinding"),
};

} // namespace
} // namespace Ostwick::DataItemSystem
