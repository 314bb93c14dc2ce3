#include "engine/ui/image.h"

namespace Zendra {
namespace {

const auto registered = Class<Image>("Zendra.Image");

} // namespace

void Image::Paint(Painter& painter, Rect rect, Color shade) const {
    painter.Fill(rect, shade);
}

} // namespace Zendra
