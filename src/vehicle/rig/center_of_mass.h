#pragma once

#include "engine/physics/rigidbody.h"
#include "foundation/prelude.h"

namespace Karvo::Vehicle {

/// Puts the centre of mass of the body on its object at a marker, when it wakes.
class CenterOfMass final : public Scriptlet {
public:
    const Ref<Transform>& Center() const { return _center; }
    /// Does not apply it.
    void SetCenter(const Ref<Transform>& center) { _center = center; }
    void UpdateCenterOfMass();

private:
    static const Registration registered;

    void Awake() override;

    Ref<Transform> _center;
    Ref<Rigidbody> _rigidbody;
};

/// Marks the centre of mass of an assembled bike.
class VehicleCenterOfMass final : public Scriptlet {};

} // namespace Karvo::Vehicle
