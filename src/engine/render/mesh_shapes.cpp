/*
 * Generates the vertices, normals, texture coordinates and triangles of the primitives and of
 * profiles swept along a spline. Everything is made of sheets, grids of vertices that AddSheet
 * joins into triangles; the other helpers supply the position of each vertex. Sheets share no
 * vertices, so an edge between two of them stays sharp.
 */
#include "engine/render/mesh_shapes.h"

#include "engine/spline/spline.h"

namespace Zendra {
namespace {

constexpr int segmentsAround = 24;
// A quarter turn in 6 rings makes steps of 15 degrees.
constexpr int ringsInQuarterTurn = 6;
constexpr float radius = 0.5f;

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

/// Adds a sheet of `columns` by `rows` vertices. Seen from its front, columns run to the right and rows upward.
void AddSheet(MeshData& data, int columns, int rows, const std::function<Vertex(int column, int row)>& vertexAt) {
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const auto corner = static_cast<int>(data.vertices.size());
            const Vertex vertex = vertexAt(column, row);
            data.vertices.push_back(vertex.position);
            data.normals.push_back(vertex.normal);
            data.uv.push_back(vertex.uv);
            // A cell is closed by its upper right corner, so the first column and row add no
            // triangles. This also keeps the numbers below within the present sheet.
            if (column == 0 || row == 0)
                continue;
            const int below = corner - columns;
            // Both triangles run clockwise seen from the front. In a sheet of 2 columns, corner 3
            // has 1 below it and adds 0 2 3 and 0 3 1.
            data.triangles.insert(data.triangles.end(), {below - 1, corner - 1, corner, below - 1, corner, below});
        }
    }
}

void AddSquare(MeshData& data, Vector3 normal, float distance, float size) {
    // The normal has to lie along an axis. One along Y needs another up direction, as the cross
    // product with a parallel one is zero.
    const Vector3 up = normal.y == 0 ? Vector3::Up : Vector3::Forward;
    const Vector3 right = Vector3::Cross(normal, up);
    AddSheet(data, 2, 2, [&](int column, int row) {
        const Vector2 uv(static_cast<float>(column), static_cast<float>(row));
        // Coordinates of 0 and 1 become -0.5 and 0.5 times the size, so a size of 10 reaches from
        // -5 to 5.
        return Vertex{normal * distance + (right * (uv.x - 0.5f) + up * (uv.y - 0.5f)) * size, normal, uv};
    });
}

/// X is the distance from the axis, Y the height.
struct OutlinePoint {
    Vector2 position;
    Vector2 normal;
};

/// Turns an outline, given from the bottom up, about the Y axis.
void AddTurned(MeshData& data, const std::vector<OutlinePoint>& outline) {
    const auto rows = static_cast<int>(outline.size());
    // The extra column lies on the first one but has a u of 1 instead of 0. Sharing the first
    // would run the whole texture backward across the last segment.
    AddSheet(data, segmentsAround + 1, rows, [&](int column, int row) {
        // The outline needs at least two points, or the height is divided by zero.
        const Vector2 uv(static_cast<float>(column) / segmentsAround,
                         static_cast<float>(row) / static_cast<float>(rows - 1));
        const Vector3 outward(std::cos(uv.x * 2 * Math::Pi), 0, std::sin(uv.x * 2 * Math::Pi));
        const auto turned = [&](Vector2 v) { return outward * v.x + Vector3::Up * v.y; };
        return Vertex{turned(outline[row].position), turned(outline[row].normal), uv};
    });
}

void AddTurnedLine(MeshData& data, Vector2 from, Vector2 to) {
    // The direction turned clockwise by a quarter: going up from (0.5, -1) to (0.5, 1) gives (1,
    // 0), outward. Lines must therefore run outward at the bottom, upward at the side and inward
    // at the top.
    const Vector2 normal = Vector2(to.y - from.y, from.x - to.x).Normalized();
    AddTurned(data, {{from, normal}, {to, normal}});
}

