#pragma once

#include "engine/json/json.h"

namespace Karvo::Player {

/// Every registered type with its base, the fields that content can set and, for a node, its ports at the default
/// settings. Needs a running engine.
Zendra::JsonNode ListTypes();

} // namespace Karvo::Player
