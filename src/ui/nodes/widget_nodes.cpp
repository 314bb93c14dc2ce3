/*
 * Graph nodes that drive interface widgets or wait for their events. Each declares its ports in
 * Definition and reads its inputs when it is entered. The plain nodes then make one call on a
 * widget or a global system. The event nodes instead make a point for that entry, and a relay or
 * finish callback later fires the point's hook, which leads back to the output port. Where such a
 * node also hands out the widget concerned, it stores it in a member just before firing.
 */
#include "ui/effects/movement_to_component.h"
#include "ui/layout/rect_transform_extensions.h"
#include "ui/nodes/ui_event_nodes.h"
#include "ui/toggles/active_camera_for_raycast.h"
#include "ui/widgets/button_tags.h"
#include "ui/widgets/on_ui_events_detector.h"
#include "ui/widgets/rect_transform_full_size_slider.h"
#include "ui/widgets/rect_transform_progress.h"

namespace Ostwick::UI {
namespace {

using VisualScripting::MultipleCustomEventUnit;

// The port is given a function instead of a stored value, so the camera is looked up when the port
// is evaluated. It can be null, as long as no camera has been set.
class GetActiveCameraForRaycast final : public Unit {
    void Definition() override {
        ValueOutput("camera", [](Flow&) { return ActiveCameraForRaycast::GetCamera(); });
    }
};

/// Runs "onEvent" for the presses on an object, until its instance stops listening. "exit" runs in a flow of its own.
class OnPointerDownEventDetectorNode final : public MultipleCustomEventUnit {
    void Definition() override {
        auto gameObject = ValueInput<Ref<GameObject>>("gameObject");
        auto exit = ControlOutput("exit");
        _onEvent = ControlOutput("onEvent");
        // No exit port is named here because the lambda runs `exit` itself, in a new flow on the
        // same graph reference.
        GuardedAction("enter", nullptr, [=, this](Flow& flow) {
            // An object without a detector is given one. Subscribing comes before `exit` runs, so
            // whatever follows the node already finds the relay in place.
            Subscribe(flow, flow.Get(gameObject)->GetOrAddComponent<OnUIEventsDetector>());
            Run(New<Flow>(flow.Reference()), exit);
        });
    }

    // Unregistering the points also takes their relays off the detectors, through the handler that
    // RelayWhileRegistered attaches. Without it, presses would still reach an instance that has
    // stopped listening.
    void StopListening(const GraphReference& reference) override {
        MultipleCustomEventUnit::StopListening(reference);
        reference->GetData<Data>(*this)->UnregisterEventPoints();
    }

    void Subscribe(const Flow& flow, const Ref<OnUIEventsDetector>& detector) {
        const auto point = ListenPerCall(flow, "OnPointerDownEventDetectorNode_OnEvent_", _onEvent);
        // `spent` is state of the lambda itself, hence `mutable`, so each entry's relay has a flag
        // of its own.
        auto relay = [=, this, reference = flow.Reference(), spent = false](const PointerEvent&) mutable {
            // With `onceCall` set, the first press finds false, leaves true and goes on; a second
            // finds true and returns. This matters when another press arrives while Fire is still
            // running, before Unregister has removed the relay. With `onceCall` unset, false is
            // written each time and no press is dropped.
            if (std::exchange(spent, onceCall))
                return;
            Fire(reference, point->hook);
            if (onceCall)
                point->Unregister();
        };
        RelayWhileRegistered(point, detector, &OnUIEventsDetector::OnPointerDownEvent, {this, relay});
    }

    ControlOut _onEvent = nullptr;
};

// Passes the given number to the slider as it is, without limiting its range here; the port's
// default is 0. Both inputs are read before the slider is touched.
class RectTransformFullSizeSliderSetProgress final : public Unit {
    void Definition() override {
        auto target = SelfInput<Ref<RectTransformFullSizeSlider>>("target");
        auto progress = ValueInput<float>("progress", 0);
        Action("enter", "exit", [=](Flow& flow) {
            const auto slider = flow.Get(target);
            const float given = flow.Get(progress);
            slider->SetProgress(given);
        });
    }
};

/// Every entry starts a flight of its own.
class RectTransformMovementTo final : public MultipleCustomEventUnit {
public:
    using MovementType = MovementToComponent::MovementType;

