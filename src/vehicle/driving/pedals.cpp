/*
 * Sets a body's spin from that of a wheel through a gear ratio, or damps it when there is no
 * throttle or no ground contact. It acts only when an input record arrives.
 */
#include "vehicle/driving/wheel.h"

namespace Karvo::Vehicle {
namespace {

// Applied as an acceleration, so the body's mass does not matter: a spin of 2 is slowed by 6
// radians per second squared.
constexpr float coastingDamping = 3;

/// Turn with the driven wheel under throttle, and coast to a stop otherwise.
class Pedals final : public Scriptlet, public IVehicleInputListener {
    static const Registration registered;

    void Awake() override { _body = GetComponent<Rigidbody>(); }

    void ApplyVehicleInput(const Ref<VehicleInputData>& inputData) override {
        if (!_body || !_wheel)
            return;
        // With a ratio of 5, a wheel turning at 50 radians per second gives 10 here.
        if (inputData->forwardThrottle > 0 && _wheel->HasContact())
            _body->SetAngularVelocity(_wheel->GetRigidbody()->AngularVelocity() / _gearRatio);
        else
            _body->AddTorque(_body->AngularVelocity() * -coastingDamping, ForceMode::Acceleration);
    }

    Ref<Wheel> _wheel;
    float _gearRatio = 5;
    Ref<Rigidbody> _body;
};

const Registration Pedals::registered = Class<Pedals>("Karvo.Vehicle.Pedals")
                                            .Field("_wheel", &Pedals::_wheel)
                                            .Field("_gearRatio", &Pedals::_gearRatio)
                                            .State("_body", &Pedals::_body)
                                            .Method("ApplyVehicleInput", &Pedals::ApplyVehicleInput);

} // namespace
} // namespace Karvo::Vehicle
