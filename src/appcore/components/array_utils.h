#pragma once

#include "foundation/collections/array_utils.h"

namespace Ostwick::ApplicationCore::ArrayUtils {

/// The default value for an empty list.
template <class T>
T RandomItem(const std::vector<T>& list) {
    return Quarnel::ArrayUtils::RandomItem(list);
}

} // namespace Ostwick::ApplicationCore::ArrayUtils
