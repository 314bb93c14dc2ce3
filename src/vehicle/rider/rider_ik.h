#pragma once

#include "engine/animation/animator.h"
#include "foundation/prelude.h"

namespace Karvo::Character {

/// Pulls one part of the rider to a transform.
class RiderIKPoint : public Scriptlet {
public:
    /// The transform of the vehicle to follow.
    std::string pointName;
    float weight = 1;
    Ref<Transform> point;
    /// `point` is found by name on mounting; otherwise it stays as the template has it.
    bool runtimePoint = true;

    virtual void UpdateIK(const Ref<Animator>& animator) const = 0;
};

/// On the root of the rider's rig, beside its animator: holds the rider to the points of a vehicle.
class RiderIK final : public Scriptlet, public IIkListener {
public:
    /// Binds the points to the transforms of their names under `root`. A missing name disables the rig.
    void Init(const Ref<Transform>& root);
    /// Points whose target is gone are passed over.
    void UpdateIK() const;
    void Clear();

    void OnAnimatorIK(int layer) override;

private:
    static const Registration registered;

    Ref<Animator> _animator;
    std::vector<Ref<RiderIKPoint>> _points;
};

} // namespace Karvo::Character
