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
        auto value = ValueInput<std::string>("value", "");
        auto cases = ValueInputs<std::string>("arg_", inputCount, "");
        std::vector<ControlOut> outputs;
        outputs.reserve(std::max(inputCount, 0) + 1);
        for (int index = 0; index < inputCount; ++index)
            outputs.push_back(ControlOutput(NumberedKey("case_", index)));
        outputs.push_back(ControlOutput("default"));
        ControlInput("enter", [=](Flow& flow) {
            const std::string wanted = flow.Get(value);
            const std::vector<std::string> texts = flow.Get(cases);
            return outputs[std::ranges::find(texts, wanted) - texts.begin()];
        });
    }
};

/// Starts "trigger" when its numbered inputs have been entered `outputCount` times, by whichever instances.
class WaitTasksNode final : public CustomEventUnit {
public:
    WaitTasksNode() : CustomEventUnit("WaitTasksEvent_") {}

    int outputCount = 2;

private:
    void Definition() override {
        Action("enter", "exit", [this](Flow&) { _completedTasksCount = 0; });
        for (int index = 0; index < outputCount; ++index) {
            GuardedAction(NumberedKey("", index), ControlOut(), [this](Flow& flow) {
                if (++_completedTasksCount != outputCount)
                    return;
                _completedTasksCount = 0;
                FireHook(flow.Reference());
            });
        }
        CustomEventUnit::Definition();
    }

    int _completedTasksCount = 0;
};

/// A list filter that the graph drives: it answers for each "onElement" by entering "next".
class LinqWhereNode final : public MultipleCustomEventUnit {
    void Definition() override {
        _list = ValueInput<Ref<List>>("list", nullptr);
        auto keep = ValueInput<bool>("elementWhereResult", false);
        auto newElement = ValueInput<Value>("newElement", {});
        _onElement = ControlOutput("onElement");
        _onEndList = ControlOutput("onEndList");
        ValueOutput("element", _currentElement);
        ValueOutput("index", _currentIndex);
        ValueOutput("newList", _newList);

        Step("enter", [this](Flow&, const Ref<List>& list) {
            _currentElement = {};
            _currentIndex = -1;
            _listCount = list->Count();
            _newList = List::Of();
        });
        Step("next", [=, this](Flow& flow, const Ref<List>& list) {
            if (flow.Get(keep))
                _newList->Add(newElement.IsConnected() ? flow.Get(newElement) : list->Get(_currentIndex));
        });
    }

    /// An input that runs `body` and moves on; a failure ends the pass.
    void Step(std::string key, std::function<void(Flow&, const Ref<List>&)> body) {
        ControlInput(std::move(key), [this, body](Flow& flow) {
            ControlOut output = _onEndList;
            Guard(flow, [&] {
                const Ref<List> list = flow.Get(_list);
                body(flow, list);
                output = Next(list);
            });
            return output;
        });
    }

    ControlOut Next(const Ref<List>& list) {
        if (_listCount == _currentIndex + 1)
            return _onEndList;
        _currentElement = list->Get(++_currentIndex);
        return _onElement;
    }

    ValueIn<Ref<List>> _list;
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
        auto exit = ControlOutput("exit");
        ValueOutput("selection", _object);
        for (int branch = 0; branch < branchCount; ++branch) {
            auto value = ValueInput<Value>(NumberedKey("value_", branch));
            ControlInput(NumberedKey("enter_", branch), [=, this](Flow& flow) {
                _object = flow.Get(value);
                return exit;
            });
        }
    }

    Value _object;
};

/// Remembers the values of the branch that was entered last.
class MultipleValuesDynamicSelectOnFlow final : public Unit {
public:
    int branchCount = minBranches;
    int valuesCount = minBranches;

private:
    void Definition() override {
        auto exit = ControlOutput("exit");
        for (int index = 0; index < valuesCount; ++index)
            ValueOutput(NumberedKey("selection_", index),
                        [=, this](Flow&) { return _objects ? _objects->Get(index) : Value(); });
        for (int branch = 0; branch < branchCount; ++branch) {
            auto values = ValueInputs<Value>(NumberedKey("value_", branch) + "_", valuesCount);
            ControlInput(NumberedKey("enter_", branch), [=, this](Flow& flow) {
                _objects = List::ArrayOf(flow.Get(values));
                return exit;
            });
        }
    }

    Ref<List> _objects;
};

const Registration registered[] = {
    GeneralNode<SwitchNode>("Ostwick.VisualScripting.SwitchNode")
        .Field("inputCount", &SwitchNode::inputCount)
        .Range(1, MaxCases),
    GeneralNode<WaitTasksNode>("Ostwick.VisualScripting.WaitTasksNode")
        .Field("outputCount", &WaitTasksNode::outputCount)
        .Range(1, MaxCases),
    GeneralNode<LinqWhereNode>("Ostwick.VisualScripting.LinqWhereNode"),
    GeneralNode<DynamicSelectOnFlow>("DynamicSelectOnFlow")
        .Field("branchCount", &DynamicSelectOnFlow::branchCount)
        .Range(minBranches, maxBranches),
    GeneralNode<MultipleValuesDynamicSelectOnFlow>("MultipleValuesDynamicSelectOnFlow")
        .Field("branchCount", &MultipleValuesDynamicSelectOnFlow::branchCount)
        .Range(minBranches, maxBranches)
        .Field("valuesCount", &MultipleValuesDynamicSelectOnFlow::valuesCount)
        .Range(minBranches, maxBranches),
};

} // namespace
} // namespace Ostwick::VisualScripting
