/*
 * Defines graph nodes that drive views: loading one by key, switching a layer, playing animations,
 * checking the current animation and hearing when one ends. Each node declares its ports in
 * Definition, and the lambda given to its action does the work when the graph enters it. Results
 * that come later travel through a hook: the action sets up a listener and hands over a callback
 * that holds the flow's reference, and that callback fires the hook to resume the graph. Immediate
 * results are kept in a member that the output port reads.
 */
#include "appcore/animation/view_animator.h"
#include "appcore/views/application_view_manager.h"
#include "scripting/events/custom_event_unit.h"
#include "scripting/events/multiple_custom_event_unit.h"

namespace Ostwick::ApplicationCore {
namespace {

using namespace VisualScripting;

/// The component itself, or the first one on a scene object.
template <class T>
Ref<T> SelfOrOnObject(const Value& value) {
    // The scene object is tried first, so a graph may pass either the object that carries the
    // component or the component itself.
    const auto object = value.AsObject<GameObject>();
    return object ? object->GetComponent<T>() : value.AsObject<T>();
}

class ApplicationViewManagerGetOrLoadView final : public MultipleCustomEventUnit {
    static const Registration registered;

    void Definition() override {
        auto assetKey = ValueInput<std::optional<std::string>>("assetKey", std::nullopt);
        ValueOutput("view", _view);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const auto key = flow.Get(assetKey);
            // Checked before anything is set up, so a missing key leaves no listener behind. An
            // empty string counts as a key and goes on to the manager.
            if (!key)
                throw ArgumentError("There is no key to load a view by.");
            const auto point = ListenPerCall(flow, "ApplicationViewManagerGetOrLoadView_", _onComplete);
            ApplicationViewManager::GetOrLoadView(
                *key, {this, [this, point, reference = flow.Reference()](const Ref<View>& view) {
                           // Stored before the hook fires, so that the graph behind "onComplete"
                           // already reads the new view. All calls share this member: if A is
                           // asked for before B but arrives after it, "view" ends up holding A.
                           _view = view;
                           Fire(reference, point->hook);
                           point->Unregister();
                       }});
        });
        // Set after the action is declared, which works because the lambda reads the member
        // through `this` when it runs, not when it is made.
        _onComplete = ControlOutput("onComplete");
    }

    ControlOut _onComplete = nullptr;
    Ref<View> _view;
};

class ApplicationViewManagerSetActiveLayerNode final : public Unit {
    void Definition() override {
        auto layer = ValueInput<std::string>("layer", "");
        auto state = ValueInput<bool>("state", false);
        GuardedAction("enter", "exit", [=](Flow& flow) {
            // Both inputs are read before the manager is reached, so one that throws leaves the
            // layers as they were.
            const std::string name = flow.Get(layer);
            const bool active = flow.Get(state);
            ApplicationViewManager::Instance()->SetActiveViewLayer(name, active);
        });
    }
};

/// Base of the nodes that play an animation. A play that is interrupted never reaches "onComplete".
class PlayAnimationNode : public MultipleCustomEventUnit {
protected:
    // Declares the ports and the action shared by the play nodes, with `resolve` turning the
    // target input into the player. Only the view of `hookPrefix` is copied into the action, so
    // its characters must outlive the node, as those of a string literal do.
    template <class Player>
    void DefinePlay(std::string targetKey, std::string_view hookPrefix, Ref<Player> (*resolve)(const Value&)) {
        auto target = ValueInput<Value>(std::move(targetKey), {});
        auto animationName = ValueInput<std::string>("animationName", "");
        auto elapsedTime = ValueInput<float>("elapsedTime", 0);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const Ref<Player> player = resolve(flow.Get(target));
            const std::string name = flow.Get(animationName);
            const float from = flow.Get(elapsedTime);
            const auto point = ListenPerCall(flow, hookPrefix, _onComplete);
            // Holds its own copies of the point and the reference, because the locals of this run
            // may be gone when the animation ends.
            const auto onEnd = [this, point, reference = flow.Reference()] {
                Fire(reference, point->hook);
                // Comes after the firing, which still needs the listener. When onceCall is false
                // the point stays, so if the player reports the end again, the hook fires again.
                if (onceCall)
                    point->Unregister();
            };
            player->PlayAnimation(name, from, {this, onEnd}, nullptr);
        });
        _onComplete = ControlOutput("onComplete");
    }

private:
    ControlOut _onComplete = nullptr;
};

class ViewPlayAnimationNode final : public PlayAnimationNode {
    void Definition() override { DefinePlay("view", "ViewPlayAnimationEvent_", &SelfOrOnObject<View>); }
};

class ViewAnimatorPlayAnimation final : public PlayAnimationNode {
    void Definition() override {
        // The player type has to be spelled out here: it can be deduced from a function pointer,
        // as in ViewPlayAnimationNode, but not from a lambda that has yet to be converted to one.
        DefinePlay<ViewAnimator>("viewAnimator", "ViewAnimatorPlayAnimation_", [](const Value& value) {
            return value.As<Ref<GameObject>>()->GetComponent<ViewAnimator>();
        });
    }
};

