/*
 * Collects callbacks and runs them as one batch on the next Update of a single persistent object,
 * which is created when it is first asked for.
 */
#include "vehicle/assembly/vehicle_waiter.h"

namespace Karvo::Vehicle {
namespace {

const StartupHook startup(StartupPhase::BeforeSplashScreen, &VehicleWaiter::StaticInitialization);

} // namespace

PerBoot<Ref<VehicleWaiter>> VehicleWaiter::_instance;

const Registration VehicleWaiter::registered =
    Class<VehicleWaiter>("Karvo.Vehicle.VehicleWaiter")
        .State("_onUpdate", &VehicleWaiter::_onUpdate)
        .Property("instance", &VehicleWaiter::Instance)
        .Method("AddUpdateAction", &VehicleWaiter::AddUpdateAction)
        .Method("StaticInitialization", &VehicleWaiter::StaticInitialization);

Ref<VehicleWaiter> VehicleWaiter::Instance() {
    if (!*_instance)
        *_instance = CreatePersistent<VehicleWaiter>("VehicleWaiter");
    return *_instance;
}

void VehicleWaiter::StaticInitialization() {
    *_instance = nullptr;
}

// The queue is swapped for an empty one before the first action runs, so the loop walks a detached
// batch and actions added meanwhile land in the new one.
void VehicleWaiter::Update() {
    // One by one: a bike that fails must not leave the others half built.
    for (const Callback<>& action : std::exchange(_onUpdate, nullptr).Subscribers())
        Log::Guard(this, action);
}

} // namespace Karvo::Vehicle
