/*
 * Provides the nodes that steer a flow: branching, running outputs in turn, looping, waiting and
 * quitting. Each node's input action returns the control output to follow next, or null to end the
 * branch. Sequence and ForEach return one branch and register a continuation with `Flow::Then`,
 * which takes the next step once that branch has ended. Progress is carried in the continuation's
 * captures and not in the node, so several flows can be inside the same node at once.
 */
#include "engine/core/scheduler.h"
#include "engine/graph/unit.h"
#include "engine/scene/application.h"

namespace Zendra {
namespace {

class If final : public Unit {
    void Definition() override {
        auto condition = ValueInput<bool>("condition");
        auto ifTrue = ControlOutput("ifTrue");
        auto ifFalse = ControlOutput("ifFalse");
        ControlInput("enter", [=](Flow& flow) { return flow.Get(condition) ? ifTrue : ifFalse; });
    }
};

/// Runs each output to its end, waits included, before the next.
class Sequence final : public Unit {
public:
    int outputCount = 2;

private:
    void Definition() override {
        for (int index = 0; index < outputCount; ++index)
            _outputs.push_back(ControlOutput(NumberedKey("", index)));
        ControlInput("enter", [this](Flow& flow) { return Take(flow, 0); });
    }

    ControlOut Take(Flow& flow, size_t index) {
        // The last output needs no continuation. With 3 outputs, indexes 0 and 1 each register the
        // next step, and index 2 is simply returned, so the flow leaves the node for good when
        // that branch ends.
        if (index + 1 < _outputs.size())
            flow.Then([this, index](Flow& resumed) { return Take(resumed, index + 1); });
        return _outputs[index];
    }

    std::vector<ControlOut> _outputs;
};

class ForEach final : public Unit {
    void Definition() override {
        auto collection = ValueInput<Ref<List>>("collection");
        _body = ControlOutput("body");
        _exit = ControlOutput("exit");
        _item = FlowOutput<Value>("item");
        _index = FlowOutput<int>("index");
        // The collection input is read once, on entry; later rounds reuse the same list.
        ControlInput("enter", [=, this](Flow& flow) { return Visit(flow, flow.Get(collection), 0); });
    }

    ControlOut Visit(Flow& flow, const Ref<List>& list, int index) {
        // The count is read again in each round, so items that the body appends are visited too. A
        // list that stays at 2 items gives rounds 0 and 1, then index 2 leads to the exit; an
        // empty list goes there at once.
        if (index >= list->Count())
            return _exit;
        // Both outputs are set before the body starts, and after the loop they still hold the last
        // round's values.
        flow.Set(_item, list->Get(index));
        flow.Set(_index, index);
        flow.Then([this, list, index](Flow& resumed) { return Visit(resumed, list, index + 1); });
        return _body;
    }

    ControlOut _body = nullptr;
    ControlOut _exit = nullptr;
    ValueOut _item = nullptr;
    ValueOut _index = nullptr;
};

class WaitForSecondsNode final : public Unit {
    void Definition() override {
        auto seconds = ValueInput<float>("seconds", 0);
        auto exit = ControlOutput("exit");
        // The duration is read once, on entry; a later change of the input does not affect a wait
        // under way.
        ControlInput("enter", [=](Flow& flow) { return flow.Await(WaitForSeconds(flow.Get(seconds)), exit); });
    }
};

class WaitForNextFrameNode final : public Unit {
    void Definition() override {
        auto exit = ControlOutput("exit");
        ControlInput("enter", [=](Flow& flow) { return flow.Await(NextFrame(), exit); });
    }
};

class Quit final : public Unit {
    void Definition() override {
        auto code = ValueInput<int>("code", 0);
        ControlInput("enter", [=](Flow& flow) -> ControlOut {
            Application::Quit(flow.Get(code));
            // Null ends the branch, as the node has no control output to go on to.
            return nullptr;
        });
    }
};

const Registration registered[] = {
    Node<If>("Zendra.If").Category("Control"),
    Node<Sequence>("Zendra.Sequence").Category("Control").Field("outputCount", &Sequence::outputCount).Range(1, 100),
    Node<ForEach>("Zendra.ForEach").Category("Control"),
    Node<WaitForSecondsNode>("Zendra.WaitForSeconds").Category("Control"),
    Node<WaitForNextFrameNode>("Zendra.WaitForNextFrame").Category("Control"),
    Node<Quit>("Zendra.Quit").Category("Control"),
};

} // namespace
} // namespace Zendra
