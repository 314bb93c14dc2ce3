/*
 * Holds a rider to a vehicle by writing targets into the animator's IK state. Init takes the
 * animator and the points below this object and binds the points by name; from then on the
 * animator's IK callback lets each point with a target write its own part. Clear lets go of the
 * animator and of the targets found by name, so another Init can bind the rig again.
 */
#include "vehicle/rider/rider_ik.h"

namespace Karvo::Character {
namespace {

// Sets the body pose outright; the weight of the base class has no part in it.
class RiderIKPointAvatarBody final : public RiderIKPoint {
    void UpdateIK(const Ref<Animator>& animator) const override {
        animator->Ik().bodyPosition = point->Position();
        animator->Ik().bodyRotation = point->Rotation();
    }
};

class RiderIKPointAvatarGoal final : public RiderIKPoint {
public:
    IkGoal goal = IkGoal::LeftFoot;

    // The one weight serves position and rotation alike, so a goal cannot follow one more than the
    // other.
    void UpdateIK(const Ref<Animator>& animator) const override {
        animator->Ik()[goal] = {point->Position(), point->Rotation(), weight, weight};
    }
};

class RiderIKPointAvatarHead final : public RiderIKPoint {
public:
    float bodyWeight = 0.3f;
    float headWeight = 0.6f;
    float eyesWeight = 1;
    float clampWeight = 0.5f;

    void UpdateIK(const Ref<Animator>& animator) const override {
        animator->Ik().lookAt = {point->Position(), weight, bodyWeight, headWeight, eyesWeight, clampWeight};
    }
};

class RiderIKPointAvatarHint final : public RiderIKPoint {
public:
    IkHint hint = IkHint::LeftKnee;

    void UpdateIK(const Ref<Animator>& animator) const override { animator->Ik()[hint] = {point->Position(), weight}; }
};

const Registration registeredPoints[] = {
    Class<RiderIKPoint>("Karvo.Character.RiderIKPoint")
        .Field("pointName", &RiderIKPoint::pointName)
        .Field("weight", &RiderIKPoint::weight)
        .Field("point", &RiderIKPoint::point)
        .Field("runtimePoint", &RiderIKPoint::runtimePoint)
        .Method("UpdateIK", &RiderIKPoint::UpdateIK),
    Class<RiderIKPointAvatarBody>("Karvo.Character.RiderIKPointAvatarBody"),
    Class<RiderIKPointAvatarGoal>("Karvo.Character.RiderIKPointAvatarGoal")
        .Field("goal", &RiderIKPointAvatarGoal::goal),
    Class<RiderIKPointAvatarHead>("Karvo.Character.RiderIKPointAvatarHead")
        .Field("bodyWeight", &RiderIKPointAvatarHead::bodyWeight)
        .Field("headWeight", &RiderIKPointAvatarHead::headWeight)
        .Field("eyesWeight", &RiderIKPointAvatarHead::eyesWeight)
        .Field("clampWeight", &RiderIKPointAvatarHead::clampWeight),
    Class<RiderIKPointAvatarHint>("Karvo.Character.RiderIKPointAvatarHint")
        .Field("hint", &RiderIKPointAvatarHint::hint),
};

} // namespace

const Registration RiderIK::registered = Class<RiderIK>("Karvo.Character.RiderIK")
                                             .State("_animator", &RiderIK::_animator)
                                             .State("_points", &RiderIK::_points)
                                             .Method("Init", &RiderIK::Init)
                                             .Method("UpdateIK", &RiderIK::UpdateIK)
                                             .Method("Clear", &RiderIK::Clear);

void RiderIK::Init(const Ref<Transform>& root) {
    _animator = GetComponent<Animator>();
    _points = GetComponentsInChildren<RiderIKPoint>(true);
    const auto candidates = root->GetComponentsInChildren<Transform>(true);
    // Walks a copy, so that a change to _points during the loop cannot upset it. A missing name
    // ends the loop: points already bound keep their new targets, and later ones are not looked
    // up.
    for (const Ref<RiderIKPoint>& ikPoint : std::vector(_points)) {
        if (!ikPoint->runtimePoint)
            continue;
        // Among transforms of the same name, the first in the order of the candidates wins.
        const auto found = std::ranges::find(candidates, ikPoint->pointName, &Transform::Name);
        if (found == candidates.end()) {
            SetEnabled(false);
            return Log::Info(Format("No IK point with name \"{0}\"", ikPoint->pointName), GetGameObject());
        }
        ikPoint->point = *found;
    }
}

// Needs the animator that Init takes, so a direct call belongs between Init and Clear.
void RiderIK::UpdateIK() const {
    for (const Ref<RiderIKPoint>& ikPoint : _points) {
        if (ikPoint->point)
            ikPoint->UpdateIK(_animator);
    }
}

// Points with runtimePoint off keep their targets, but the callback writes nothing more, as it
// checks the animator first.
void RiderIK::Clear() {
    _animator = nullptr;
    for (const Ref<RiderIKPoint>& ikPoint : _points) {
        if (ikPoint->runtimePoint)
            ikPoint->point = nullptr;
    }
}

// Other layers are passed over, so the points are not written again for each of them.
void RiderIK::OnAnimatorIK(int layer) {
    if (layer == 0 && _animator)
        UpdateIK();
}

} // namespace Karvo::Character
