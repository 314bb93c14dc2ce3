/*
 * Wraps OpenGL objects and keeps graphics copies of assets. A Handle owns one name, and
 * AssetCopies makes a Geometry, Target or texture when an asset is first asked for, keyed by its
 * InstanceId, and holds it until Sweep finds the asset gone. Textures are set up through
 * BindForSetup, which leaves them bound: SetSampling and the uploads act on that binding, so the
 * order of calls matters. A current OpenGL context is needed throughout, destructors included.
 */
#include "engine/render/gl/objects.h"

#include <bit>
#include <epoxy/gl.h>

namespace Zendra::Gl {
namespace {

// Kept apart for setup, so that filling a texture does not replace one bound on another unit for
// drawing.
constexpr GLenum setupUnit = GL_TEXTURE7;

// OpenGL takes offsets into a bound buffer through a pointer parameter.
const void* ByteOffset(size_t bytes) {
    return std::bit_cast<const void*>(bytes);
}

void SetSampling(GLint shrinking, GLint growing, GLint wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, shrinking);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, growing);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

} // namespace

Handle::Handle(Kind kind) : _kind(kind) {
    switch (kind) {
    case Kind::Buffer: glGenBuffers(1, &_name); break;
    case Kind::VertexArray: glGenVertexArrays(1, &_name); break;
    case Kind::Texture: glGenTextures(1, &_name); break;
    case Kind::Framebuffer: glGenFramebuffers(1, &_name); break;
    case Kind::Program: _name = glCreateProgram(); break;
    }
}

Handle::~Handle() {
    switch (_kind) {
    case Kind::Buffer: glDeleteBuffers(1, &_name); break;
    case Kind::VertexArray: glDeleteVertexArrays(1, &_name); break;
    case Kind::Texture: glDeleteTextures(1, &_name); break;
    case Kind::Framebuffer: glDeleteFramebuffers(1, &_name); break;
    case Kind::Program: glDeleteProgram(_name); break;
    }
}

// Normals are required, one for each vertex. Empty uv and colors fall back to zero and white; when
// present they must match the vertices in number.
std::vector<Vertex> VerticesOf(const MeshData& mesh) {
    std::vector<Vertex> vertices(mesh.vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i] = {mesh.vertices[i], mesh.normals[i], mesh.uv.empty() ? Vector2::Zero : mesh.uv[i],
                       Color32(mesh.colors.empty() ? Color::White : mesh.colors[i])};
    }
    return vertices;
}

// The vertex array remembers the attribute layout and the index buffer, but not the
// GL_ARRAY_BUFFER binding. So Upload binds the vertex buffer again, while Draw needs only the
// vertex array.
Geometry::Geometry() {
    glBindVertexArray(_layout);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _triangles);
    const auto attribute = [](GLuint location, GLint size, GLenum type, size_t offset) {
        glEnableVertexAttribArray(location);
        // Types other than float are normalised, so a colour byte of 255 arrives as 1.0.
        glVertexAttribPointer(location, size, type, type != GL_FLOAT, sizeof(Vertex), ByteOffset(offset));
    };
    attribute(0, 3, GL_FLOAT, offsetof(Vertex, position));
    attribute(1, 3, GL_FLOAT, offsetof(Vertex, normal));
    attribute(2, 2, GL_FLOAT, offsetof(Vertex, uv));
    attribute(3, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
}

void Geometry::Upload(std::span<const Vertex> vertices, std::span<const int> triangles) {
    // Comes first: the index upload goes to the buffer of whichever vertex array is bound, and
    // could otherwise overwrite another Geometry's.
    glBindVertexArray(_layout);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size_bytes()), triangles.data(),
                 GL_STATIC_DRAW);
}

void Geometry::Draw(size_t first, size_t count) const {
    glBindVertexArray(_layout);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, ByteOffset(first * sizeof(int)));
}

Target::Target(int width, int height, Planes planes) : _width(width), _height(height) {
    // A render texture may first be met in the middle of drawing something else.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    Allocate(depth, GL_DEPTH_COMPONENT32F, width, height);
    // Sampling this depth texture yields the result of a comparison, not the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    if (planes == Planes::ColorAndDepth) {
        Allocate(color, GL_RGBA8, width, height);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        // New storage has undefined contents; this leaves the texture transparent until a camera
        // draws to it.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
}

std::vector<Color32> Target::ReadPixels() const {
    std::vector<Color32> pixels(static_cast<size_t>(_width) * _height);
    // Bound for reading only, so a Read inside a camera's callback leaves the draw target alone.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

const Geometry& AssetCopies::GeometryOf(const Ref<Mesh>& mesh) {
    // A known entry is left untouched, so the mesh's data is uploaded only at the first ask.
    const auto [entry, isNew] = _meshes.try_emplace(mesh->InstanceId(), mesh);
    if (isNew)
        entry->second.object.Upload(VerticesOf(mesh->Data()), mesh->Triangles());
    return entry->second.object;
}

const Target& AssetCopies::TargetOf(const Ref<RenderTexture>& texture) {
    return _targets.try_emplace(texture->InstanceId(), texture, texture->Width(), texture->Height())
        .first->second.object;
}

unsigned AssetCopies::NameOf(const Ref<Texture>& texture, bool mayRepeat) {
    unsigned name = 0;
    if (const auto drawn = texture.As<RenderTexture>()) {
        name = TargetOf(drawn).color;
    } else {
        const auto [entry, isNew] = _textures.try_emplace(texture->InstanceId(), texture, Handle::Kind::Texture);
        name = entry->second.object;
        if (isNew) {
            const int width = texture->Width();
            const int height = texture->Height();
            // Enough levels to halve the longer side down to 1: a side of 300 gives 9, for 300,
            // 150, 75, 37, 18, 9, 4, 2 and 1.
            Allocate(name, GL_RGBA8, width, height, std::bit_width(static_cast<unsigned>(std::max(width, height))));
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texture->Pixels().data());
            glGenerateMipmap(GL_TEXTURE_2D);
        }
    }
    // Sampling is set at each ask, since the asset's settings may change and callers differ in
    // mayRepeat. It belongs to the texture itself, so the latest ask holds.
    BindForSetup(name);
    const bool smooth = texture->filterMode == FilterMode::Bilinear;
    SetSampling(smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST, smooth ? GL_LINEAR : GL_NEAREST,
                mayRepeat && texture->wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    return name;
}

void AssetCopies::Sweep() {
    const auto isOrphan = [](const auto& entry) { return !entry.second.asset; };
    std::erase_if(_meshes, isOrphan);
    std::erase_if(_textures, isOrphan);
    std::erase_if(_targets, isOrphan);
}

void Allocate(unsigned texture, unsigned format, int width, int height, int levels) {
    BindForSetup(texture);
    // This storage is fixed in size and format, so a texture can be allocated only once.
    glTexStorage2D(GL_TEXTURE_2D, levels, format, width, height);
    SetSampling(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
}

void BindForSetup(unsigned texture) {
    glActiveTexture(setupUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

} // namespace Zendra::Gl
