/*
 * Draws a sprite, a plain rectangle or a whole texture by handing one stroke to the painter.
 */
#include "engine/ui/image.h"

namespace Zendra {
namespace {

const Registration registered[] = {
    Class<Image>("Zendra.Image").Field("sprite", &Image::sprite).Field("keepAspect", &Image::keepAspect),
    Class<RawImage>("Zendra.RawImage").Field("texture", &RawImage::texture),
};

} // namespace

void Image::Paint(Painter& painter, Rect rect, Color shade) const {
    if (!sprite || !sprite->texture) {
        painter.Fill(rect, shade);
        return;
    }
    const Rect part = sprite->TexturePart();
    if (keepAspect) {
        const Vector2 pixels = Vector2::Scale(part.Size(), sprite->texture->Size());
        // The smaller ratio lets both sides fit: a part of 200 by 100 pixels in a square of 100
        // gives min(0.5, 1), so 100 by 50, centred by the next line.
        const Vector2 size = pixels * std::min(rect.width / pixels.x, rect.height / pixels.y);
        rect = {rect.Center() - size / 2, size};
    }
    painter.Picture(rect, shade, sprite->texture, part);
}

void RawImage::Paint(Painter& painter, Rect rect, Color shade) const {
    painter.Picture(rect, shade, texture ? texture : nullptr, {0, 0, 1, 1});
}

} // namespace Zendra
