#include "engine/animation/humanoid.h"

#include <algorithm>

namespace Zendra {
namespace {

constexpr size_t bonesPerLimb = 3;
constexpr size_t legCount = 2;

const Registration registered[] = {
    Enum<HumanBone>("Zendra.HumanBone", {{"LeftUpperLeg", HumanBone::LeftUpperLeg},
                                         {"LeftLowerLeg", HumanBone::LeftLowerLeg},
                                         {"LeftFoot", HumanBone::LeftFoot},
                                         {"RightUpperLeg", HumanBone::RightUpperLeg},
                                         {"RightLowerLeg", HumanBone::RightLowerLeg},
                                         {"RightFoot", HumanBone::RightFoot},
                                         {"LeftUpperArm", HumanBone::LeftUpperArm},
                                         {"LeftLowerArm", HumanBone::LeftLowerArm},
                                         {"LeftHand", HumanBone::LeftHand},
                                         {"RightUpperArm", HumanBone::RightUpperArm},
                                         {"RightLowerArm", HumanBone::RightLowerArm},
                                         {"RightHand", HumanBone::RightHand},
                                         {"Hips", HumanBone::Hips},
                                         {"Spine", HumanBone::Spine},
                                         {"Head", HumanBone::Head},
                                         {"LeftEye", HumanBone::LeftEye},
                                         {"RightEye", HumanBone::RightEye}}),
    Enum<IkGoal>("Zendra.IkGoal", {{"LeftFoot", IkGoal::LeftFoot},
                                   {"RightFoot", IkGoal::RightFoot},
                                   {"LeftHand", IkGoal::LeftHand},
                                   {"RightHand", IkGoal::RightHand}}),
    Enum<IkHint>("Zendra.IkHint", {{"LeftKnee", IkHint::LeftKnee},
                                   {"RightKnee", IkHint::RightKnee},
                                   {"LeftElbow", IkHint::LeftElbow},
                                   {"RightElbow", IkHint::RightElbow}}),
    Class<BoneName>("Zendra.BoneName").Field("bone", &BoneName::bone).Field("name", &BoneName::name),
};

/// Of several with that name, the one with most below it: a marker may be named after the bone that it guides.
Ref<Transform> FindBone(const Transform& top, HumanBone bone, std::span<const BoneName> names) {
    const auto renamed = std::ranges::find(names, bone, &BoneName::bone);
    const std::string name = renamed == names.end() ? Value(bone).ToString() : renamed->name;
    Ref<GameObject> best;
    for (const Ref<GameObject>& object : top.GetGameObject()->Hierarchy()) {
        if (object->Name() == name && (!best || object->Hierarchy().size() > best->Hierarchy().size()))
            best = object;
    }
    return best ? best->GetTransform() : nullptr;
}

void Turn(Transform& bone, Quaternion turn) {
    bone.SetRotation(turn * bone.Rotation());
}

/// Turns `bone` so that `tip`, which hangs from it, lies towards `point`.
void Aim(Transform& bone, const Transform& tip, Vector3 point) {
    Turn(bone, Quaternion::FromToRotation(tip.Position() - bone.Position(), point - bone.Position()));
}

/// The direction of `offset` square to `axis`; zero when it lies too nearly along the axis to tell.
Vector3 Across(Vector3 offset, Vector3 axis) {
    constexpr float minSine = 0.01f;
    const Vector3 across = Vector3::ProjectOnPlane(offset.Normalized(), axis);
    return across.Magnitude() > minSine ? across.Normalized() : Vector3::Zero;
}

/// Bends a limb to put its end on `target`, or as near as it reaches. The joint keeps to the side that it was bent to,
/// or to `naturalBend` if the limb was straight, and the hint swings it from there.
void BendLimb(Transform& upper, Transform& lower, const Transform& end, Vector3 target, const IkTargets::Hint& hint,
              Vector3 naturalBend) {
    const Vector3 base = upper.Position();
    const float upperLength = Vector3::Distance(base, lower.Position());
    const float lowerLength = Vector3::Distance(lower.Position(), end.Position());
    const Vector3 axis = (target - base).Normalized();
    if (axis == Vector3::Zero || std::min(upperLength, lowerLength) < VectorTolerance)
        return;

    const Vector3 oldAxis = end.Position() - base;
    Vector3 oldBend = Across(lower.Position() - base, oldAxis);
    for (const Vector3 fallback : {naturalBend, Vector3::Up, Vector3::Right}) {
        if (oldBend == Vector3::Zero)
            oldBend = Across(fallback, oldAxis);
    }
    // The limb swings and twists as a whole first, so that the joint then bends only about its own hinge.
    Quaternion swing = Quaternion::FromToRotation(oldAxis, axis);
    const float twist = Vector3::SignedAngle(swing * oldBend, Across(hint.position - base, axis), axis);
    swing = Quaternion::AngleAxis(twist * Math::Clamp01(hint.weight), axis) * swing;
    Turn(upper, swing);

    const float reach =
        Math::Clamp(Vector3::Distance(base, target), std::abs(upperLength - lowerLength), upperLength + lowerLength);
    const float along = (upperLength * upperLength - lowerLength * lowerLength + reach * reach) / (2 * reach);
    const float aside = std::sqrt(std::max(upperLength * upperLength - along * along, 0.0f));
    Aim(upper, lower, base + axis * along + swing * oldBend * aside);
    Aim(lower, end, base + axis * reach);
}

} // namespace

void Humanoid::Bind(const Transform& root, std::span<const BoneName> names) {
    Relax();
    _bones = {};
    const Ref<Transform> hips = FindBone(root, HumanBone::Hips, names);
    for (size_t index = 0; hips && index < _bones.size(); ++index) {
        if (const Ref<Transform> bone = FindBone(*hips, static_cast<HumanBone>(index), names))
            _bones[index] = {bone, root.Rotation().Inverse() * bone->Rotation()};
    }
}

void Humanoid::Solve(const IkTargets& targets) {
    const Bone& hips = (*this)[HumanBone::Hips];
    if (!hips.transform)
        return;
    if (!std::exchange(_isSolved, true))
        RememberPose();
    if (targets.bodyPosition)
        hips.transform->SetPosition(*targets.bodyPosition);
    if (targets.bodyRotation)
        hips.transform->SetRotation(*targets.bodyRotation * hips.rest);
    // Before the limbs, since the spine carries the arms.
    if (targets.lookAt.weight > 0)
        Look(targets.lookAt);
    for (size_t limb = 0; limb < targets.goals.size(); ++limb)
        Reach(limb, targets.goals[limb], targets.hints[limb]);
}

void Humanoid::RememberPose() {
    _unsolvedHipsPosition = GetBone(HumanBone::Hips)->LocalPosition();
    for (Bone& bone : _bones) {
        if (bone.transform)
            bone.unsolvedRotation = bone.transform->LocalRotation();
    }
}

void Humanoid::Relax() {
    if (!std::exchange(_isSolved, false))
        return;
    if (const Ref<Transform> hips = GetBone(HumanBone::Hips))
        hips->SetLocalPosition(_unsolvedHipsPosition);
    for (const Bone& bone : _bones) {
        if (bone.transform)
            bone.transform->SetLocalRotation(bone.unsolvedRotation);
    }
}

void Humanoid::Look(const IkTargets::LookAt& lookAt) {
    const Bone& head = (*this)[HumanBone::Head];
    if (!head.transform)
        return;
    const auto gaze = [&head] { return head.transform->Rotation() * head.rest.Inverse() * Vector3::Forward; };
    const Quaternion whole = Quaternion::FromToRotation(gaze(), lookAt.position - head.transform->Position());
    const float maxAngle = 180 * (1 - Math::Clamp01(lookAt.clampWeight));
    const Vector3 wanted = Quaternion::RotateTowards(Quaternion::Identity, whole, maxAngle) * gaze();

    const std::pair<HumanBone, float> shares[] = {{HumanBone::Spine, lookAt.bodyWeight},
                                                  {HumanBone::Head, lookAt.headWeight},
                                                  {HumanBone::LeftEye, lookAt.eyesWeight},
                                                  {HumanBone::RightEye, lookAt.eyesWeight}};
    for (const auto& [bone, share] : shares) {
        if (const Ref<Transform> transform = GetBone(bone)) {
            const Quaternion remaining = Quaternion::FromToRotation(gaze(), wanted);
            Turn(*transform, Quaternion::Slerp(Quaternion::Identity, remaining, share * lookAt.weight));
        }
    }
}

void Humanoid::Reach(size_t limb, const IkTargets::Goal& goal, const IkTargets::Hint& hint) {
    const Bone& upper = _bones[limb * bonesPerLimb];
    const Bone& lower = _bones[limb * bonesPerLimb + 1];
    const Bone& end = _bones[limb * bonesPerLimb + 2];
    if (!upper.transform || !lower.transform || !end.transform)
        return;
    if (goal.positionWeight > 0) {
        const Vector3 target = Vector3::Lerp(end.transform->Position(), goal.position, goal.positionWeight);
        const Quaternion frame = upper.transform->Rotation() * upper.rest.Inverse();
        BendLimb(*upper.transform, *lower.transform, *end.transform, target, hint,
                 frame * (limb < legCount ? Vector3::Forward : Vector3::Back));
    }
    if (goal.rotationWeight > 0) {
        end.transform->SetRotation(
            Quaternion::Slerp(end.transform->Rotation(), goal.rotation * end.rest, goal.rotationWeight));
    }
}

} // namespace Zendra
