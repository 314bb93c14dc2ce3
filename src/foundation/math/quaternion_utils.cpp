/*
 * Rebuilds the engine's look rotation for the X axis and enters it in the type table.
 */
#include "foundation/math/quaternion_utils.h"

namespace QuaternionUtils {

using namespace Zendra;

namespace {
const auto registered = StaticClass("QuaternionUtils").Method("LookRotationX", &LookRotationX);
}

Quaternion LookRotationX(Vector3 right, Vector3 up) {
    // The right-hand factor acts first: -90 about Y brings X onto Z, which the look rotation then
    // points along `right`.
    return Quaternion::LookRotation(right, Quarnel::MathUtils::IsZero(up) ? Vector3::Up : up) *
           Quaternion::Euler(0, -90, 0);
}

} // namespace QuaternionUtils
