/*
 * Readies the device for the next draw, from what a camera's draws share and how one thing looks.
 * Apply turns both into feature bits, takes the program for that mix or builds it on first use,
 * then sends uniforms, binds textures and sets culling, blending and depth writing. The bits
 * become constants at the head of both shader stages, so a compiler can drop the branches that are
 * off. All the state stays in force after Apply returns.
 */
#include "engine/render/gl/shading.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

namespace Zendra::Gl {
namespace {

// The position of a bit is the index of its name in featureNames: Lit is 4, which is bit 2, and so
// "lit". Change both together.
enum Feature : unsigned { Textured = 1, Stickered = 2, Lit = 4, PointLit = 8, Shadowed = 16, Fogged = 32 };
constexpr const char* featureNames[] = {"textured", "stickered", "lit", "pointLit", "shadowed", "fogged"};

// Sun and ambient light are worked out for each vertex, point lights and fog for each pixel. The
// shadow position is not divided by w, so worldToShadow has to be an orthographic projection.
constexpr std::string_view vertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 vertexColor;
uniform mat4 localToWorld, normalToWorld, worldToClip, worldToShadow;
uniform vec4 color, sunColor, ambientSky, ambientGround;
uniform vec3 eye, towardSun;
out vec4 tint;
out vec2 surface;
out vec3 fromEye, facing, ambient, sun, inShadowMap;

void main() {
    vec4 world = localToWorld * vec4(position, 1);
    gl_Position = worldToClip * world;
    tint = color * vertexColor;
    surface = uv;
    fromEye = world.xyz - eye;
    facing = normalize(mat3(normalToWorld) * normal);
    ambient = mix(ambientGround.rgb, ambientSky.rgb, facing.y * 0.5 + 0.5);
    sun = sunColor.rgb * max(dot(facing, towardSun), 0.0);
    // Lifted off the surface, which would otherwise shadow itself in stripes.
    inShadowMap = (worldToShadow * vec4(world.xyz + facing * 0.06, 1)).xyz * 0.5 + 0.5;
})";

// Since fromEye is the surface minus the eye, toLight runs from the surface to the light. At
// distance 5 a light of range 10 has a reach of 0.5, squared to 0.25. What lies outside the shadow
// map gets full sun. With a fog density of 0.1, a surface 10 away keeps exp(-1), about 0.37, of
// its colour.
constexpr std::string_view fragmentShader = R"(
uniform sampler2D mainTexture, sticker;
uniform highp sampler2DShadow shadowMap;
uniform vec4 tiling, stickerArea, emission, fogColor, pointLights[4], pointColors[4];
uniform vec3 eye;
uniform float fogDensity;
uniform int pointLightCount;
in vec4 tint;
in vec2 surface;
in vec3 fromEye, facing, ambient, sun, inShadowMap;
out vec4 result;

bool inUnitSquare(vec2 point) {
    return point == clamp(point, 0.0, 1.0);
}

void main() {
    result = tint;
    if (textured)
        result *= texture(mainTexture, surface * tiling.xy + tiling.zw);
    if (stickered) {
        vec2 point = (surface - stickerArea.xy) / stickerArea.zw;
        vec4 print = texture(sticker, point);
        result.rgb = mix(result.rgb, print.rgb, inUnitSquare(point) ? print.a : 0.0);
    }
    if (lit) {
        bool mapped = shadowed && inUnitSquare(inShadowMap.xy) && inShadowMap.z < 1.0;
        vec3 light = ambient + sun * (mapped ? texture(shadowMap, inShadowMap) : 1.0);
        for (int i = 0; pointLit && i < pointLightCount; ++i) {
            vec3 toLight = pointLights[i].xyz - eye - fromEye;
            float reach = max(1.0 - length(toLight) / pointLights[i].w, 0.0);
            light += pointColors[i].rgb * reach * reach * max(dot(normalize(facing), normalize(toLight)), 0.0);
        }
        result.rgb *= light;
    }
    result.rgb += emission.rgb;
    if (fogged)
        result.rgb = mix(fogColor.rgb, result.rgb, exp(-dot(fromEye, fromEye) * fogDensity * fogDensity));
})";

void Attach(GLuint program, GLenum stage, unsigned features, std::string_view body) {
    // The version must be the very first line, and the constants must precede the body that reads
    // them. Features of 5 make textured and lit true and the others false.
    std::string source = "#version 300 es\nprecision highp float;\n";
    for (size_t bit = 0; bit < std::size(featureNames); ++bit)
        source += fmt::format("const bool {} = {};\n", featureNames[bit], (features >> bit & 1) != 0);
    source += body;

    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    // A stage that fails to compile shows up as a failed link, which the constructor of Program
    // checks.
    glCompileShader(shader);
    glAttachShader(program, shader);
    // While attached, the shader is just marked for deletion; it goes with the program.
    glDeleteShader(shader);
}