/// Two half spheres whose centres are `reach` above and below the origin.
void AddCapsule(MeshData& data, float reach) {
    std::vector<OutlinePoint> outline;
    // Runs from straight down to straight up. Ring 0, the equator, is added twice when reach is
    // above zero, once for each half, and the wall spans the gap: 14 points for the capsule, 13
    // for the sphere. With no reach the second would make a band without height.
    for (int ring = -ringsInQuarterTurn; ring <= ringsInQuarterTurn; ++ring) {
        const float angle = static_cast<float>(ring) * Math::Pi / (2 * ringsInQuarterTurn);
        const Vector2 normal(std::cos(angle), std::sin(angle));
        if (ring <= 0)
            outline.push_back({normal * radius + Vector2::Down * reach, normal});
        if (ring > 0 || (ring == 0 && reach > 0))
            outline.push_back({normal * radius + Vector2::Up * reach, normal});
    }
    AddTurned(data, outline);
}

} // namespace

MeshData BuildPrimitive(Primitive primitive) {
    MeshData data;
    switch (primitive) {
    case Primitive::Cube:
        // Six squares of 4 vertices make 24 and not 8, since each face needs its own normals at
        // the corners.
        for (const Vector3 axis : {Vector3::Right, Vector3::Up, Vector3::Forward}) {
            AddSquare(data, axis, radius, 1);
            AddSquare(data, -axis, radius, 1);
        }
        break;
    case Primitive::Sphere: AddCapsule(data, 0); break;
    // A reach of 0.5 plus the radius of 0.5 puts the ends at 1 and -1.
    case Primitive::Capsule: AddCapsule(data, 1 - radius); break;
    case Primitive::Cylinder:
        // Bottom, wall and top are separate lines, so the rims are not shaded round.
        AddTurnedLine(data, {0, -1}, {radius, -1});
        AddTurnedLine(data, {radius, -1}, {radius, 1});
        AddTurnedLine(data, {radius, 1}, {0, 1});
        break;
    case Primitive::Cone:
        AddTurnedLine(data, {0, -radius}, {radius, -radius});
        AddTurnedLine(data, {radius, -radius}, {0, radius});
        break;
    case Primitive::Plane: AddSquare(data, Vector3::Up, 0, 10); break;
    case Primitive::Quad: AddSquare(data, Vector3::Back, 0, 1); break;
    }
    return data;
}

// The samples must run in step, as one row number picks the point, tangent and up. Texture
// coordinates are lengths along the profile and the spline, so a texture repeats with distance
// instead of stretching.
MeshData SweepProfile(const Spline& spline, std::span<const Vector2> profile, bool keepUpright) {
    const auto points = spline.SamplePoints(Spline::Space::Local);
    const auto tangents = spline.SampleTangents(Spline::Space::Local);
    const auto ups = spline.SampleUps(Spline::Space::Local);
    std::vector<float> distances(points.size());
    for (size_t i = 1; i < points.size(); ++i)
        distances[i] = distances[i - 1] + Vector3::Distance(points[i - 1], points[i]);

    // A sheet for each edge of the profile keeps its corners sharp.
    MeshData data;
    // Carries the length of the edges already done: edges of 1 and 2 get u from 0 to 1 and from 1
    // to 3.
    float across = 0;
    for (size_t edge = 1; edge < profile.size(); ++edge) {
        const Vector2 span = profile[edge] - profile[edge - 1];
        AddSheet(data, 2, static_cast<int>(points.size()), [&](int column, int row) {
            const Vector3 tangent = tangents[row];
            // Keeping upright drops the tangent's height, so the profile turns about Y alone and
            // does not tilt on a slope.
            const Quaternion frame = keepUpright ? Quaternion::LookRotation({tangent.x, 0, tangent.z})
                                                 : Quaternion::LookRotation(tangent, ups[row]);
            // The normal uses the full tangent, so it still leans with the slope. A profile
            // running to the right along a spline going forward faces up.
            return Vertex{points[row] + frame * Vector3(profile[edge - 1 + column]),
                          Vector3::Cross(tangent, frame * Vector3(span)).Normalized(),
                          {across + span.Magnitude() * static_cast<float>(column), distances[row]}};
        });
        across += span.Magnitude();
    }
    return data;
}

} // namespace Zendra
