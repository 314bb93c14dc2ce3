/*
 * Builds the collision geometry of a mesh collider from its own mesh or, without one, from the
 * mesh filter on its object.
 */
#include "engine/physics/bounded.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_shape.h"
#include "engine/render/renderer.h"

namespace Zendra {
namespace {

const auto registered = Class<MeshCollider>("Zendra.MeshCollider")
                            .StoredProperty("mesh", &MeshCollider::SharedMesh, &MeshCollider::SetSharedMesh)
                            .StoredProperty("convex", &MeshCollider::IsConvex, &MeshCollider::SetConvex);

} // namespace

ColliderShape MeshCollider::Shape(Vector3 scale) const {
    Ref<Mesh> mesh = _mesh;
    if (const auto filter = mesh ? nullptr : GetComponent<MeshFilter>())
        mesh = filter->SharedMesh();
    // The default shape is of kind Empty.
    if (!mesh || mesh->Triangles().empty())
        return {};

    ColliderShape shape{_convex ? ColliderShape::Kind::Hull : ColliderShape::Kind::Triangles};
    shape.indices = mesh->Triangles();
    shape.vertices = mesh->Vertices();
    // Scaled before the bounds are taken, so that the offset and extents are in scaled metres too.
    for (Vector3& vertex : shape.vertices)
        vertex = Bounded(Vector3::Scale(vertex, scale), MaxPhysicsMetres);
    // Starts at a vertex, not at the origin, which need not lie in the mesh. Vertices with x from
    // 4 to 6 give centre 5 and extent 1; they are then moved to -1 to 1, and the offset holds the
    // 5.
    Bounds bounds(shape.vertices.front(), Vector3::Zero);
    for (const Vector3 vertex : shape.vertices)
        bounds.Encapsulate(vertex);
    for (Vector3& vertex : shape.vertices)
        vertex -= bounds.center;
    shape.offset.position = bounds.center;
    shape.extents = bounds.extents;
    return shape;
}

} // namespace Zendra
