#pragma once

#include "shell/jobs/async_app_loop.h"
#include "vehicle/input/vehicle_input.h"

namespace Karvo::Vehicle {

/// While it is enabled, hands the input of one tag to one listener on every tick of the job loop.
class VehicleInputUpdater final : public Scriptlet, public Quarnel::Utils::IUpdater {
public:
    Quarnel::Utils::UpdateMode updateMode() const override { return _updateMode; }
    void InvokeUpdate() override;

    std::string sourceTag;
    /// Where a listener is looked for when it is enabled without one.
    Ref<GameObject> listenerGO;
    Ref<IVehicleInputListener> listener;

private:
    static const Registration registered;

    void OnEnable() override;
    void OnDisable() override;

    Quarnel::Utils::UpdateMode _updateMode = Quarnel::Utils::UpdateMode::FixedUpdate;
    Ref<VehicleInputData> _inputData = New<VehicleInputData>();
};

} // namespace Karvo::Vehicle
