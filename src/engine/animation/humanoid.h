#pragma once

#include "engine/scene/transform.h"

#include <array>

namespace Zendra {

/// Each limb is three bones in a row, and the limbs are in the order of `IkGoal`.
enum class HumanBone {
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    Hips,
    Spine,
    Head,
    LeftEye,
    RightEye,
};
enum class IkGoal { LeftFoot, RightFoot, LeftHand, RightHand };
enum class IkHint { LeftKnee, RightKnee, LeftElbow, RightElbow };

/// For a bone whose object is not named as its `HumanBone` is.
struct BoneName {
    HumanBone bone = HumanBone::Hips;
    std::string name;
};

/// Where one pass of inverse kinematics pulls a body, in world space. Weights run from 0, no effect, to 1.
/// A rotation equal to the animator's own leaves a bone turned as it was when the skeleton was bound.
struct IkTargets {
    struct Goal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0;
        float rotationWeight = 0;
    };
    /// What a knee or an elbow points at.
    struct Hint {
        Vector3 position;
        float weight = 0;
    };
    struct LookAt {
        Vector3 position;
        float weight = 0;
        /// The shares of the remaining turn that the spine, then the head, then the eyes make.
        float bodyWeight = 0;
        float headWeight = 1;
        float eyesWeight = 0;
        /// 0 lets the gaze turn right round, 0.5 a quarter turn, 1 not at all.
        float clampWeight = 0.5f;
    };

    /// Of the hips.
    std::optional<Vector3> bodyPosition;
    std::optional<Quaternion> bodyRotation;
    std::array<Goal, 4> goals;
    std::array<Hint, 4> hints;
    LookAt lookAt;

    Goal& operator[](IkGoal goal) { return At(goals, static_cast<int>(goal)); }
    Hint& operator[](IkHint hint) { return At(hints, static_cast<int>(hint)); }
};

/// The bones of a human figure, and the solver that bends them. Whatever lacks its bones is left out, and so is the
/// bending of a limb whose bones do not hang each below the one before.
class Humanoid {
public:
    /// Finds the hips below `root` and the other bones below them. The figure must face along the root's Z.
    void Bind(const Transform& root, std::span<const BoneName> names);
    /// Absent when the figure has none.
    Ref<Transform> GetBone(HumanBone bone) const { return At(_bones, static_cast<int>(bone)).transform; }

    void Solve(const IkTargets& targets);
    /// Takes back all solving since the last call, so that weights below 1 do not add up over the frames.
    void Relax();

private:
    struct Bone {
        Ref<Transform> transform;
        /// Its rotation within the root's frame at binding.
        Quaternion rest;
        Quaternion unsolvedRotation;
    };
    using Bones = std::array<Bone, static_cast<size_t>(HumanBone::RightEye) + 1>;

    Bone& operator[](HumanBone bone) { return _bones[static_cast<size_t>(bone)]; }
    void RememberPose();
    void Look(const IkTargets::LookAt& lookAt);
    void Reach(size_t limb, const IkTargets::Goal& goal, const IkTargets::Hint& hint);

    Bones _bones;
    Vector3 _unsolvedHipsPosition;
    bool _isSolved = false;
};

} // namespace Zendra
