#pragma once

#include "engine/core/quaternion.h"

namespace Zendra {

/// A position and a rotation, without scale.
struct BodyPose {
    Vector3 position;
    Quaternion rotation;

    bool operator==(const BodyPose&) const = default;

    constexpr Vector3 operator*(Vector3 local) const { return position + rotation * local; }
    constexpr BodyPose operator*(const BodyPose& local) const {
        return {*this * local.position, rotation * local.rotation};
    }
};

} // namespace Zendra
