#pragma once

#include "engine/physics/collider_shape.h"

// Closed forms for where the general algorithms are too rough: for wheels, and for rays.
namespace Zendra::ShapeTests {

SurfacePoint NearestOnBox(Vector3 point, Vector3 extents);
/// From the origin; both faces count. None for a triangle without area.
std::optional<SurfacePoint> NearestOnTriangle(Vector3 a, Vector3 b, Vector3 c);
/// Keeps the nearest points and drops those in or behind the plane of one that is kept. These are the edges of
/// neighbouring triangles, which a wheel would bump over.
void DropHiddenPoints(std::vector<SurfacePoint>& points, size_t maxCount);

struct RaySpan {
    float entry;
    float exit;
    Vector3 entryNormal;
};

/// Where the ray's line crosses a box about the origin, also behind its start.
std::optional<RaySpan> CrossBox(const Ray& ray, Vector3 extents);
std::optional<RaySpan> CrossSphere(const Ray& ray, float radius);

} // namespace Zendra::ShapeTests
