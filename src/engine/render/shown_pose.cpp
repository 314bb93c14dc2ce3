/*
 * Works out how far the interpolated pose of a transform's nearest deciding body lies from its
 * physical pose, and applies that shift to whatever the body carries.
 */
#include "engine/render/shown_pose.h"

#include "engine/physics/rigidbody.h"

namespace Zendra {
namespace {

BodyPose Shift(const Transform& transform) {
    // Starts at the transform itself and goes up through its parents.
    for (const Transform* level = &transform; level; level = level->Parent().Get()) {
        const auto body = level->GetComponent<Rigidbody>();
        if (!body)
            continue;
        const BodyPose shown = body->InterpolatedPose();
        // A kinematic body that rides on another goes wherever that one is shown.
        if (body->IsKinematic() && shown == BodyPose{body->Position(), body->Rotation()})
            continue;
        const Quaternion turn = shown.rotation * body->Rotation().Inverse();
        // The turn is about the body, not the world's origin. Unturned, a body at x = 2 shown at
        // 1.5 gives -0.5.
        return {shown.position - turn * body->Position(), turn};
    }
    return {};
}

} // namespace

Matrix4 ShownShift(const Transform& transform) {
    const BodyPose shift = Shift(transform);
    return Matrix4::TRS(shift.position, shift.rotation, Vector3::One);
}

Matrix4 ShownLocalToWorld(const Transform& transform) {
    return ShownShift(transform) * transform.LocalToWorld();
}

BodyPose ShownPose(const Transform& transform) {
    return Shift(transform) * BodyPose{transform.Position(), transform.Rotation()};
}

} // namespace Zendra
