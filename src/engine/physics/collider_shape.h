#pragma once

#include "engine/core/geometry.h"
#include "engine/physics/body_pose.h"

#include <vector>

namespace Zendra {

/// A collider's geometry in metres, centred on its own origin. A capsule lies along Y.
struct ColliderShape {
    enum class Kind { Empty, Box, Sphere, Capsule, Triangles, Hull };

    Kind kind = Kind::Empty;
    /// On the collider's object.
    BodyPose offset;
    /// Half the size of the box around it; X is the radius of a round shape.
    Vector3 extents;
    std::vector<Vector3> vertices;
    /// Three for each triangle.
    std::vector<int> indices;
};

/// Where a shape meets another; `point` and `normal` are of the other's surface. An overlap has a negative distance.
struct SurfacePoint {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

} // namespace Zendra
