#pragma once

#include "foundation/prelude.h"

namespace Quarnel::Utils {

/// A list of templates under one content key.
struct ListGameObjects final : Asset {
    std::vector<Ref<GameObject>> items;
};

} // namespace Quarnel::Utils
