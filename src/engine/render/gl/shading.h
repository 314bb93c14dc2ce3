#pragma once

#include "engine/render/gl/objects.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"

#include <map>

namespace Zendra::Gl {

/// What all that one camera draws has in common.
struct View {
    static constexpr size_t MaxPointLights = 4;

    Matrix4 worldToClip;
    Vector3 eye;
    Quaternion facing;
    Vector2 pixelSize;
    RenderSettings settings;

    Vector3 towardSun = Vector3::Up;
    Color sunColor;
    /// Position and range of each, and its colour.
    std::vector<Vector4> pointLights;
    std::vector<Vector4> pointColors;
    /// 0 when nothing casts shadows.
    unsigned shadowMap = 0;
    Matrix4 worldToShadow;
};

/// How the next triangles are drawn. Textures are given by their names on the device, 0 being none.
struct Look {
    Matrix4 localToWorld;
    Color color = Color::White;
    Color emission;
    unsigned texture = 0;
    Vector2 tiling = Vector2::One;
    Vector2 offset;
    unsigned sticker = 0;
    Rect stickerArea;
    Blending blending = Blending::Transparent;
    bool lit = false;
    bool fogged = false;
    bool shadowed = false;
    bool doubleSided = true;
};

/// Compiles a program for each mix of features that is met, so that no pixel pays for what it does not use.
class Shading {
public:
    void Apply(const View& view, const Look& look);

private:
    struct Program {
        explicit Program(unsigned features);
        int Location(const char* uniform);

        Handle name{Handle::Kind::Program};
        std::unordered_map<std::string_view, int> locations;
    };

    std::map<unsigned, Program> _programs;
};

} // namespace Zendra::Gl
