#pragma once

#include "engine/content/content_reader.h"
#include "engine/core/geometry.h"
#include "engine/core/matrix.h"

namespace Zendra {

/// Each fills the unit cube around the origin, but a cylinder and a capsule are 2 high, a plane is 10 across and
/// faces up, and a quad faces backward.
enum class Primitive { Cube, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

struct BoneWeight {
    int bone = 0;
    float weight = 1;
};

/// Lists that run parallel to `vertices` may be empty.
struct MeshData {
    std::vector<Vector3> vertices;
    /// Left empty, they are computed from the triangles.
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    /// Three vertex numbers each, clockwise as seen from the front.
    std::vector<int> triangles;
    /// How many of the triangles each material slot draws, in order; the slot after the last takes the rest.
    std::vector<int> slotSizes;
    /// For each vertex, the bones that move it.
    std::vector<std::vector<BoneWeight>> boneWeights;
};

/// Triangles to draw or to collide with. They do not change once it is made or loaded.
class Mesh final : public Asset, public IContentReadable {
public:
    /// Another mesh that content builds this one of.
    struct Part {
        Ref<Mesh> mesh;
        Vector3 position;
        Vector3 rotation;
        Vector3 scale = Vector3::One;
        Color color = Color::White;
        /// The bone that carries it in a skinned mesh.
        int bone = 0;
    };

    Mesh() = default;
    /// Lists that do not fit each other are an ArgumentError.
    explicit Mesh(MeshData data);
    /// Shared by all who ask.
    static Ref<Mesh> Of(Primitive primitive);

    const MeshData& Data() const { return _data; }
    const std::vector<Vector3>& Vertices() const { return _data.vertices; }
    const std::vector<int>& Triangles() const { return _data.triangles; }
    Bounds GetBounds() const { return _bounds; }

    void Read(ContentReader& reader, const JsonNode& json) override;

    /// For each bone, from the mesh's space into the bone's at rest. The first skinned renderer to wake sets them.
    std::vector<Matrix4> bindPoses;

private:
    static const Registration registered;

    void Append(const Part& part);
    void Complete();

    MeshData _data;
    Bounds _bounds;
};

} // namespace Zendra
