/*
 * Finds the nearest surface points of boxes and triangles, and where a ray's line crosses a box or
 * a sphere. Boxes and spheres are centred on the origin and triangles are measured from it, so
 * callers bring their data into that space first. A list of surface points can then be thinned to
 * the ones that matter. No state is kept between calls.
 */
#include "engine/physics/shape_tests.h"

#include <algorithm>

namespace Zendra::ShapeTests {
namespace {

constexpr float planeToleranceMetres = 0.001f;

Vector3 NearestOnEdge(Vector3 from, Vector3 to) {
    const Vector3 edge = to - from;
    return from + edge * Math::Clamp01(-Vector3::Dot(from, edge) / edge.SqrMagnitude());
}

} // namespace

SurfacePoint NearestOnBox(Vector3 point, Vector3 extents) {
    Vector3 nearest = Vector3::Max(-extents, Vector3::Min(point, extents));
    if (const float distance = Vector3::Distance(point, nearest); distance > 0)
        return {nearest, (point - nearest) / distance, distance};

    // Inside, the way out is through the face of least depth, and the distance is negative. With
    // extents (1, 1, 1), the point (0.5, 0, 0) gives the face at x = 1 and a distance of -0.5.
    const auto depth = [&](int axis) { return extents[axis] - std::abs(point[axis]); };
    const int axis = std::ranges::min({0, 1, 2}, {}, depth);
    Vector3 normal;
    normal[axis] = Math::Sign(point[axis]);
    nearest[axis] = normal[axis] * extents[axis];
    return {nearest, normal, -depth(axis)};
}

std::optional<SurfacePoint> NearestOnTriangle(Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 across = Vector3::Cross(b - a, c - a);
    // Refuses NaN too, and areas too small or too large to divide by. Past this no edge has zero
    // length, which NearestOnEdge relies on.
    if (!std::isnormal(across.SqrMagnitude()))
        return std::nullopt;
    const Vector3 face = across / across.Magnitude();

    const auto isInside = [&](Vector3 from, Vector3 to) {
        return Vector3::Dot(Vector3::Cross(from, to - from), face) >= 0;
    };
    if (isInside(a, b) && isInside(b, c) && isInside(c, a)) {
        const float height = -Vector3::Dot(a, face);
        return SurfacePoint{face * -height, face * Math::Sign(height), std::abs(height)};
    }
    const Vector3 point =
        std::ranges::min({NearestOnEdge(a, b), NearestOnEdge(b, c), NearestOnEdge(c, a)}, {}, &Vector3::SqrMagnitude);
    const float distance = point.Magnitude();
    // So close to the origin the point gives no usable direction, and the face's normal stands in.
    return SurfacePoint{point, distance > VectorTolerance ? point / -distance : face, distance};
}

void DropHiddenPoints(std::vector<SurfacePoint>& points, size_t maxCount) {
    std::ranges::sort(points, {}, &SurfacePoint::distance);
    auto kept = points.begin();
    // Sorting first means a candidate is compared only with kept points that are no farther away.
    // Survivors are packed to the front, never beyond the candidate being read.
    for (const SurfacePoint& candidate : points) {
        const bool hidden = std::any_of(points.begin(), kept, [&](const SurfacePoint& nearer) {
            return Vector3::Dot(candidate.point - nearer.point, nearer.normal) <= planeToleranceMetres;
        });
        if (!hidden)
            *kept++ = candidate;
    }
    points.resize(std::min(static_cast<size_t>(kept - points.begin()), maxCount));
}

std::optional<RaySpan> CrossBox(const Ray& ray, Vector3 extents) {
    RaySpan span{-Math::Infinity, Math::Infinity};
    for (int axis = 0; axis < 3; ++axis) {
        const float pace = ray.direction[axis];
        if (pace == 0) {
            if (std::abs(ray.origin[axis]) > extents[axis])
                return std::nullopt;
            continue;
        }
        // The sign picks which face is entered and which is left. From x = -3 at pace 1 with
        // extent 1, entry is 2, exit is 4 and the normal is -x.
        const float side = Math::Sign(pace);
        span.exit = std::min(span.exit, (side * extents[axis] - ray.origin[axis]) / pace);
        if (const float entry = (-side * extents[axis] - ray.origin[axis]) / pace; entry > span.entry) {
            span.entry = entry;
            span.entryNormal = Vector3::Zero;
            span.entryNormal[axis] = -side;
        }
    }
    return span.entry <= span.exit ? std::optional(span) : std::nullopt;
}

std::optional<RaySpan> CrossSphere(const Ray& ray, float radius) {
    // The direction must have unit length. With radius 5 and a line passing 3 from the centre,
    // half is 4.
    const float middle = -Vector3::Dot(ray.origin, ray.direction);
    const Vector3 nearest = ray.GetPoint(middle);
    if (nearest.SqrMagnitude() > radius * radius)
        return std::nullopt;
    const float half = std::sqrt(radius * radius - nearest.SqrMagnitude());
    return RaySpan{middle - half, middle + half, (nearest - ray.direction * half) / radius};
}

} // namespace Zendra::ShapeTests
