#pragma once

#include "foundation/prelude.h"

namespace Ostwick::ApplicationCore {

/// The "key" input of the variable and notification nodes. It is none by default, which names nothing.
using KeyInput = ValueIn<std::optional<std::string>>;

inline std::string RequiredKey(Flow& flow, KeyInput input) {
    std::optional<std::string> key = flow.Get(input);
    if (!key)
        throw ArgumentError("The input \"key\" has no value.");
    return *std::move(key);
}

} // namespace Ostwick::ApplicationCore
