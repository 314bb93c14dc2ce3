#pragma once

#include "foundation/prelude.h"

namespace Ostwick::ApplicationCore::ArrayUtils {

/// The default value for an empty list.
template <class T>
T RandomItem(const std::vector<T>& list) {
    return list.empty() ? T() : At(list, Random::Range(0, static_cast<int>(list.size())));
}

} // namespace Ostwick::ApplicationCore::ArrayUtils
