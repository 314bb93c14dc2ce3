/*
 * Turns strokes, text and particles into quads that wait in one batch, _vertices and _triangles,
 * until Flush uploads and draws them with the single _look they share. Both Draw methods set _look
 * first and flush last, so the batch is empty whenever _look is replaced. In between, UseTexture
 * flushes on a change of texture, and FindGlyph does so before it wipes a full atlas that waiting
 * quads still point into. Strokes are drawn in list order.
 */
#include "engine/render/gl/flat_drawer.h"

#include "engine/render/particle_system.h"
#include "engine/render/shown_pose.h"

#include <epoxy/gl.h>

namespace Zendra::Gl {
namespace {

constexpr int atlasSize = 2048;
// Blank pixels after a glyph, so that linear filtering at its edge does not pick up a neighbour.
constexpr int glyphGap = 2;
/// Smaller and larger text is scaled from these sizes, in pixels.
constexpr int smallestGlyph = 4;
constexpr int largestGlyph = 160;
constexpr Rect wholeTexture = {0, 0, 1, 1};

// White all over, with only alpha falling from the middle to the rim. Dividing by size - 1 puts
// the outer pixels on the edge: x = 0 gives -1 and x = 31 gives 1.
Ref<Texture> MakeSoftDot() {
    constexpr int size = 32;
    std::vector<Color32> pixels;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vector2 point = Vector2(static_cast<float>(x), static_cast<float>(y)) / (size - 1) * 2 - Vector2::One;
            pixels.emplace_back(Color::White.WithAlpha(Math::SmoothStep(1, 0, point.Magnitude())));
        }
    }
    return New<Texture>(size, size, std::move(pixels));
}

} // namespace

FlatDrawer::FlatDrawer(Shading& shading, AssetCopies& copies)
    : _shading(shading), _copies(copies), _softDot(MakeSoftDot()) {
    Allocate(_atlas, GL_R8, atlasSize, atlasSize);
    // The one-channel atlas is read as white with the coverage as alpha, so glyphs share the
    // shading of pictures. These calls reach the atlas because Allocate leaves it bound.
    for (const GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B})
        glTexParameteri(GL_TEXTURE_2D, channel, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    // Glyph rows are packed bytes; the default alignment of 4 would skew images whose width is not
    // a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ClearAtlas();
}

void FlatDrawer::Draw(const View& view, const DrawList& list) {
    _look = {};
    if (!list.onScreen && list.anchor)
        _look.localToWorld = ShownShift(*list.anchor);
    for (const DrawList::Stroke& stroke : list.strokes) {
        if (stroke.color.a <= 0)
            continue;
        if (stroke.text) {
            AddText(view, stroke, list.onScreen || list.camera);
        } else {
            UseTexture(view, stroke.texture ? _copies.NameOf(stroke.texture, false) : 0);
            AddClipped(stroke, stroke.rect, stroke.texturePart);
        }
    }
    Flush(view);
}

void FlatDrawer::Draw(const View& view, const ParticleSystem& system, Look look) {
    // The quads have one fixed normal, which does not suit lighting, and the dot's soft rim needs
    // blending.
    look.lit = false;
    look.doubleSided = true;
    if (look.blending == Blending::Opaque)
        look.blending = Blending::Transparent;
    if (!look.texture)
        look.texture = _copies.NameOf(_softDot);
    _look = look;
    for (const ParticleSystem::Particle& particle : system.Particles()) {
        const float spent = Math::InverseLerp(0, particle.lifetime, particle.age);
        // With growth 3, a particle of age 1 and lifetime 2 is half spent and drawn at twice its
        // size.
        const float size = particle.size * Math::Lerp(1, system.growth, spent);
        AddQuad(Matrix4::TRS(particle.position, view.facing, Vector3::One * size), {-0.5f, -0.5f, 1, 1}, wholeTexture,
                Color::Lerp(system.startColor, system.endColor, spent));
    }
    Flush(view);
}

