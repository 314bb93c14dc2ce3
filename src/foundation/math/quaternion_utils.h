#pragma once

#include "foundation/math/math_utils.h"

namespace QuaternionUtils {

/// Points X along `right`, with Y as near to `up` as it can be. A zero `up` means the world's.
Zendra::Quaternion LookRotationX(Zendra::Vector3 right, Zendra::Vector3 up);

} // namespace QuaternionUtils
