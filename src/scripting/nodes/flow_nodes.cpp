#include "scripting/events/custom_event_unit.h"
#include "scripting/events/multiple_custom_event_unit.h"
#include "scripting/nodes/general_node_library.h"

namespace Ostwick::VisualScripting {
namespace {

constexpr int minBranches = 2;
constexpr int maxBranches = 10;

/// Goes on at the first case whose text is the value.
class SwitchNode final : public Unit {
public:
    int inputCount = 2;

private:
    void Definition() override {
        _valueInput = ValueInput<std::string>("value", "");
        _multiValueInputs = ValueInputs<std::string>("arg_", inputCount, "");
        _multiControlOutputs.clear();
        for (int index = 0; index < inputCount; ++index)
            _multiControlOutputs.push_back(ControlOutput(NumberedKey("case_", index)));
        ControlInput("enter", [this](Flow& flow) { return Trigger(flow); });
        _controlOutputDefault = ControlOutput("default");
    }

    ControlOut Trigger(Flow& flow) const {
        const std::string value = flow.Get(_valueInput);
        const std::vector<std::string> cases = flow.Get(_multiValueInputs);
        const auto match = std::ranges::find(cases, value);
        return match == cases.end() ? _controlOutputDefault : _multiControlOutputs[match - cases.begin()];
    }

    ValueIn<std::string> _valueInput;
    std::vector<ValueIn<std::string>> _multiValueInputs;
    std::vector<ControlOut> _multiControlOutputs;
    ControlOut _controlOutputDefault = nullptr;
};

/// Starts "trigger" when its numbered inputs have been entered `outputCount` times, by whichever instances.
class WaitTasksNode final : public CustomEventUnit {
public:
    WaitTasksNode() : CustomEventUnit("WaitTasksEvent_") {}

    int outputCount = 2;

private:
    void Definition() override {
        for (int index = 0; index < outputCount; ++index)
            ControlInput(NumberedKey("", index), [this](Flow& flow) { return TaskTrigger(flow); });
        Action("enter", "exit", [this](Flow& flow) { Trigger(flow); });
        CustomEventUnit::Definition();
    }

    void Trigger(Flow& /*flow*/) { _completedTasksCount = 0; }

    /// Counts one completion; the flow ends here.
    ControlOut TaskTrigger(Flow& flow) {
        if (++_completedTasksCount == outputCount) {
            _completedTasksCount = 0;
            FireHook(flow.Reference());
        }
        return nullptr;
    }

    int _completedTasksCount = 0;

    static const Registration registered;
};

/// A list filter that the graph drives: it answers for each "onElement" by entering "next".
class LinqWhereNode final : public MultipleCustomEventUnit {
    static const Registration registered;

    void Definition() override {
        ControlInput("enter", [this](Flow& flow) { return Trigger(flow); });
        ControlInput("next", [this](Flow& flow) { return TriggerNext(flow); });
        _onElement = ControlOutput("onElement");
        _onEndList = ControlOutput("onEndList");
        _list = ValueInput<Ref<List>>("list", nullptr);
        _elementWhereResult = ValueInput<bool>("elementWhereResult", false);
        _newElement = ValueInput<Value>("newElement", {});
        ValueOutput("element", _currentElement);
        ValueOutput("index", _currentIndex);
        ValueOutput("newList", _newList);
        MultipleCustomEventUnit::Definition();
    }

    /// Starts a pass; a failure ends it.
    ControlOut Trigger(Flow& flow) {
        ControlOut output = _onEndList;
        Guard(flow, [&] {
            const Ref<List> list = flow.Get(_list);
            _currentElement = {};
            _currentIndex = -1;
            _listCount = list->Count();
            _newList = List::Of();
            output = _listCount == 0 ? _onEndList : Next(list);
        });
        return output;
    }

    /// Keeps the current element if the graph says so, and moves on; a failure ends the pass.
    ControlOut TriggerNext(Flow& flow) {
        ControlOut output = _onEndList;
        Guard(flow, [&] {
            const Ref<List> list = flow.Get(_list);
            if (flow.Get(_elementWhereResult))
                _newList->Add(_newElement.IsConnected() ? flow.Get(_newElement) : list->Get(_currentIndex));
            output = Next(list);
        });
        return output;
    }

    ControlOut Next(const Ref<List>& list) {
        if (_listCount == _currentIndex + 1)
            return _onEndList;
        _currentElement = list->Get(++_currentIndex);
        return _onElement;
    }

