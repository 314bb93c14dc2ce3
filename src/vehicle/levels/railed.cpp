/*
 * Keeps a jointed body on a rail by moving the joint's anchor as the body advances. Start snaps
 * the body to its first rail item, and later physics steps repeat the search for as long as the
 * body is awake. The last item found is kept, so the joint is touched only when the item changes.
 */
#include "race/racer/rigidbody_rail.h"

namespace Karvo::Levels {
namespace {

/// A body that slides along a rail: its joint is anchored anew at each rail item that it reaches.
class Railed final : public Scriptlet {
    static const Registration registered;

    void Awake() override {
        _rigidbody = GetComponent<Rigidbody>();
        _joint = GetComponent<ConfigurableJoint>();
        _joint->SetConnectedBody(_rail->StaticBody());
    }

    void Start() override {
        UpdatePosition();
        StartCoroutine(SleepAfterFirstStep());
    }

    void FixedUpdate() override {
        if (!_rigidbody->IsSleeping())
            UpdatePosition();
    }

    Routine SleepAfterFirstStep() {
        // Lets one physics step run after the snap in Start; once asleep, the body is no longer
        // searched for in FixedUpdate until something wakes it.
        co_await WaitForFixedUpdate();
        if (!_sleepOnStart)
            co_return;
        for (const Ref<Rigidbody>& body : GetComponentsInChildren<Rigidbody>())
            body->Sleep();
        _joint->ConnectedBody()->Sleep();
    }

    void UpdatePosition() {
        const Vector3 position = GetTransform()->Position();
        const auto nearest = _rail->GetNearestPoint(position, _current);
        // The last item starts out null, so the first one found always gets past this test.
        if (std::exchange(_current, nearest) == nearest)
            return;
        // The joint is let go before the body is moved and tied again afterwards, so the jump does
        // not strain it. Only the offset along the tangent survives: with the item at (0, 0, 0),
        // tangent (0, 0, 1) and the body at (0.3, 0.1, 2), the body lands on (0, 0, 2).
        _joint->SetConnectedBody(nullptr);
        GetTransform()->SetPositionAndRotation(nearest->position +
                                                   Vector3::Project(position - nearest->position, nearest->tangent),
                                               Quaternion::LookRotation(nearest->tangent));
        _joint->SetConnectedBody(_rail->StaticBody());
    }

    Ref<RigidbodyRail> _rail;
    bool _sleepOnStart = false;
    Ref<Rigidbody> _rigidbody;
    Ref<RigidbodyRail::RailItem> _current;
    Ref<ConfigurableJoint> _joint;
};

const Registration Railed::registered = Class<Railed>("Karvo.Levels.Railed")
                                            .Field("rail", &Railed::_rail)
                                            .Field("sleepOnStart", &Railed::_sleepOnStart)
                                            .State("_rigidbody", &Railed::_rigidbody)
                                            .State("_current", &Railed::_current)
                                            .State("_joint", &Railed::_joint);

} // namespace
} // namespace Karvo::Levels
