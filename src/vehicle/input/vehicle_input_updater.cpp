/*
 * Runs one input tick: clears its record, has the registry fill it and hands it to the listener.
 * The job loop drives this from OnEnable until OnDisable.
 */
#include "vehicle/input/vehicle_input_updater.h"

namespace Karvo::Vehicle {

using Quarnel::Utils::AsyncAppLoop;

const Registration VehicleInputUpdater::registered = Class<VehicleInputUpdater>("Karvo.Vehicle.VehicleInputUpdater")
                                                         .Field("sourceTag", &VehicleInputUpdater::sourceTag)
                                                         .Field("listenerGO", &VehicleInputUpdater::listenerGO)
                                                         .Field("updateMode", &VehicleInputUpdater::_updateMode)
                                                         .Field("_inputData", &VehicleInputUpdater::_inputData)
                                                         .Field("listener", &VehicleInputUpdater::listener)
                                                         .Method("InvokeUpdate", &VehicleInputUpdater::InvokeUpdate);

void VehicleInputUpdater::InvokeUpdate() {
    // The local reference keeps one listener for the whole tick, even if a source reassigns the
    // field meanwhile.
    const Ref<IVehicleInputListener> receiver = listener;
    if (!receiver)
        return;
    // Sources add to the record, so without this a held throttle would grow from tick to tick: 1,
    // 2, 3.
    _inputData->Clear();
    VehicleInput::UpdateInput(_inputData, sourceTag);
    receiver->ApplyVehicleInput(_inputData);
}

void VehicleInputUpdater::OnEnable() {
    // A listener that is already set wins over the lookup.
    if (!listener && listenerGO)
        listener = listenerGO->GetComponent<IVehicleInputListener>();
    AsyncAppLoop::AddUpdater(this);
}

void VehicleInputUpdater::OnDisable() {
    AsyncAppLoop::RemoveUpdater(this);
}

} // namespace Karvo::Vehicle
