#pragma once

#include "engine/scene/engine_object.h"

namespace Zendra {

/// One of the faces of the engine's typeface, as content.
class FontAsset final : public Asset {
public:
    bool bold = false;
};

} // namespace Zendra