    ValueIn<Ref<List>> _list;
    ValueIn<bool> _elementWhereResult;
    ValueIn<Value> _newElement;
    ControlOut _onElement = nullptr;
    ControlOut _onEndList = nullptr;
    int _listCount = 0;
    int _currentIndex = 0;
    Value _currentElement;
    Ref<List> _newList;
};

/// Remembers the value of the branch that was entered last.
class DynamicSelectOnFlow final : public Unit {
public:
    int branchCount = minBranches;

private:
    void Definition() override {
        _branches.clear();
        for (int branch = 0; branch < branchCount; ++branch) {
            const std::string enter = NumberedKey("enter_", branch);
            const ValueIn<Value> value = _branches[enter] = ValueInput<Value>(NumberedKey("value_", branch));
            ControlInput(enter, [this, value](Flow& flow) { return Select(flow, value); });
        }
        _exit = ControlOutput("exit");
        ValueOutput("selection", _object);
    }

    ControlOut Select(Flow& flow, ValueIn<Value> value) {
        _object = flow.Get(value);
        return _exit;
    }

    /// The value input of each branch, by the key of its control input.
    std::map<std::string, ValueIn<Value>> _branches;
    ControlOut _exit = nullptr;
    Value _object;

    static const Registration registered;
};

/// Remembers the values of the branch that was entered last.
class MultipleValuesDynamicSelectOnFlow final : public Unit {
public:
    int branchCount = minBranches;
    int valuesCount = minBranches;

private:
    void Definition() override {
        _branches.clear();
        for (int branch = 0; branch < branchCount; ++branch) {
            const std::string enter = NumberedKey("enter_", branch);
            const auto values = _branches[enter] = ValueInputs<Value>(NumberedKey("value_", branch) + "_", valuesCount);
            ControlInput(enter, [this, values](Flow& flow) { return Select(flow, values); });
        }
        _selections.clear();
        for (int index = 0; index < valuesCount; ++index)
            _selections.push_back(ValueOutput(NumberedKey("selection_", index),
                                              [=, this](Flow&) { return _objects ? _objects->Get(index) : Value(); }));
        _exit = ControlOutput("exit");
    }

    /// A value that fails to read leaves the new array filled up to it.
    ControlOut Select(Flow& flow, const std::vector<ValueIn<Value>>& values) {
        _objects = List::ArrayOf(std::vector<Value>(values.size()));
        for (size_t index = 0; index < values.size(); ++index)
            _objects->Set(static_cast<int>(index), flow.Get(values[index]));
        return _exit;
    }

    /// The value inputs of each branch, by the key of its control input.
    std::map<std::string, std::vector<ValueIn<Value>>> _branches;
    std::vector<ValueOut> _selections;
    ControlOut _exit = nullptr;
    Ref<List> _objects;

    static const Registration registered;
};

const Registration switchNode = GeneralNode<SwitchNode>("Ostwick.VisualScripting.SwitchNode")
                                    .Field("inputCount", &SwitchNode::inputCount)
                                    .Range(1, MaxCases);

const Registration WaitTasksNode::registered = GeneralNode<WaitTasksNode>("Ostwick.VisualScripting.WaitTasksNode")
                                                   .Field("outputCount", &WaitTasksNode::outputCount)
                                                   .Range(1, MaxCases)
                                                   .State("_completedTasksCount", &WaitTasksNode::_completedTasksCount);

const Registration LinqWhereNode::registered = GeneralNode<LinqWhereNode>("Ostwick.VisualScripting.LinqWhereNode")
                                                   .State("_listCount", &LinqWhereNode::_listCount)
                                                   .State("_currentIndex", &LinqWhereNode::_currentIndex)
                                                   .State("_currentElement", &LinqWhereNode::_currentElement)
                                                   .State("_newList", &LinqWhereNode::_newList);

const Registration DynamicSelectOnFlow::registered = GeneralNode<DynamicSelectOnFlow>("DynamicSelectOnFlow")
                                                         .Field("branchCount", &DynamicSelectOnFlow::branchCount)
                                                         .Range(minBranches, maxBranches)
                                                         .State("_object", &DynamicSelectOnFlow::_object);

const Registration MultipleValuesDynamicSelectOnFlow::registered =
    GeneralNode<MultipleValuesDynamicSelectOnFlow>("MultipleValuesDynamicSelectOnFlow")
        .Field("branchCount", &MultipleValuesDynamicSelectOnFlow::branchCount)
        .Range(minBranches, maxBranches)
        .Field("valuesCount", &MultipleValuesDynamicSelectOnFlow::valuesCount)
        .Range(minBranches, maxBranches)
        .State("_objects", &MultipleValuesDynamicSelectOnFlow::_objects);

} // namespace
} // namespace Ostwick::VisualScripting
