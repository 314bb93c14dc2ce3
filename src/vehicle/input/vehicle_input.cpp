/*
 * Keeps the list of input sources and gathers their input by tag. Sources are added and removed
 * one by one, and UpdateInput passes one record to those whose tag matches, each adding to it in
 * turn. The list is shared by all tags. The record is neither cleared nor clamped on the way, so
 * the caller clears it first, and Normalize is a separate step.
 */
#include "vehicle/input/vehicle_input.h"

namespace Karvo::Vehicle {
namespace {

struct InputSourceData {
    Ref<IVehicleInputSource> source;

    // Asks the source each time instead of storing the tag, so a changed tag counts from the next
    // UpdateInput on.
    const std::string& Tag() const { return source->SourceTag(); }
};

PerBoot<std::vector<InputSourceData>> _sources;

const StartupHook startup(StartupPhase::BeforeSplashScreen, &VehicleInput::Initialize);

const Registration registrations[] = {
    Class<VehicleInputData>("Karvo.Vehicle.VehicleInputData")
        .Field("backwardThrotlle", &VehicleInputData::backwardThrotlle)
        .Field("brake", &VehicleInputData::brake)
        .Field("forwardThrottle", &VehicleInputData::forwardThrottle)
        .Field("jump", &VehicleInputData::jump)
        .Field("tilt", &VehicleInputData::tilt)
        .Method("Clear", &VehicleInputData::Clear)
        .Method("Normalize", &VehicleInputData::Normalize),
    Class<IVehicleInputSource>("Karvo.Vehicle.IVehicleInputSource")
        .Property("sourceTag", &IVehicleInputSource::SourceTag)
        .Method("UpdateInput", &IVehicleInputSource::UpdateInput),
    Class<IVehicleInputListener>("Karvo.Vehicle.IVehicleInputListener")
        .Method("ApplyVehicleInput", &IVehicleInputListener::ApplyVehicleInput),
    Class<InputSourceData>("Karvo.Vehicle.VehicleInput.InputSourceData")
        .State("source", &InputSourceData::source)
        .Property("tag", &InputSourceData::Tag),
    StaticClass("Karvo.Vehicle.VehicleInput")
        .Method("Initialize", &VehicleInput::Initialize)
        .Method("AddInputSource", &VehicleInput::AddInputSource)
        .Method("RemoveInputSource", &VehicleInput::RemoveInputSource)
        .Method("UpdateInput", &VehicleInput::UpdateInput),
};

} // namespace

void VehicleInputData::Normalize() {
    // Sums can leave the range: two sources that both hold left give a tilt of -2, which becomes
    // -1. `jump` is a flag and needs no clamp.
    tilt = Math::Clamp(tilt, -1, 1);
    backwardThrotlle = Math::Clamp01(backwardThrotlle);
    brake = Math::Clamp01(brake);
    forwardThrottle = Math::Clamp01(forwardThrottle);
}

void VehicleInput::Initialize() {
    _sources->clear();
}

void VehicleInput::AddInputSource(const Ref<IVehicleInputSource>& source) {
    _sources->push_back({source});
}

void VehicleInput::RemoveInputSource(const Ref<IVehicleInputSource>& source) {
    // A source that was never added matches no entry, and the list stays as it is.
    std::erase_if(*_sources, [&](const InputSourceData& entry) { return entry.source == source; });
}

void VehicleInput::UpdateInput(const Ref<VehicleInputData>& inputData, std::string_view tag) {
    // By index and by copy, so that a source that changes the registry does no harm.
    for (size_t index = 0; index < _sources->size(); ++index) {
        if (const InputSourceData entry = (*_sources)[index]; entry.Tag() == tag)
            entry.source->UpdateInput(inputData);
    }
}

} // namespace Karvo::Vehicle
