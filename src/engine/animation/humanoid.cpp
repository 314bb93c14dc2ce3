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

/// Where `point` goes when what it hangs from turns by `turn` about `pivot`.
Vector3 TurnedAbout(Vector3 point, Vector3 pivot, Quaternion turn) {
    return pivot + turn * (point - pivot);
}

/// The direction of `offset` square to `axis`; zero when it lies too nearly along the axis to tell.
Vector3 Across(Vector3 offset, Vector3 axis) {
    constexpr float minSine = 0.01f;
    const Vector3 across = Vector3::ProjectOnPlane(offset.Normalized(), axis);
    return across.Magnitude() > minSine ? across.Normalized() : Vector3::Zero;
}

/// How a limb bends, as turns in world space: the upper bone's, then the lower bone's after it.
struct Bend {
    Quaternion upper;
    Quaternion lower;
};

/// Bends a limb whose joints stand at `base`, `joint` and `end` to put its end on `target`, or as near as it reaches.
/// The joint keeps to the side that it was bent to, or to `naturalBend` if the limb was straight, and the hint swings
/// it from there. None when the limb or the target leaves no direction to bend in.
std::optional<Bend> BendLimb(Vector3 base, Vector3 joint, Vector3 end, Vector3 target, const IkTargets::Hint& hint,
                             Vector3 naturalBend) {
    const float upperLength = Vector3::Distance(base, joint);
    const float lowerLength = Vector3::Distance(joint, end);
    const Vector3 axis = (target - base).Normalized();
    if (axis == Vector3::Zero || std::min(upperLength, lowerLength) < VectorTolerance)
        return std::nullopt;

    const Vector3 oldAxis = end - base;
    Vector3 oldBend = Across(joint - base, oldAxis);
    for (const Vector3 fallback : {naturalBend, Vector3::Up, Vector3::Right}) {
        if (oldBend == Vector3::Zero)
            oldBend = Across(fallback, oldAxis);
    }
    // The limb swings and twists as a whole first, so that the joint then bends only about its own hinge.
    Quaternion swing = Quaternion::FromToRotation(oldAxis, axis);
    const float twist = Vector3::SignedAngle(swing * oldBend, Across(hint.position - base, axis), axis);
    swing = Quaternion::AngleAxis(twist * Math::Clamp01(hint.weight), axis) * swing;
    joint = TurnedAbout(joint, base, swing);
    end = TurnedAbout(end, base, swing);

    const float reach =
        Math::Clamp(Vector3::Distance(base, target), std::abs(upperLength - lowerLength), upperLength + lowerLength);
    const float along = (upperLength * upperLength - lowerLength * lowerLength + reach * reach) / (2 * reach);
    const float aside = std::sqrt(std::max(upperLength * upperLength - along * along, 0.0f));
    const Quaternion lift = Quaternion::FromToRotation(joint - base, axis * along + swing * oldBend * aside);
    joint = TurnedAbout(joint, base, lift);
    end = TurnedAbout(end, base, lift);
    return Bend{lift * swing, Quaternion::FromToRotation(end - joint, base + axis * reach - joint)};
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
    const Ref<Transform> head = GetBone(HumanBone::Head);
    if (!head)
        return;
    const Quaternion headRest = (*this)[HumanBone::Head].rest;
    struct Turning {
        Transform* bone = nullptr;
        float share = 0;
        Quaternion rotation;
        Quaternion parentRotation;
        Quaternion turn = Quaternion::Identity;
    };
    std::array<Turning, 4> turning;
    size_t count = 0;
    for (const auto& [bone, share] :
         {std::pair{HumanBone::Spine, lookAt.bodyWeight}, std::pair{HumanBone::Head, lookAt.headWeight},
          std::pair{HumanBone::LeftEye, lookAt.eyesWeight}, std::pair{HumanBone::RightEye, lookAt.eyesWeight}}) {
        if (Transform* transform = GetBone(bone).Get()) {
            const Ref<Transform>& parent = transform->Parent();
            turning.at(count++) = {transform, share, transform->Rotation(),
                                   parent ? parent->Rotation() : Quaternion::Identity};
        }
    }

    // The poses are read once. Each bone then turns by its share of what is left, and is written once, from how far the
    // bones before it that it hangs from have turned; the gaze follows the head in the same way.
    Quaternion headRotation = head->Rotation();
    const auto gaze = [&] { return headRotation * headRest.Inverse() * Vector3::Forward; };
    const Quaternion whole = Quaternion::FromToRotation(gaze(), lookAt.position - head->Position());
    const float maxAngle = 180 * (1 - Math::Clamp01(lookAt.clampWeight));
    const Vector3 wanted = Quaternion::RotateTowards(Quaternion::Identity, whole, maxAngle) * gaze();
    for (size_t index = 0; index < count; ++index) {
        Turning& bone = turning[index];
        const Ref<Transform>& parent = bone.bone->Parent();
        Quaternion carried = Quaternion::Identity;
        Quaternion parentCarried = Quaternion::Identity;
        for (size_t before = 0; before < index; ++before) {
            if (bone.bone->IsChildOf(turning[before].bone))
                carried = turning[before].turn * carried;
            if (parent && parent->IsChildOf(turning[before].bone))
                parentCarried = turning[before].turn * parentCarried;
        }
        const Quaternion remaining = Quaternion::FromToRotation(gaze(), wanted);
        bone.turn = Quaternion::Slerp(Quaternion::Identity, remaining, bone.share * lookAt.weight);
        bone.bone->SetLocalRotation((parentCarried * bone.parentRotation).Inverse() * bone.turn * carried *
                                    bone.rotation);
        if (head->IsChildOf(bone.bone))
            headRotation = bone.turn * headRotation;
    }
}