    // Selects both the pace port that is read and the field of the movement that is filled. By
    // default that is the duration in seconds.
    MovementType movementType = MovementType::ByTime;

private:
    void Definition() override {
        auto source = SelfInput<Ref<RectTransform>>("source");
        auto target = ValueInput<Ref<RectTransform>>("target");
        auto setParent = ValueInput<Ref<RectTransform>>("setParent", nullptr);
        auto speed = ValueInput<float>("movementSpeed", 0);
        auto seconds = ValueInput<float>("movementForSeconds", 0);
        auto scale = ValueInput<Vector3>("localScaleMoveAtScale", Vector3::One);
        ValueOutput("source_", _source);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            // All inputs are read before the point and the component are made, so an input that
            // throws leaves neither of them behind.
            const auto flying = flow.Get(source);
            const auto destination = flow.Get(target);
            const Vector3 finalScale = flow.Get(scale);
            // Worked out once and used twice, so the port read and the field written always match.
            // With ByTime, a speed of 300 and 2 seconds, `pace` is 2 and goes to
            // `movementForSeconds`; the 300 is not read.
            const bool bySpeed = movementType == MovementType::BySpeed;
            // Only the port of the movement type is read.
            const float pace = flow.Get(bySpeed ? speed : seconds);
            const auto parent = flow.Get(setParent);
            const auto point = ListenPerCall(flow, "RectTransformMovementTo_", _onFinish);

            // A new component is added even if the object has one already, so a second entry does
            // not overwrite the settings of a flight under way. Its fields are filled before Run
            // is called.
            const auto movement = flying->GetGameObject()->AddComponent<MovementToComponent>();
            movement->target = destination;
            movement->movementType = movementType;
            if (bySpeed)
                movement->movementSpeed = pace;
            else
                movement->movementForSeconds = pace;
            movement->setParent = parent;
            movement->localScaleMoveAtScale = finalScale;

            // Captures the transform of this flight, so `source_` names the one that has just
            // arrived even when entries had different sources.
            const auto finish = [=, this, reference = flow.Reference()] {
                _source = flying;
                Fire(reference, point->hook);
                // Comes after Fire, which still needs the registered point to reach `onFinish`. A
                // point serves a single flight.
                point->Unregister();
            };
            movement->Run({this, finish});
        });
        _onFinish = ControlOutput("onFinish");
    }

    ControlOut _onFinish = nullptr;
    // Written when a flight finishes, not when it starts. Flights of this node share it: if A
    // lands and then B, the port gives B.
    Ref<RectTransform> _source;

    static const Registration registered;
};

/// Every entry adds a relay to the bar.
class RectTransformProgressOnChangeProgress final : public MultipleCustomEventUnit {
    static const Registration registered;

    void Definition() override {
        auto bar = SelfInput<Ref<RectTransformProgress>>("rectTransformProgress");
        ValueOutput("rectTransformProgress_", _rectTransformProgress);
        GuardedAction("enter", "exit", [=, this](Flow& flow) { Subscribe(flow, flow.Get(bar)); });
        _onChange = ControlOutput("onChange");
    }

    void Subscribe(const Flow& flow, const Ref<RectTransformProgress>& bar) {
        const auto point = ListenPerCall(flow, "RectTransformProgressOnChangeProgress_", _onChange);
        // Does not unregister the point, so it fires for one change after another. Entering twice
        // with the same bar leaves two relays, and one change then runs both.
        const auto relay = [=, this, reference = flow.Reference()] {
            // Set on each change, since relays for different bars share this member; the port then
            // gives the bar whose change is being fired.
            _rectTransformProgress = bar;
            Fire(reference, point->hook);
        };
        // Ties the relay's life to the point: unregistering the point removes the relay from the
        // bar.
        RelayWhileRegistered(point, bar, &RectTransformProgress::OnChangeProgress, {this, relay});
    }

