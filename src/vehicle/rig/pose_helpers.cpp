#include "vehicle/assembly/new_vehicle.h"

// Small components that keep the pieces of a bike's rig pointing the right way.
namespace Karvo::Vehicle {
namespace {

/// Keeps a pedal level while its crank turns.
class Treadle final : public Scriptlet {
    static const Registration registered;

    void FixedUpdate() override {
        if (_targetRotation)
            GetTransform()->SetRotation(_targetRotation->Rotation());
    }

    Ref<Transform> _targetRotation;
};

const Registration Treadle::registered =
    Class<Treadle>("Karvo.Vehicle.Treadle").Field("_targetRotation", &Treadle::_targetRotation);

/// Rolls `arm` about this object's forward axis until its up axis faces the target.
class Arm final : public Scriptlet {
public:
    const Ref<Transform>& Target() const { return target; }
    void SetTarget(const Ref<Transform>& value) { target = value; }

    Ref<Transform> target;
    Ref<Transform> arm;

private:
    void Update() override {
        if (target && arm) {
            const Transform& own = *GetTransform();
            arm->SetRotation(Quaternion::LookRotation(own.Forward(), target->Position() - own.Position()));
        }
    }
};

/// Becomes the target of all arms of its assembled bike.
class SetTargetToArms final : public Scriptlet {
    void Start() override {
        if (const auto vehicle = GetComponentInParent<NewVehicle>()) {
            for (const Ref<Arm>& arm : vehicle->GetComponentsInChildren<Arm>())
                arm->SetTarget(GetTransform());
        }
    }
};

/// Faces a target, with its up axis along the axle of the body that it is on.
class LookAt final : public Scriptlet {
    static const Registration registered;

    void Update() override {
        try {
            if (_target)
                Face(*GetTransform());
        } catch (...) {
            Log::Error(ErrorMessage(), this);
        }
    }

    void Face(Transform& own) {
        if (!_up && own.Parent()) {
            if (const auto body = own.Parent()->GetComponentInParent<Rigidbody>())
                _up = body->GetTransform();
        }
        if (const Vector3 direction = _target->Position() - own.Position(); direction != Vector3::Zero)
            own.SetRotation(Quaternion::LookRotation(direction, _up ? _up->Right() : Vector3::Right));
    }

    Ref<Transform> _target;
    Ref<Transform> _up;
};

const Registration LookAt::registered =
    Class<LookAt>("Karvo.Vehicle.LookAt").Field("_target", &LookAt::_target).Field("_up", &LookAt::_up);

/// Faces as `forward` does, with its up axis toward the target.
class RotationY final : public Scriptlet {
public:
    Ref<Transform> forward;
    Ref<Transform> target;

private:
    void Update() override {
        if (forward && target) {
            Transform& own = *GetTransform();
            own.SetRotation(Quaternion::LookRotation(forward->Forward(), target->Position() - own.Position()));
        }
    }
};

/// Marks an aid for authors, which the running game removes.
class DesignOnly final : public Scriptlet {
    void Start() override { Destroy(GetGameObject()); }
};

const Registration registrations[] = {
    Class<Arm>("Karvo.Vehicle.Arm")
        .Field("target", &Arm::target)
        .Field("arm", &Arm::arm)
        .Property("Target", &Arm::Target, &Arm::SetTarget),
    Class<SetTargetToArms>("Karvo.Vehicle.SetTargetToArms"),
    Class<RotationY>("Karvo.Vehicle.RotationY")
        .Field("forward", &RotationY::forward)
        .Field("target", &RotationY::target),
    Class<DesignOnly>("Karvo.Vehicle.DesignOnly"),
};

} // namespace
} // namespace Karvo::Vehicle
