#pragma once

#include "engine/ui/visual.h"

namespace Zendra {

/// A rectangle of its colour.
class Image : public Visual {
public:
    void Paint(Painter& painter, Rect rect, Color shade) const override;
};

} // namespace Zendra
