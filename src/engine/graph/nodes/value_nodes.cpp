/*
 * Provides the nodes that yield or compute values: the flow's own object, variables, formatted
 * text and comparisons. Most work is done when an output is read, so inputs are fetched at that
 * moment; only setting a variable is a step in the control flow. Comparisons first reduce both
 * operands with `Plain`, then hand them to the function given as template argument, so equality
 * and order share one node class.
 */
#include "engine/graph/machine.h"

#include <compare>

namespace Zendra {
namespace {

class This final : public Unit {
    void Definition() override {
        ValueOutput("self", [](Flow& flow) { return flow.GetGameObject(); });
    }
};

enum class VariableScope { Graph, Object };

class VariableUnit : public Unit {
public:
    VariableScope scope = VariableScope::Graph;

protected:
    Ref<Dictionary> VariablesOf(const Flow& flow) const {
        // Graph variables belong to this instance alone, while object variables are shared by the
        // graphs on the object. The component that keeps them is added on first use, even when
        // that use is a read.
        return scope == VariableScope::Graph ? flow.Reference()->Variables()
                                             : flow.GetGameObject()->GetOrAddComponent<Variables>()->values;
    }
};

class GetVariable final : public VariableUnit {
    void Definition() override {
        auto name = ValueInput<std::string>("name", "");
        ValueOutput("value", [=, this](Flow& flow) { return VariablesOf(flow)->Get(flow.Get(name)); });
    }
};

class SetVariable final : public VariableUnit {
    void Definition() override {
        auto name = ValueInput<std::string>("name", "");
        auto value = ValueInput<Value>("value");
        Action("enter", "exit", [=, this](Flow& flow) {
            // Name and value are both read before the dictionary is looked up, so a failing input
            // changes nothing.
            const std::string key = flow.Get(name);
            const Value given = flow.Get(value);
            VariablesOf(flow)->Set(key, given);
        });
    }
};

class FormatNode final : public Unit {
public:
    int argumentCount = 0;

private:
    void Definition() override {
        auto format = ValueInput<std::string>("format", "");
        auto arguments = ValueInputs<Value>("argument_", argumentCount);
        ValueOutput("result", [=](Flow& flow) {
            const std::string text = flow.Get(format);
            const std::vector<Value> values = flow.Get(arguments);
            return FormatValues(text, values);
        });
    }
};

/// What a value is compared as: a JSON scalar is the plain one, a destroyed object is none.
Value Plain(const Value& value) {
    // A destroyed object becomes an empty value here, so it compares the same as none.
    if (!value.Is<JsonNode>())
        return value.IsNull() ? Value() : value;
    const auto json = value.As<JsonNode>();
    switch (json.Kind()) {
    case JsonKind::Bool: return json.AsBool();
    // Whole numbers stay 64-bit integers, because a double cannot hold each one above 2^53
    // exactly.
    case JsonKind::Number: return json.IsInteger() ? Value(json.AsInt64()) : Value(json.AsDouble());
    case JsonKind::String: return json.AsText();
    // Objects and arrays are left as JSON values.
    default: return json.IsNull() ? Value() : value;
    }
}

/// Numbers compare by value, whatever their types; beside a float, a double counts only to a float's precision.
std::partial_ordering CompareNumbers(const Value& a, const Value& b) {
    const bool hasFloat = a.Is<float>() || b.Is<float>();
    const bool hasDouble = a.Is<double>() || b.Is<double>();
    // The float 0.1 widened to double is about 0.1000000015 and would differ from the double 0.1;
    // narrowed to float, both are equal.
    if (hasFloat && hasDouble)
        return a.As<float>() <=> b.As<float>();
    // Mixed with an integer, both sides widen to double, so 3 is less than 3.5 and not cut to an
    // equal 3.
    if (hasFloat || hasDouble)
        return a.As<double>() <=> b.As<double>();
    return a.As<int64_t>() <=> b.As<int64_t>();
}

bool AreEqual(const Value& a, const Value& b) {
    const auto isNumeric = [](const Value& value) { return value.IsNumber() || value.Stored<EnumValue>(); };
    // An enum value counts as a number only beside a real number. Two enum values go to the plain
    // comparison instead, as do texts, objects and none.
    const bool byNumber = isNumeric(a) && isNumeric(b) && (a.IsNumber() || b.IsNumber());
    // NaN is unordered, so it equals nothing, itself included, when compared by number.
    return byNumber ? std::is_eq(CompareNumbers(a, b)) : a == b;
}

bool IsLess(const Value& a, const Value& b) {
    // Unordered operands give false: with a NaN on either side, neither is less.
    return std::is_lt(CompareNumbers(a, b));
}

template <bool (*holds)(const Value&, const Value&)>
class Comparison final : public Unit {
    void Definition() override {
        auto a = ValueInput<Value>("a");
        auto b = ValueInput<Value>("b");
        ValueOutput("result", [=](Flow& flow) {
            const Value first = Plain(flow.Get(a));
            const Value second = Plain(flow.Get(b));
            return holds(first, second);
        });
    }
};

const Registration registered[] = {
    Node<This>("Zendra.This").Category("Values"),
    Enum<VariableScope>("Zendra.VariableScope", {{"Graph", VariableScope::Graph}, {"Object", VariableScope::Object}}),
    Node<VariableUnit>("Zendra.VariableUnit").Field("scope", &VariableUnit::scope),
    Node<GetVariable>("Zendra.GetVariable").Category("Values"),
    Node<SetVariable>("Zendra.SetVariable").Category("Values"),
    Node<FormatNode>("Zendra.Format")
        .Category("Values")
        .Field("argumentCount", &FormatNode::argumentCount)
        .Range(0, 100),
    Node<Comparison<AreEqual>>("Zendra.Equal").Category("Values"),
    Node<Comparison<IsLess>>("Zendra.Less").Category("Values"),
};

} // namespace
} // namespace Zendra
