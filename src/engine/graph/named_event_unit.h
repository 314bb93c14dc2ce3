#pragma once

#include "engine/graph/script_graph.h"

namespace Zendra {

/// Listens to the custom events that reach its target, with a "name" input and an output for each argument.
class NamedEventUnit : public GameObjectEventUnit {
public:
    int argumentCount = 0;

protected:
    void Definition() override {
        GameObjectEventUnit::Definition();
        _name = ValueInput<std::string>("name", "");
        for (int index = 0; index < argumentCount; ++index)
            _arguments.push_back(FlowOutput<Value>(NumberedKey("argument_", index)));
    }

    ValueIn<std::string> _name;
    std::vector<ValueOut> _arguments;

private:
    std::string HookName() const final { return std::string(CustomEventArgs::HookName); }
};

} // namespace Zendra
