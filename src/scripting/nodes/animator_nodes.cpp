#include "engine/animation/animator.h"
#include "scripting/events/custom_event_unit.h"
#include "scripting/nodes/general_node_library.h"

namespace Ostwick::VisualScripting {
namespace {

class AnimatorCurrentStateAnimationIsNameNode final : public Unit {
    void Definition() override {
        auto animator = ValueInput<Value>("animator");
        auto animationName = ValueInput<std::string>("animationName", "");
        ValueOutput("result", _result);
        Action("enter", "exit", [=, this](Flow& flow) {
            _result = flow.Get(animator).As<Ref<Animator>>()->CurrentState().IsName(flow.Get(animationName));
        });
    }

    bool _result = false;
};

/// Plays a state, and starts "trigger" in the entering instance when layer 0 has played it once or left it.
class AnimatorPlayEventNode final : public CustomEventUnit {
    void Definition() override {
        auto target = ValueInput<Value>("animator");
        auto animationName = ValueInput<std::string>("animationName", "");
        auto elapsedTime = ValueInput<float>("elapsedTime", -1);
        auto layer = ValueInput<int>("layer", Animator::AnyLayer);
        Action("enter", "exit", [=, this](Flow& flow) {
            const Value given = flow.Get(target);
            const std::string name = flow.Get(animationName);
            const float from = flow.Get(elapsedTime);
            const int onLayer = flow.Get(layer);
            const Ref<Animator> animator = AnimatorOf(given);
            if (from >= 0)
                animator->Play(name, onLayer, from);
            else if (animator->CurrentState().IsName(name))
                return;
            else
                animator->Play(name);
            FireWhenPlayed(flow.Reference(), animator, name).LogFaults();
        });
        CustomEventUnit::Definition();
    }

    /// An animator, or the one of a scene object; another component fails.
    static Ref<Animator> AnimatorOf(const Value& given) {
        if (const auto component = given.AsObject<Component>(); component && !given.AsObject<Animator>()) {
            throw InvalidCastError(
                fmt::format("Cannot convert {} to {}.", component->GetType().Name(), TypeOf<Animator>().Name()));
        }
        return given.As<Ref<Animator>>();
    }

    EventHook GetHook(const GraphReference& reference) override {
        return _hook = NewHook("AnimatorPlayEvent_", reference->GetMachine());
    }

    Task<> FireWhenPlayed(GraphReference reference, Ref<Animator> animator, std::string name) {
        const auto isActive = [&] { return animator->GetGameObject()->ActiveInHierarchy(); };
        while (isActive() && !animator->CurrentState().IsName(name))
            co_await NextFrame();
        while (isActive() && animator->CurrentState().IsName(name) && animator->CurrentState().normalizedTime < 1)
            co_await NextFrame();
        FireHook(reference);
    }
};

const Registration registered[] = {
    GeneralNode<AnimatorCurrentStateAnimationIsNameNode>(
        "Ostwick.VisualScripting.AnimatorCurrentStateAnimationIsNameNode"),
    GeneralNode<AnimatorPlayEventNode>("Ostwick.VisualScripting.AnimatorPlayEventNode"),
};

} // namespace
} // namespace Ostwick::VisualScripting