class ViewCurrentStateAnimationIsNameNode final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto view = ValueInput<Value>("view");
        auto animationName = ValueInput<std::optional<std::string>>("animationName", std::nullopt);
        ValueOutput("result", _result);
        // Answers for the moment of entry: "result" keeps that answer until the node is entered
        // again, and is false before the first time.
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            _result = SelfOrOnObject<View>(flow.Get(view))->CurrentStateAnimationIsName(flow.Get(animationName));
        });
    }

    bool _result = false;
};

class ViewAnimatorCurrentAnimationIsName final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto viewAnimator = ValueInput<Value>("viewAnimator");
        auto animationName = ValueInput<std::optional<std::string>>("animationName", std::nullopt);
        ValueOutput("result", _result);
        Action("enter", "exit", [=, this](Flow& flow) {
            // This input is read as the animator component itself, without the lookup on a scene
            // object that SelfOrOnObject makes.
            const Value animator = flow.Get(viewAnimator);
            const std::optional<std::string> name = flow.Get(animationName);
            // An unset name equals no actual name, not even an empty one.
            _result = animator.As<Ref<ViewAnimator>>()->CurrentAnimationName() == name;
        });
    }

    bool _result = false;
};

// Entering the node registers a listener on the view child, and the teardown of the flow's
// reference removes it. In between, each report of the wanted name fires the hook.
class ViewChildRegisterOnAnimationEndOrInterruptNode final : public CustomEventUnit {
public:
    ViewChildRegisterOnAnimationEndOrInterruptNode() : CustomEventUnit("ViewChildRegisterOnAnimationEndEvent_") {}

private:
    void Definition() override {
        auto target = ValueInput<Value>("viewChild", {});
        auto animationName = ValueInput<std::string>("animationName", "");
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const auto viewChild = SelfOrOnObject<ViewChild>(flow.Get(target));
            // The name is read once, here, so a later change of the input does not affect this
            // listener. With "Open" wanted, a report of "Close" is logged but fires nothing.
            const ViewChild::AnimationCallback onEnded{
                this, [this, reference = flow.Reference(), wanted = flow.Get(animationName)](const std::string& name) {
                    Log::Info("animationName_ = " + name);
                    if (name == wanted)
                        FireHook(reference);
                }};
            // The teardown keeps copies of this child and this callback, so it unregisters exactly
            // what was registered even if the input yields another child by then.
            viewChild->RegisterOnAnimationEndOrInterrupt(onEnded);
            // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): the analyzer supposes the captured `this` null
            OnTeardown(flow.Reference(), [=] { viewChild->UnregisterOnAnimationEndOrInterrupt(onEnded); });
        });
        // The qualified name matters: a plain Definition() would call this override again without
        // end.
        CustomEventUnit::Definition();
    }
};

template <class T>
Node<T> ManagerNode(std::string_view name, std::string_view title) {
    return Node<T>(name).Title(title).Category("_Ostwick/ApplicationCore/ApplicationViewManager");
}

template <class T>
Node<T> ViewNode(std::string_view name, std::string_view title) {
    return Node<T>(name).Title(title).Category("_Ostwick/ApplicationCore/View");
}

// A static member's initializer has access to the class's private members, which is why a node
// with private state to register does it here and not in the array below.
const Registration ApplicationViewManagerGetOrLoadView::registered =
    ManagerNode<ApplicationViewManagerGetOrLoadView>("Ostwick.ApplicationCore.ApplicationViewManagerGetOrLoadView",
                                                     "ApplicationViewManager.GetOrLoadView")
        .State("_view", &ApplicationViewManagerGetOrLoadView::_view);

const Registration ViewCurrentStateAnimationIsNameNode::registered =
    ViewNode<ViewCurrentStateAnimationIsNameNode>("Ostwick.ApplicationCore.ViewCurrentStateAnimationIsNameNode",
                                                  "View.CurrentStateAnimationIsName")
        .State("_result", &ViewCurrentStateAnimationIsNameNode::_result);

const Registration ViewAnimatorCurrentAnimationIsName::registered =
    ViewNode<ViewAnimatorCurrentAnimationIsName>("Ostwick.ApplicationCore.ViewAnimatorCurrentAnimationIsName",
                                                 "ViewAnimator.CurrentAnimationIsName")
        .State("_result", &ViewAnimatorCurrentAnimationIsName::_result);

// These classes name no private state, so they can be registered from outside.
const Registration registered[] = {
    ManagerNode<ApplicationViewManagerSetActiveLayerNode>(
        "Ostwick.ApplicationCore.ApplicationViewManagerSetActiveLayerNode", "ApplicationViewManager.SetActiveLayer"),
    ViewNode<ViewPlayAnimationNode>("Ostwick.ApplicationCore.ViewPlayAnimationNode", "View.PlayAnimation"),
    ViewNode<ViewAnimatorPlayAnimation>("Ostwick.ApplicationCore.ViewAnimatorPlayAnimation",
                                        "ViewAnimator.PlayAnimation"),
    ViewNode<ViewChildRegisterOnAnimationEndOrInterruptNode>(
        "Ostwick.ApplicationCore.ViewChildRegisterOnAnimationEndOrInterruptNode",
        "ViewChild.RegisterOnAnimationEndOrInterrupt"),
};

} // namespace
} // namespace Ostwick::ApplicationCore
