#pragma once

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

#include <unordered_map>

// What lives on the graphics device. All of it needs the context to be current, also when it is destroyed.
namespace Zendra::Gl {

/// Owns the name of one object of the device.
class Handle {
public:
    enum class Kind { Buffer, VertexArray, Texture, Framebuffer, Program };

    explicit Handle(Kind kind);
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle();

    operator unsigned() const { return _name; }

private:
    Kind _kind;
    unsigned _name = 0;
};

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color32 color;
};

std::vector<Vertex> VerticesOf(const MeshData& mesh);

class Geometry {
public:
    Geometry();

    void Upload(std::span<const Vertex> vertices, std::span<const int> triangles);
    /// Counts in vertex numbers, three for each triangle.
    void Draw(size_t first, size_t count) const;

private:
    Handle _layout{Handle::Kind::VertexArray};
    Handle _vertices{Handle::Kind::Buffer};
    Handle _triangles{Handle::Kind::Buffer};
};

/// Something to draw into.
class Target {
public:
    enum class Planes { ColorAndDepth, DepthOnly };

    Target(int width, int height, Planes planes = Planes::ColorAndDepth);

    std::vector<Color32> ReadPixels() const;

    Handle framebuffer{Handle::Kind::Framebuffer};
    Handle color{Handle::Kind::Texture};
    Handle depth{Handle::Kind::Texture};

private:
    int _width;
    int _height;
};

/// The device's copies of assets, made on first use.
class AssetCopies {
public:
    const Geometry& GeometryOf(const Ref<Mesh>& mesh);
    const Target& TargetOf(const Ref<RenderTexture>& texture);
    /// The texture's name, with its filter and wrap modes applied. Without `mayRepeat`, no edge shows the opposite one.
    unsigned NameOf(const Ref<Texture>& texture, bool mayRepeat = true);
    /// Frees the copies of assets that are gone.
    void Sweep();

private:
    template <class T>
    struct Copy {
        template <class... Args>
        explicit Copy(const Ref<Asset>& source, Args... arguments) : asset(source), object(arguments...) {}

        Weak<Asset> asset;
        T object;
    };

    // By instance id.
    std::unordered_map<int, Copy<Geometry>> _meshes;
    std::unordered_map<int, Copy<Handle>> _textures;
    std::unordered_map<int, Copy<Target>> _targets;
};

/// Binds a texture for setting up, on a unit that no shader reads, and gives it storage with a linear filter.
void Allocate(unsigned texture, unsigned format, int width, int height, int levels = 1);
void BindForSetup(unsigned texture);

} // namespace Zendra::Gl
