#pragma once

#include "engine/core/geometry.h"
#include "engine/scene/engine_object.h"

namespace Zendra {

class Sprite;

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

/// A picture of 8-bit RGBA pixels, counted from the bottom left. A ".png" file loads as one.
class Texture : public Asset {
public:
    static constexpr int MaxSize = 8192;

    /// Sizes outside 1 to `MaxSize`, or a wrong number of pixels, are an ArgumentError.
    Texture(int width, int height, std::vector<Color32> pixels);
    /// From the bytes of a PNG or JPEG file; anything else is a FormatError.
    static Ref<Texture> Decode(std::string_view bytes);
    std::string EncodePng() const;

    int Width() const { return _width; }
    int Height() const { return _height; }
    Vector2 Size() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    /// Row after row, from the bottom. Empty for a render texture.
    const std::vector<Color32>& Pixels() const { return _pixels; }
    Color32 GetPixel(int x, int y) const;

    /// The sprite that content gets when it asks for this picture as one.
    Ref<Sprite> WholeSprite();

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;

protected:
    Texture(int width, int height);
    void Resize(int width, int height);

private:
    int _width = 0;
    int _height = 0;
    std::vector<Color32> _pixels;
    Weak<Sprite> _wholeSprite;
};

/// What a camera draws into in place of the screen. It has a depth buffer and no mip maps.
class RenderTexture final : public Texture {
public:
    explicit RenderTexture(int width = 256, int height = 256) : Texture(width, height) { wrapMode = WrapMode::Clamp; }

    /// A readable copy of what its cameras see now. Without a window they draw off screen for it.
    Ref<Texture> ReadPixels();

private:
    static const Registration registered;

    void SetWidth(int width) { Resize(width, Height()); }
    void SetHeight(int height) { Resize(Width(), height); }
};

/// A rectangle of a texture.
class Sprite final : public Asset {
public:
    static Ref<Sprite> Create(Ref<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);

    /// `rect` in fractions of the texture.
    Rect TexturePart() const;

    Ref<Texture> texture;
    /// In pixels; one without an area stands for the whole texture.
    Rect rect;
    Vector2 pivot = {0.5f, 0.5f};
    float pixelsPerUnit = 100;
};

} // namespace Zendra
