/*
 * Sets a body's centre of mass from a marker transform, turning the marker's world position into
 * the local space of this object. Awake does it once; after the marker moves or is replaced,
 * UpdateCenterOfMass has to be called again.
 */
#include "vehicle/rig/center_of_mass.h"

namespace Karvo::Vehicle {
namespace {

const auto marker = Class<VehicleCenterOfMass>("Karvo.Vehicle.VehicleCenterOfMass");

} // namespace

const Registration CenterOfMass::registered = Class<CenterOfMass>("Karvo.Vehicle.CenterOfMass")
                                                  .Field("_center", &CenterOfMass::_center)
                                                  .State("_rigidbody", &CenterOfMass::_rigidbody)
                                                  .Property("center", &CenterOfMass::Center, &CenterOfMass::SetCenter)
                                                  .Method("UpdateCenterOfMass", &CenterOfMass::UpdateCenterOfMass);

void CenterOfMass::UpdateCenterOfMass() {
    // Without a body or a marker nothing is changed.
    if (_rigidbody && _center)
        _rigidbody->SetCenterOfMass(GetTransform()->InverseTransformPoint(_center->Position()));
}

void CenterOfMass::Awake() {
    _rigidbody = GetComponent<Rigidbody>();
    UpdateCenterOfMass();
}

} // namespace Karvo::Vehicle