void Humanoid::Reach(size_t limb, const IkTargets::Goal& goal, const IkTargets::Hint& hint) {
    Transform* upper = _bones[limb * bonesPerLimb].transform.Get();
    Transform* lower = _bones[limb * bonesPerLimb + 1].transform.Get();
    Transform* end = _bones[limb * bonesPerLimb + 2].transform.Get();
    const Quaternion endRest = _bones[limb * bonesPerLimb + 2].rest;
    if (!upper || !lower || !end)
        return;
    if (goal.positionWeight <= 0 || !lower->IsChildOf(upper) || !end->IsChildOf(lower)) {
        if (goal.rotationWeight > 0)
            end->SetRotation(Quaternion::Slerp(end->Rotation(), goal.rotation * endRest, goal.rotationWeight));
        return;
    }

    // The world poses are read once and the limb is bent in them. Each bone's own rotation is then written once, from
    // how far what it hangs from has turned: reading poses back after each turn would recompute them bone by bone.
    const Vector3 endPosition = end->Position();
    const Quaternion upperRotation = upper->Rotation();
    const Quaternion lowerRotation = lower->Rotation();
    const Quaternion lowerParentRotation = lower->Parent()->Rotation();
    const Quaternion endRotation = end->Rotation();
    const Quaternion endParentRotation = end->Parent()->Rotation();
    const Vector3 target = Vector3::Lerp(endPosition, goal.position, goal.positionWeight);
    const Quaternion frame = upperRotation * _bones[limb * bonesPerLimb].rest.Inverse();
    const auto bend = BendLimb(upper->Position(), lower->Position(), endPosition, target, hint,
                               frame * (limb < legCount ? Vector3::Forward : Vector3::Back));
    // The lower bone's turn, which all below it make too.
    const Quaternion lowerTurn = bend ? bend->lower * bend->upper : Quaternion::Identity;
    if (bend) {
        upper->SetRotation(bend->upper * upperRotation);
        lower->SetLocalRotation((bend->upper * lowerParentRotation).Inverse() * lowerTurn * lowerRotation);
    }
    if (goal.rotationWeight > 0) {
        const Quaternion turned =
            Quaternion::Slerp(lowerTurn * endRotation, goal.rotation * endRest, goal.rotationWeight);
        end->SetLocalRotation((lowerTurn * endParentRotation).Inverse() * turned);
    }
}

} // namespace Zendra
