/*
 * Feeds vehicle input from components that register themselves while enabled. Each source is
 * passed a shared data object and adds its part to it: one reads on-screen buttons, and the other
 * passes the object on to a callback so that the totals so far can be seen.
 */
#include "ui/widgets/ui_hold_button.h"
#include "vehicle/input/vehicle_input.h"

namespace Karvo::Track {

using Quarnel::Utils::UIHoldButton;
using Vehicle::VehicleInputData;

/// A component that is a source of vehicle input while it is enabled.
class TaggedInputSource : public Scriptlet, public Vehicle::IVehicleInputSource {
public:
    const std::string& SourceTag() const final { return sourceTag; }

    std::string sourceTag;

private:
    // Registration follows the enabled state, and both hooks are final so that a derived source
    // cannot break the pairing of add and remove.
    void OnEnable() final { Vehicle::VehicleInput::AddInputSource(this); }
    void OnDisable() final { Vehicle::VehicleInput::RemoveInputSource(this); }
};

/// The on-screen buttons.
class GUIVehicleInput final : public TaggedInputSource {
public:
    void UpdateInput(const Ref<VehicleInputData>& inputData) override {
        // Values are added rather than assigned, so that the contributions of other sources
        // survive. Left and right held together cancel out: -1 + 1 = 0.
        if (leftButton->Pressed())
            inputData->tilt -= 1;
        if (rightButton->Pressed())
            inputData->tilt += 1;
        if (throttleButton->Pressed())
            inputData->forwardThrottle += 1;
        if (brakeButton->Pressed())
            inputData->backwardThrotlle += 1;
        // Jump is only ever set, since writing false would erase a jump that another source has
        // asked for.
        if (jumpButton->Pressed())
            inputData->jump = true;
    }

    Ref<UIHoldButton> leftButton;
    Ref<UIHoldButton> rightButton;
    Ref<UIHoldButton> throttleButton;
    Ref<UIHoldButton> brakeButton;
    Ref<UIHoldButton> jumpButton;
};

/// Reports what the sources of its tag that were registered before it have given.
class DetectVehicleInput final : public TaggedInputSource {
public:
    // Adds nothing of its own. The callback gets the same object rather than a copy, so whatever
    // it changes there stays in the input.
    void UpdateInput(const Ref<VehicleInputData>& inputData) override { onUpdateInput(inputData); }

    Callback<Ref<VehicleInputData>> onUpdateInput;
};

namespace {

const Registration registered[] = {
    Class<GUIVehicleInput>("Karvo.Track.GUIVehicleInput")
        .Field("sourceTag", &GUIVehicleInput::sourceTag)
        .Field("leftButton", &GUIVehicleInput::leftButton)
        .Field("rightButton", &GUIVehicleInput::rightButton)
        .Field("throttleButton", &GUIVehicleInput::throttleButton)
        .Field("brakeButton", &GUIVehicleInput::brakeButton)
        .Field("jumpButton", &GUIVehicleInput::jumpButton)
        .Method("UpdateInput", &GUIVehicleInput::UpdateInput),
    Class<DetectVehicleInput>("Karvo.Track.DetectVehicleInput")
        .Field("sourceTag", &DetectVehicleInput::sourceTag)
        .State("onUpdateInput", &DetectVehicleInput::onUpdateInput)
        .Method("UpdateInput", &DetectVehicleInput::UpdateInput),
};

} // namespace
} // namespace Karvo::Track
