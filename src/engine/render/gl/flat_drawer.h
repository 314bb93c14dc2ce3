#pragma once

#include "engine/render/draw_list.h"
#include "engine/render/gl/shading.h"

namespace Zendra {
class ParticleSystem;
}

namespace Zendra::Gl {

/// Draws all that is made of quads: pictures, texts and particles. Neighbours with one texture go in one call.
class FlatDrawer {
public:
    FlatDrawer(Shading& shading, AssetCopies& copies);

    void Draw(const View& view, const DrawList& list);
    void Draw(const View& view, const ParticleSystem& system, Look look);

private:
    struct Glyph {
        /// From the pen, in pixels.
        Rect rect;
        Rect atlasPart;
    };

    void AddText(const View& view, const DrawList::Stroke& stroke, bool snapsToPixels);
    void AddClipped(const DrawList::Stroke& stroke, Rect rect, Rect part);
    void AddQuad(const Matrix4& place, Rect rect, Rect part, Color color);
    void UseTexture(const View& view, unsigned texture);
    void Flush(const View& view);
    /// A full atlas is begun afresh, once the waiting quads are drawn.
    Glyph FindGlyph(const View& view, char32_t character, bool bold, int pixelSize);
    void ClearAtlas();

    Shading& _shading;
    AssetCopies& _copies;
    Ref<Texture> _softDot;

    Look _look;
    std::vector<Vertex> _vertices;
    std::vector<int> _triangles;
    Geometry _geometry;

    Handle _atlas{Handle::Kind::Texture};
    std::map<std::tuple<char32_t, bool, int>, Glyph> _glyphs;
    /// Glyphs fill the atlas in shelves.
    int _shelfEnd = 0;
    int _shelfBottom = 0;
    int _shelfTop = 0;
};

} // namespace Zendra::Gl
