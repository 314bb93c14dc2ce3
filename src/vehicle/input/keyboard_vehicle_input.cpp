/*
 * Feeds held keys into the vehicle input record. While the component is enabled it sits in the
 * VehicleInput registry, and a VehicleInput::UpdateInput call with its tag reaches its own
 * UpdateInput. That adds to the record instead of setting it, so several sources of one tag sum
 * up, and the record has to be cleared between ticks.
 */
#include "engine/input/input.h"
#include "vehicle/input/vehicle_input.h"

namespace Karvo::Vehicle {
namespace {

class KeyboardVehicleInput final : public Scriptlet, public IVehicleInputSource {
public:
    const std::string& SourceTag() const override { return sourceTag; }

    void UpdateInput(const Ref<VehicleInputData>& inputData) override {
        // Each key counts by itself, so left and right held together cancel out: -1 + 1 leaves the
        // tilt as it was.
        if (Input::IsHeld(lefrKeyCode))
            inputData->tilt -= 1;
        if (Input::IsHeld(rightKeyCode))
            inputData->tilt += 1;
        if (Input::IsHeld(throttleKeyCode))
            inputData->forwardThrottle += 1;
        // This key drives `backwardThrotlle`; the record's `brake` is left as it was.
        if (Input::IsHeld(brakeKeyCode))
            inputData->backwardThrotlle += 1;
        if (Input::IsHeld(jumpKeyCode))
            inputData->jump = true;
    }

    std::string sourceTag;
    Key lefrKeyCode = Key::LeftArrow;
    Key rightKeyCode = Key::RightArrow;
    Key throttleKeyCode = Key::UpArrow;
    Key brakeKeyCode = Key::DownArrow;
    Key jumpKeyCode = Key::Space;

private:
    void OnEnable() override { VehicleInput::AddInputSource(this); }
    void OnDisable() override { VehicleInput::RemoveInputSource(this); }
};

const auto registered = Class<KeyboardVehicleInput>("Karvo.Vehicle.KeyboardVehicleInput")
                            .Field("sourceTag", &KeyboardVehicleInput::sourceTag)
                            .Field("lefrKeyCode", &KeyboardVehicleInput::lefrKeyCode)
                            .Field("rightKeyCode", &KeyboardVehicleInput::rightKeyCode)
                            .Field("throttleKeyCode", &KeyboardVehicleInput::throttleKeyCode)
                            .Field("brakeKeyCode", &KeyboardVehicleInput::brakeKeyCode)
                            .Field("jumpKeyCode", &KeyboardVehicleInput::jumpKeyCode)
                            .Method("UpdateInput", &KeyboardVehicleInput::UpdateInput);

} // namespace
} // namespace Karvo::Vehicle
