#include "vehicle/levels/level_object.h"

namespace Karvo::Levels {
namespace {

/// Moves its object by an offset, once or to and fro. It counts physics steps, not seconds.
class MoveObject final : public LevelObject {
public:
    /// The world offset at progress 1.
    Vector3 movePosition;
    float moveSpeed = 0;
    float moveProgress = 0;
    bool isPingPong = false;
    /// It waits for a trigger contact.
    bool isMoveByCollider = true;
    Vector3 startPosition;
    bool isMoving = false;
    /// What each step adds to `movingTime`.
    float delta = 0.02f;
    float movingTime = 0;

    void OnTriggerEnter(const Ref<Collider>& /*other*/) override { isMoving = true; }

private:
    void Start() override {
        startPosition = GetTransform()->Position();
        // The links of a built chain have no box: a moving trigger that touches their mesh starts them.
        MakeTriggerIfPresent<BoxCollider>();
        if (!isMoveByCollider)
            isMoving = true;
    }

    void FixedUpdate() override {
        if (!isMoving)
            return;
        const Vector3 offset = movePosition * moveProgress;
        movingTime += delta;
        if (!isPingPong && HasArrived(offset)) {
            isMoving = false;
            return;
        }
        const float travel = movingTime * moveSpeed;
        moveProgress = isPingPong ? Math::PingPong(travel, 1) : travel;
        GetTransform()->SetPosition(startPosition + offset);
    }

    bool HasArrived(Vector3 offset) const {
        return std::abs(movePosition.x) <= std::abs(offset.x) && std::abs(movePosition.y) <= std::abs(offset.y) &&
               std::abs(movePosition.z) <= std::abs(offset.z);
    }
};

/// Turns something about its own axes, from the start or from the first trigger contact on.
class Rotator : public LevelObject {
public:
    /// In degrees a second.
    Vector3 rotateVector = {0, 45, 0};
    float rotationSpeed = 1;
    bool isMoveByCollider = false;
    bool isRotating = false;

    void OnTriggerEnter(const Ref<Collider>& /*other*/) final { isRotating = true; }

private:
    virtual void Turn(Vector3 angles) const = 0;

    void Start() final {
        MakeTrigger();
        if (!isMoveByCollider)
            isRotating = true;
    }

    void Update() final {
        if (isRotating)
            Turn(rotateVector * Time::DeltaTime() * rotationSpeed);
    }
};

class RotateObject final : public Rotator {
    void Turn(Vector3 angles) const override { GetTransform()->Rotate(angles); }
};

class RotateMultipleObjects final : public Rotator {
public:
    std::vector<Ref<GameObject>> rotatingObjects;

private:
    void Turn(Vector3 angles) const override {
        for (const Ref<GameObject>& object : rotatingObjects) {
            if (object)
                object->GetTransform()->Rotate(angles);
        }
    }
};

/// Drops its children to a fallen pose, from which movers carry them back.
class RumpChainBuildEffect final : public Scriptlet {
public:
    /// A local position; on an axis where it is 0 the children stay.
    Vector3 fallenPosition;
    float moveSpeed = 0;

    void MakingBuild() const {
        for (const Ref<Transform>& child : std::vector(GetTransform()->Children())) {
            child->GetGameObject()->AddComponent<MeshCollider>();
            const Ref<MoveObject> mover = child->GetGameObject()->AddComponent<MoveObject>();
            Vector3 fallen = child->LocalPosition();
            for (int axis = 0; axis < 3; ++axis) {
                if (fallenPosition[axis] != 0)
                    fallen[axis] = fallenPosition[axis];
            }
            mover->movePosition = child->LocalPosition() - fallen;
            mover->moveSpeed = moveSpeed;
            child->SetLocalPosition(fallen);
        }
    }
};

/// Drives the configurable joint on its object to another pose while a body touches it, and a little longer.
class Push final : public LevelObject {
public:
    void OnCollisionEnter(const Collision& collision) override {
        if (!collision.rigidbody)
            return;
        _joint->SetTargetPosition(_touchedPosition);
        _exitTime = static_cast<float>(Time::Now());
    }
    void OnCollisionStay(const Collision& /*collision*/) override { _exitTime = static_cast<float>(Time::Now()); }
    void OnCollisionExit(const Collision& /*collision*/) override { _exitTime = static_cast<float>(Time::Now()); }

private:
    static const Registration registered;

    void Awake() override {
        _joint = GetComponent<ConfigurableJoint>();
        _joint->SetTargetPosition(_defaultPosition);
    }

    void FixedUpdate() override {
        // Every step: the joint wakes its bodies only when the target changes.
        if (static_cast<float>(Time::Now()) > _exitTime + _delay)
            _joint->SetTargetPosition(_defaultPosition);
    }

    Vector3 _defaultPosition;
    Vector3 _touchedPosition;
    /// In seconds.
    float _delay = 0.2f;
    Ref<ConfigurableJoint> _joint;
    /// In game time.
    float _exitTime = 0;
};

const Registration Push::registered = Class<Push>("Karvo.Levels.Push")
                                          .Field("_defaultPosition", &Push::_defaultPosition)
                                          .Field("_touchedPosition", &Push::_touchedPosition)
                                          .Field("_delay", &Push::_delay)
                                          .State("_joint", &Push::_joint)
                                          .State("_exitTime", &Push::_exitTime);

const Registration registeredProps[] = {
    Class<MoveObject>("Karvo.Levels.MoveObject")
        .Field("movePosition", &MoveObject::movePosition)
        .Field("moveSpeed", &MoveObject::moveSpeed)
        .Field("moveProgress", &MoveObject::moveProgress)
        .Field("isPingPong", &MoveObject::isPingPong)
        .Field("isMoveByCollider", &MoveObject::isMoveByCollider)
        .Field("startPosition", &MoveObject::startPosition)
        .Field("isMoving", &MoveObject::isMoving)
        .Field("delta", &MoveObject::delta)
        .Field("movingTime", &MoveObject::movingTime),
    Class<RotateObject>("Karvo.Levels.RotateObject")
        .Field("rotateVector", &RotateObject::rotateVector)
        .Field("rotationSpeed", &RotateObject::rotationSpeed)
        .Field("isMoveByCollider", &RotateObject::isMoveByCollider)
        .Field("isRotating", &RotateObject::isRotating),
    Class<RotateMultipleObjects>("Karvo.Levels.RotateMultipleObjects")
        .Field("rotateVector", &RotateMultipleObjects::rotateVector)
        .Field("rotationSpeed", &RotateMultipleObjects::rotationSpeed)
        .Field("isMoveByCollider", &RotateMultipleObjects::isMoveByCollider)
        .Field("rotatingObjects", &RotateMultipleObjects::rotatingObjects)
        .Field("isRotating", &RotateMultipleObjects::isRotating),
    Class<RumpChainBuildEffect>("Karvo.Levels.RumpChainBuildEffect")
        .Field("fallenPosition", &RumpChainBuildEffect::fallenPosition)
        .Field("moveSpeed", &RumpChainBuildEffect::moveSpeed)
        .Method("MakingBuild", &RumpChainBuildEffect::MakingBuild),
};

} // namespace
} // namespace Karvo::Levels
