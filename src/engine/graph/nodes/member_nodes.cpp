/*
 * Provides nodes that read, write or call a member of the type table chosen by name. The name is
 * resolved once, after the settings are loaded, into an owner type and a member; the ports then
 * take their types from these. A subclass overrides `Find` to narrow which members it accepts, and
 * a name without a match fails the loading. When a flow runs, the target is converted to the owner
 * type and the member is used through its table entry.
 */
#include "engine/graph/unit.h"

#include <fmt/format.h>

namespace Zendra {
namespace {

/// Base of the nodes that reach a member of the type table by its full name, such as "Zendra.Transform.position".
class MemberUnit : public Unit, public ISerializationListener {
public:
    std::string member;

protected:
    virtual const Member* Find(const Type& owner, std::string_view name) const {
        const Member* found = owner.FindMember(name);
        // Methods are refused here, since reading and writing need a value; `InvokeMember`
        // replaces the lookup altogether.
        return found && found->kind != Member::Kind::Method ? found : nullptr;
    }

    /// Before a member is named, as when the types are listed, the ports are untyped.
    const Type& MemberType() const { return _member && _member->type ? *_member->type : TypeOf<Value>(); }

    void DefineTarget() {
        // Made without a default that can be read: an unlinked target is replaced in `Target` by
        // the flow's own object.
        _target = ValueIn<Value>(AddValueInput("target", _owner ? *_owner : TypeOf<Value>(), Value(), false));
    }

    Value Target(Flow& flow) const {
        if (_member->isStatic)
            return {};
        // The choice depends on whether content gave the input, not on its value, so a linked
        // target that yields none does not fall back to the flow's object.
        return (_target.IsConnected() ? flow.Get(_target) : Value(flow.GetGameObject())).ConvertTo(*_owner);
    }

    /// An input for a value of `type`, and how to read it: anything can be given where a text is taken.
    ValueIn<Value> TypedInput(std::string key, const Type& type) {
        return ValueIn<Value>(AddValueInput(std::move(key), type, std::nullopt, false));
    }
    static Value Read(Flow& flow, ValueIn<Value> input) {
        const ValueInputPort& port = input.GetPort();
        // A text port is read again as an optional string, which takes the path in `Flow::Get`
        // that turns any value into its text form. Other ports pass on the value as read.
        return port.type->Kind() == TypeKind::Text ? Value(flow.Get(ValueIn<std::optional<std::string>>(port)))
                                                   : flow.Get(input);
    }

    const Member* _member = nullptr;

private:
    void OnAfterDeserialize() final {
        // Split at the last dot, because type names contain dots: "Zendra.Transform.position"
        // gives the type "Zendra.Transform" and the member "position". A name without a dot has no
        // owner and ends in the error below.
        const size_t dot = member.rfind('.');
        _owner = dot == std::string::npos ? nullptr : Type::Find(member.substr(0, dot));
        _member = _owner ? Find(*_owner, member.substr(dot + 1)) : nullptr;
        if (!_member)
            throw ArgumentError(fmt::format("There is no member \"{}\" that {} can use.", member, GetType().Name()));
    }

    const Type* _owner = nullptr;
    ValueIn<Value> _target;
};

class GetMember final : public MemberUnit {
    void Definition() override {
        DefineTarget();
        AddValueOutput("value", MemberType(), [this](Flow& flow) { return _member->Get(Target(flow)); });
    }
};

class SetMember final : public MemberUnit {
    const Member* Find(const Type& owner, std::string_view name) const override {
        const Member* found = MemberUnit::Find(owner, name);
        // A member that cannot be written is refused while loading, before any flow can reach it.
        return found && found->CanWrite() ? found : nullptr;
    }

    void Definition() override {
        DefineTarget();
        auto value = TypedInput("value", MemberType());
        Action("enter", "exit", [=, this](Flow& flow) {
            // The target is read before the value, and both before the write, so a failing input
            // leaves the member untouched.
            const Value target = Target(flow);
            const Value given = Read(flow, value);
            _member->Set(target, given);
        });
    }
};

class InvokeMember final : public MemberUnit {
public:
    int argumentCount = 0;

private:
    const Member* Find(const Type& owner, std::string_view name) const override {
        // Methods are told apart by their number of arguments, so `argumentCount` must be set
        // before the name is resolved.
        return owner.FindMethod(name, argumentCount);
    }

    void Definition() override {
        DefineTarget();
        // The lookup matched the method by this count, so each index has a parameter to take its
        // type from.
        for (int index = 0; index < argumentCount; ++index)
            _arguments.push_back(TypedInput(NumberedKey("argument_", index), *_member->parameters[index]));
        // Read in a flow that has not entered the node, the result is that of a call made then.
        auto result = AddValueOutput("result", MemberType(), [this](Flow& flow) { return Call(flow); });
        // Storing the result lets later reads in this flow take it without calling the method
        // again.
        Action("enter", "exit", [=, this](Flow& flow) { flow.Set(result, Call(flow)); });
    }

    Value Call(Flow& flow) const {
        const Value target = Target(flow);
        std::vector<Value> arguments;
        arguments.reserve(_arguments.size());
        for (const ValueIn<Value> input : _arguments)
            arguments.push_back(Read(flow, input));
        // Reached only after the target and every argument were read, in port order; if one of
        // them fails, the call is not made.
        return _member->Invoke(target, arguments);
    }

    std::vector<ValueIn<Value>> _arguments;
};

const Registration registered[] = {
    Node<MemberUnit>("Zendra.MemberUnit").Field("member", &MemberUnit::member),
    Node<GetMember>("Zendra.GetMember").Category("Members"),
    Node<SetMember>("Zendra.SetMember").Category("Members"),
    Node<InvokeMember>("Zendra.InvokeMember").Category("Members").Field("argumentCount", &InvokeMember::argumentCount),
};

} // namespace
} // namespace Zendra
