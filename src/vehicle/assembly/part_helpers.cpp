#include "vehicle/assembly/vehicle_part.h"

namespace Karvo::Vehicle {
namespace {

/// A point that no joint holds: it follows its slot in each step.
class VehicleConnectionPointWithoutRigidbody final : public VehicleConnectionPoint {
    void FixedUpdate() override {
        if (!slot || !target)
            return;
        if (!ignoreResetPointPositionToSlotPosition)
            GetTransform()->SetPosition(target->Position() + target->Rotation() * ConnectedAnchor());
        if (!ignoreResetPointRotationToSlotRotation)
            GetTransform()->SetRotation(slot->GetTransform()->Rotation());
    }
};

const auto pointWithoutBody =
    Class<VehicleConnectionPointWithoutRigidbody>("Karvo.Vehicle.VehicleConnectionPointWithoutRigidbody");

/// Makes a visual follow the body that its point is joined to, and not the part's own.
class VehiclePartVisualSeparately final : public Scriptlet {
    static const Registration registered;

    void Awake() override { _vehicleConnectionPoint = GetComponent<VehicleConnectionPoint>(); }
    void Start() override { _vehicleConnectionPoint->SetVisualChild(_target); }

    Ref<GameObject> _target;
    Ref<VehicleConnectionPoint> _vehicleConnectionPoint;
};

const Registration VehiclePartVisualSeparately::registered =
    Class<VehiclePartVisualSeparately>("Karvo.Vehicle.VehiclePartVisualSeparately")
        .Field("_target", &VehiclePartVisualSeparately::_target)
        .State("_vehicleConnectionPoint", &VehiclePartVisualSeparately::_vehicleConnectionPoint);

/// Stretches a spring of unit length between the ends of a damper.
class NewVehicle_RearDamper_SpringScalerComponent final : public Scriptlet {
    static const Registration registered;

    void Update() override {
        if (!_begin || !_end)
            return;
        Transform& spring = *GetTransform();
        spring.SetPositionAndRotation(_begin->Position(), _begin->Rotation());
        const Vector3 scale = spring.LocalScale();
        spring.SetLocalScale({scale.x, scale.y, Vector3::Distance(_begin->Position(), _end->Position())});
    }

    Ref<Transform> _begin;
    Ref<Transform> _end;
};

const Registration NewVehicle_RearDamper_SpringScalerComponent::registered =
    Class<NewVehicle_RearDamper_SpringScalerComponent>("Karvo.Vehicle.NewVehicle_RearDamper_SpringScalerComponent")
        .Field("_begin", &NewVehicle_RearDamper_SpringScalerComponent::_begin)
        .Field("_end", &NewVehicle_RearDamper_SpringScalerComponent::_end);

} // namespace
} // namespace Karvo::Vehicle