void FlatDrawer::AddText(const View& view, const DrawList::Stroke& stroke, bool snapsToPixels) {
    const Matrix4 toClip = view.worldToClip * _look.localToWorld * stroke.transform;
    const auto toPixels = [&](Vector2 point) {
        return Vector2::Scale(Vector2(toClip.ProjectPoint(Vector3(point))) + Vector2::One, view.pixelSize) / 2;
    };
    const float fontSize = stroke.style.fontSize;
    const Vector2 center = stroke.rect.Center();
    const float shownSize = Vector2::Distance(toPixels(center), toPixels(center + Vector2::Up * fontSize));
    // Written as a negation so that NaN is dropped too.
    if (!(shownSize >= 1))
        return;
    const int pixelSize = Math::Clamp(Math::RoundToInt(shownSize), smallestGlyph, largestGlyph);
    // Glyphs are sharp only when their pixels fall on the screen's.
    const bool snaps = snapsToPixels && pixelSize == Math::RoundToInt(shownSize);
    // A font size of 14 that shows as 28.3 pixels uses glyphs of 28. When snapping, 14 / 28.3 puts
    // one glyph pixel on one screen pixel; otherwise 14 / 28 stretches the glyphs to the exact
    // size.
    const float unitsPerPixel = fontSize / (snaps ? shownSize : static_cast<float>(pixelSize));

    UseTexture(view, _atlas);
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): only a stroke with a text is written
    for (auto [character, pen] : Font::Arrange(*stroke.text, stroke.style, stroke.rect)) {
        if (snaps) {
            const Vector2 pixel = toPixels(pen);
            pen += (Vector2(std::round(pixel.x), std::round(pixel.y)) - pixel) * unitsPerPixel;
        }
        const Glyph glyph = FindGlyph(view, character, stroke.style.bold, pixelSize);
        AddClipped(stroke, {pen + glyph.rect.Min() * unitsPerPixel, glyph.rect.Size() * unitsPerPixel},
                   glyph.atlasPart);
    }
}

void FlatDrawer::AddClipped(const DrawList::Stroke& stroke, Rect rect, Rect part) {
    const Rect shown = stroke.clip ? rect.Intersection(*stroke.clip) : rect;
    // An empty rectangle ends here, before its width or height would divide below.
    if (!(shown.width > 0 && shown.height > 0))
        return;
    // The texture part is cut in proportion: a clip that leaves 25 to 75 of a picture 100 wide
    // takes 0.25 to 0.75 of its texture.
    const Vector2 scale(part.width / rect.width, part.height / rect.height);
    AddQuad(stroke.transform, shown,
            {part.Min() + Vector2::Scale(shown.Min() - rect.Min(), scale), Vector2::Scale(shown.Size(), scale)},
            stroke.color);
}

void FlatDrawer::AddQuad(const Matrix4& place, Rect rect, Rect part, Color color) {
    const auto first = static_cast<int>(_vertices.size());
    // Bottom left, top left, top right, bottom right: both triangles share the rising diagonal and
    // wind the same way.
    for (const Vector2 corner : {Vector2::Zero, Vector2::Up, Vector2::One, Vector2::Right}) {
        _vertices.push_back({place.MultiplyPoint(Vector3(rect.Min() + Vector2::Scale(corner, rect.Size()))),
                             Vector3::Back, part.Min() + Vector2::Scale(corner, part.Size()), Color32(color)});
    }
    _triangles.insert(_triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void FlatDrawer::UseTexture(const View& view, unsigned texture) {
    if (texture != _look.texture)
        Flush(view);
    _look.texture = texture;
}

void FlatDrawer::Flush(const View& view) {
    const size_t count = _triangles.size();
    if (count == 0)
        return;
    _geometry.Upload(_vertices, _triangles);
    _vertices.clear();
    _triangles.clear();
    _shading.Apply(view, _look);
    _geometry.Draw(0, count);
}

FlatDrawer::Glyph FlatDrawer::FindGlyph(const View& view, char32_t character, bool bold, int pixelSize) {
    const std::tuple key(character, bold, pixelSize);
    if (const auto found = _glyphs.find(key); found != _glyphs.end())
        return found->second;

    const Font::GlyphImage image = Font::Rasterize(character, bold, pixelSize);
    // A glyph 20 wide at _shelfEnd 2040 would pass 2048, so a new shelf starts above the tallest
    // glyph so far.
    if (_shelfEnd + image.width > atlasSize) {
        _shelfEnd = 0;
        _shelfBottom = _shelfTop;
    }
    if (_shelfBottom + image.height > atlasSize) {
        Flush(view);
        ClearAtlas();
    }
    BindForSetup(_atlas);
    glTexSubImage2D(GL_TEXTURE_2D, 0, _shelfEnd, _shelfBottom, image.width, image.height, GL_RED, GL_UNSIGNED_BYTE,
                    image.coverage.data());
    const Vector2 place(static_cast<float>(_shelfEnd), static_cast<float>(_shelfBottom));
    const Vector2 size(static_cast<float>(image.width), static_cast<float>(image.height));
    _shelfEnd += image.width + glyphGap;
    _shelfTop = std::max(_shelfTop, _shelfBottom + image.height + glyphGap);
    return _glyphs[key] = {{image.corner, size}, {place / atlasSize, size / atlasSize}};
}

// Wipes the pixels as well as the index, since new storage is undefined and old glyphs would show
// in the gaps between new ones. It does not flush, so the caller must do that first if quads are
// waiting.
void FlatDrawer::ClearAtlas() {
    const std::vector<uint8_t> blank(size_t{atlasSize} * atlasSize);
    BindForSetup(_atlas);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlasSize, atlasSize, GL_RED, GL_UNSIGNED_BYTE, blank.data());
    _glyphs.clear();
    _shelfEnd = _shelfBottom = _shelfTop = 0;
}

} // namespace Zendra::Gl
