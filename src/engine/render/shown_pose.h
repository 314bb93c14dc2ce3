#pragma once

#include "engine/physics/body_pose.h"
#include "engine/scene/transform.h"

// Physics moves bodies in steps. On screen they, and all that they carry, move smoothly between those steps.
namespace Zendra {

/// From where a transform is to where it is shown, in the world.
Matrix4 ShownShift(const Transform& transform);
Matrix4 ShownLocalToWorld(const Transform& transform);
BodyPose ShownPose(const Transform& transform);

} // namespace Zendra