    ControlOut _onChange = nullptr;
    Ref<RectTransformProgress> _rectTransformProgress;
};

// Hands the value to the bar unchanged, 0 by default. The bar is read first, then the value, and
// only then is the setter called.
class RectTransformProgressSetProgress final : public Unit {
    void Definition() override {
        auto bar = SelfInput<Ref<RectTransformProgress>>("rectTransformProgress");
        auto value = ValueInput<float>("progressValue", 0);
        GuardedAction("enter", "exit", [=](Flow& flow) {
            const auto progressBar = flow.Get(bar);
            const float given = flow.Get(value);
            progressBar->SetProgress(given);
        });
    }
};

class RectTransformSetFullSize final : public Unit {
    void Definition() override {
        auto target = SelfInput<Ref<RectTransform>>("target");
        Action("enter", "exit", [=](Flow& flow) { RectTransformExtensions::SetFullSize(flow.Get(target)); });
    }
};

// Locks or unlocks the buttons that carry a tag. The state port defaults to false, so a node with
// only its tag filled in locks them.
class SetInteractableButtonByTag final : public Unit {
    void Definition() override {
        auto tag = ValueInput<std::string>("tag");
        auto state = ValueInput<bool>("state", false);
        Action("enter", "exit", [=](Flow& flow) {
            // Read in a statement of its own because C++ does not fix the order in which arguments
            // are evaluated; this way the tag port is read before the state port.
            const std::string name = flow.Get(tag);
            ButtonDisableInteractableByGlobalTagSystem::SetInteractableButtons(name, flow.Get(state));
        });
    }
};

// Being constexpr, both names are ready before the registrations below are initialised at startup.
constexpr std::string_view category = "_Ostwick/UI";
constexpr std::string_view rectCategory = "_Ostwick/UI/RectTransform";

// Defined as a static member because it takes the address of the private `_source`, which code
// outside the class may not name.
const Registration RectTransformMovementTo::registered =
    Node<RectTransformMovementTo>("Ostwick.UI.RectTransformMovementTo")
        .Title("RectTransform.MovementTo")
        .Category(rectCategory)
        .Field("movementType", &RectTransformMovementTo::movementType)
        .Label("MovementType")
        .State("_source", &RectTransformMovementTo::_source);

const Registration RectTransformProgressOnChangeProgress::registered =
    Node<RectTransformProgressOnChangeProgress>("Ostwick.UI.RectTransformProgressOnChangeProgress")
        .Title("RectTransformProgress.OnChangeProgress")
        .Category(rectCategory)
        .State("_rectTransformProgress", &RectTransformProgressOnChangeProgress::_rectTransformProgress);

// A separate object from the static members of the same name above. The nodes listed here expose
// no private member, so they can be registered from outside their classes.
const Registration registered[] = {
    Node<GetActiveCameraForRaycast>("Ostwick.UI.GetActiveCameraForRaycast")
        .Title("_Ostwick.UI.GetActiveCameraForRaycast")
        .Category(category),
    Node<OnPointerDownEventDetectorNode>("Ostwick.UI.OnPointerDownEventDetectorNode")
        .Title("OnPointerDownEventDetector")
        .Category(category),
    Node<RectTransformFullSizeSliderSetProgress>("Ostwick.UI.RectTransformFullSizeSliderSetProgress")
        .Title("Ostwick.UI.RectTransform.FullSizeSlider.SetProgress")
        .Category(category),
    Node<RectTransformProgressSetProgress>("Ostwick.UI.RectTransformProgressSetProgress")
        .Title("RectTransformProgress.SetProgress")
        .Category(rectCategory),
    Node<RectTransformSetFullSize>("Ostwick.UI.RectTransformSetFullSize")
        .Title("Ostwick.UI.RectTransform.SetFullSize")
        .Category(category),
    Node<SetInteractableButtonByTag>("Ostwick.UI.SetInteractableButtonByTag")
        .Title("Ostwick.UI.SetInteractableButtonByTag")
        .Category(category),
};

} // namespace
} // namespace Ostwick::UI