// PointLit and Shadowed need Lit, because the fragment shader reads them inside its lit branch.
// Without that condition, unlit looks would get several programs that draw alike.
unsigned FeaturesOf(const View& view, const Look& look) {
    const auto when = [](bool used, Feature feature) { return used ? unsigned{feature} : 0; };
    return when(look.texture, Textured) | when(look.sticker, Stickered) | when(look.lit, Lit) |
           when(look.lit && !view.pointLights.empty(), PointLit) |
           when(look.lit && look.shadowed && view.shadowMap, Shadowed) | when(look.fogged && view.settings.fog, Fogged);
}

void Switch(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

} // namespace

Shading::Program::Program(unsigned features) {
    Attach(name, GL_VERTEX_SHADER, features, vertexShader);
    Attach(name, GL_FRAGMENT_SHADER, features, fragmentShader);
    glLinkProgram(name);
    GLint linked = GL_FALSE;
    glGetProgramiv(name, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::array<char, 1024> problem{};
        glGetProgramInfoLog(name, problem.size(), nullptr, problem.data());
        // The throw destroys the program's handle and leaves no entry in _programs, so the next
        // Apply with these features tries again.
        throw InvalidOperationError(fmt::format("The graphics driver refuses a shader: {}", problem.data()));
    }
}

// Asks the driver once for each name. An unused uniform gives -1, which glUniform calls ignore, so
// Apply can send values that this mix of features does not read. The keys are views: pass text
// that outlives the program, such as a literal.
int Shading::Program::Location(const char* uniform) {
    const auto [entry, isNew] = locations.try_emplace(uniform);
    if (isNew)
        entry->second = glGetUniformLocation(name, uniform);
    return entry->second;
}

void Shading::Apply(const View& view, const Look& look) {
    const unsigned features = FeaturesOf(view, look);
    Program& program = _programs.try_emplace(features, features).first->second;
    // Uniforms go to the program in use, so this has to come before any of the setters.
    glUseProgram(program.name);

    const auto setMatrix = [&](const char* uniform, const Matrix4& matrix) {
        glUniformMatrix4fv(program.Location(uniform), 1, GL_FALSE, matrix.Data());
    };
    const auto setColor = [&](const char* uniform, Color c) {
        glUniform4f(program.Location(uniform), c.r, c.g, c.b, c.a);
    };
    const auto setVector = [&](const char* uniform, Vector3 v) {
        glUniform3f(program.Location(uniform), v.x, v.y, v.z);
    };
    // Each sampler has its own unit, since GL refuses to draw when samplers of different types
    // share one.
    const auto setTexture = [&](const char* uniform, int unit, unsigned texture) {
        glUniform1i(program.Location(uniform), unit);
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, texture);
    };

    setMatrix("localToWorld", look.localToWorld);
    setMatrix("worldToClip", view.worldToClip);
    setVector("eye", view.eye);
    setColor("color", look.blending == Blending::Opaque ? look.color.WithAlpha(1) : look.color);
    setColor("emission", look.emission);
    setTexture("mainTexture", 0, look.texture);
    setTexture("sticker", 1, look.sticker);
    setTexture("shadowMap", 2, view.shadowMap);
    glUniform4f(program.Location("tiling"), look.tiling.x, look.tiling.y, look.offset.x, look.offset.y);
    const Rect area = look.stickerArea;
    glUniform4f(program.Location("stickerArea"), area.x, area.y, area.width, area.height);
    if (features & Lit) {
        // The inverse transpose keeps normals upright on their surface under uneven scale:
        // stretching x by 2 halves a normal's x.
        setMatrix("normalToWorld", look.localToWorld.Inverse().Transposed());
        setMatrix("worldToShadow", view.worldToShadow);
        setVector("towardSun", view.towardSun);
        setColor("sunColor", view.sunColor);
        setColor("ambientSky", view.settings.ambientSky);
        setColor("ambientGround", view.settings.ambientGround);
    }
    if (features & PointLit) {
        const auto count = static_cast<GLsizei>(view.pointLights.size());
        glUniform1i(program.Location("pointLightCount"), count);
        // PointLit guarantees a first element. The shader's arrays hold four, and pointColors
        // needs an entry for each light.
        glUniform4fv(program.Location("pointLights"), count, &view.pointLights.front().x);
        glUniform4fv(program.Location("pointColors"), count, &view.pointColors.front().x);
    }
    if (features & Fogged) {
        // An additive look fades to black, which adds nothing; the fog's own colour would be added
        // on top of what is behind.
        setColor("fogColor", look.blending == Blending::Additive ? Color::Black : view.settings.fogColor);
        glUniform1f(program.Location("fogDensity"), view.settings.fogDensity);
    }

    Switch(GL_CULL_FACE, !look.doubleSided);
    // Front faces are clockwise. A negative determinant means a mirrored object, whose triangles
    // appear wound the other way.
    glFrontFace(look.localToWorld.Determinant() < 0 ? GL_CCW : GL_CW);
    Switch(GL_BLEND, look.blending != Blending::Opaque);
    // Alpha has its own factors so that coverage builds up in the target: 0.5 drawn over 0.5 gives
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, look.blending == Blending::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                        GL_ONE_MINUS_SRC_ALPHA);
    // Surfaces that blend are still tested against depth but do not hide what is drawn after them.
    // The mask also holds for clearing depth.
    glDepthMask(look.blending == Blending::Opaque);
}

} // namespace Zendra::Gl
