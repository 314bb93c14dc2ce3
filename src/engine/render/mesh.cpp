/*
 * Builds meshes from lists, from content or from a named primitive, and brings each into a state
 * that can be drawn. The constructor and Read both fill _data and then call Complete, which checks
 * the lists, computes absent normals and measures the bounds. Read also appends other meshes as
 * parts, between two calls of Complete. Primitives are built on first request and then shared.
 */
#include "engine/render/mesh.h"

#include "engine/core/hooks.h"
#include "engine/render/mesh_shapes.h"

#include <fmt/format.h>
#include <map>

namespace Zendra {
namespace {

PerBoot<std::map<Primitive, Ref<Mesh>>> primitives;

const Registration records[] = {
    Enum<Primitive>("Zendra.Primitive", {{"Cube", Primitive::Cube},
                                         {"Sphere", Primitive::Sphere},
                                         {"Capsule", Primitive::Capsule},
                                         {"Cylinder", Primitive::Cylinder},
                                         {"Cone", Primitive::Cone},
                                         {"Plane", Primitive::Plane},
                                         {"Quad", Primitive::Quad}}),
    Class<BoneWeight>("Zendra.BoneWeight").Field("bone", &BoneWeight::bone).Field("weight", &BoneWeight::weight),
    Class<Mesh::Part>("Zendra.MeshPart")
        .Field("mesh", &Mesh::Part::mesh)
        .Field("position", &Mesh::Part::position)
        .Field("rotation", &Mesh::Part::rotation)
        .Field("scale", &Mesh::Part::scale)
        .Field("color", &Mesh::Part::color)
        .Field("bone", &Mesh::Part::bone),
};

// Matches the registered names exactly, so "Cube" gives the shared cube and "cube" is an error.
Ref<Mesh> PrimitiveNamed(const Value& name) {
    for (const Type::EnumMember& member : TypeOf<Primitive>().EnumMembers()) {
        if (member.name == name.ToString())
            return Mesh::Of(static_cast<Primitive>(member.number));
    }
    throw ArgumentError(fmt::format("There is no primitive mesh \"{}\".", name.ToString()));
}

// Runs before anything indexes by the lists: SmoothNormals and Append rely on the vertex numbers
// and list lengths checked here.
void Validate(const MeshData& data) {
    const size_t count = data.vertices.size();
    for (const size_t size : {data.normals.size(), data.uv.size(), data.colors.size(), data.boneWeights.size()}) {
        if (size != 0 && size != count)
            throw ArgumentError(fmt::format("A list of {} entries does not fit a mesh of {} vertices.", size, count));
    }
    if (!std::ranges::all_of(data.vertices, &Vector3::IsFinite))
        throw ArgumentError("A vertex of the mesh is not finite.");
    if (data.triangles.size() % 3 != 0)
        throw ArgumentError("Each triangle of a mesh takes three vertex numbers.");
    for (const int index : data.triangles) {
        if (index < 0 || static_cast<size_t>(index) >= count)
            throw ArgumentError(fmt::format("A mesh of {} vertices has no vertex {}.", count, index));
    }
    // Counts the triangles not yet given to a slot. Of 12, sizes of 4 and 6 leave 2 for the slot
    // after the last, while 8 and 6 fail at the second with -2. A negative size is refused too, as
    // it would raise the count.
    auto left = static_cast<int64_t>(data.triangles.size() / 3);
    for (const int size : data.slotSizes) {
        left -= size;
        if (size < 0 || left < 0)
            throw ArgumentError("The material slots do not fit the triangles of the mesh.");
    }
}

std::vector<Vector3> SmoothNormals(const MeshData& data) {
    std::vector<Vector3> normals(data.vertices.size());
    for (size_t first = 0; first < data.triangles.size(); first += 3) {
        const std::span corners(&data.triangles[first], 3);
        const Vector3 origin = data.vertices[corners[0]];
        // The product is left at its full length, twice the triangle's area, so larger triangles
        // weigh more in a shared vertex. Corners (0,0,0), (0,0,1), (1,0,0) give (0,1,0), toward
        // the side from which they run clockwise.
        const Vector3 normal = Vector3::Cross(data.vertices[corners[1]] - origin, data.vertices[corners[2]] - origin);
        for (const int corner : corners)
            normals[corner] += normal;
    }
    for (Vector3& normal : normals)
        normal = normal.Normalized();
    return normals;
}

} // namespace

const Registration Mesh::registered = Class<Mesh>("Zendra.Mesh")
                                          .Property("vertices", &Mesh::Vertices)
                                          .Property("triangles", &Mesh::Triangles)
                                          .Property("bounds", &Mesh::GetBounds)
                                          .ShortForm(&PrimitiveNamed);

Mesh::Mesh(MeshData data) : _data(std::move(data)) {
    Complete();
}

Ref<Mesh> Mesh::Of(Primitive primitive) {
    // The reference is to the map's own entry, so filling it stores the mesh for later calls. If
    // building throws, the entry stays empty and the next call tries again.
    Ref<Mesh>& mesh = (*primitives)[primitive];
    if (!mesh)
        mesh = New<Mesh>(BuildPrimitive(primitive));
    return mesh;
}

void Mesh::Read(ContentReader& reader, const JsonNode& json) {
    reader.RequireKeys(
        json, {"type", "vertices", "normals", "uv", "colors", "triangles", "slotSizes", "boneWeights", "parts"});
    const auto read = [&]<class T>(std::string_view key, T& list) { list = reader.Read<T>(json, key, {}); };
    read("vertices", _data.vertices);
    read("normals", _data.normals);
    read("uv", _data.uv);
    read("colors", _data.colors);
    read("triangles", _data.triangles);
    read("boneWeights", _data.boneWeights);
    // The mesh's own normals must exist before parts are added. Append adds normals for the new
    // vertices alone, and the list would end up too short.
    Complete();
    for (const Part& part : reader.Read<std::vector<Part>>(json, "parts", {}))
        Append(part);
    // Slot sizes count the triangles of the parts as well, so they are read after them; the
    // earlier check could refuse them.
    read("slotSizes", _data.slotSizes);
    // Checks the slots and widens the bounds to take in the parts.
    Complete();
}

// Copies a part's vertices and triangles, moved into place. Its slot sizes and bone weights are
// not taken over: each vertex follows part.bone with the default weight of 1.
void Mesh::Append(const Part& part) {
    const MeshData& added = part.mesh->_data;
    const Matrix4 place = Matrix4::TRS(part.position, Quaternion::Euler(part.rotation), part.scale);
    // Normals need the inverse transpose to stay perpendicular when the scale is uneven.
    const Matrix4 turn = place.Inverse().Transposed();
    const size_t first = _data.vertices.size();
    // Optional lists may be empty or full here. Filling them up to the present vertices keeps the
    // entries pushed below in step with theirs.
    _data.uv.resize(first);
    _data.colors.resize(first, Color::White);
    _data.boneWeights.resize(first);
    for (size_t i = 0; i < added.vertices.size(); ++i) {
        _data.vertices.push_back(place.MultiplyPoint(added.vertices[i]));
        _data.normals.push_back(turn.MultiplyVector(added.normals[i]).Normalized());
        _data.uv.push_back(added.uv.empty() ? Vector2::Zero : added.uv[i]);
        _data.colors.push_back(added.colors.empty() ? part.color : added.colors[i] * part.color);
        _data.boneWeights.push_back({{part.bone}});
    }
    // Reversing from here on turns each triangle of the part and no other: 0 1 2, 2 1 3 becomes 3
    // 1 2, 2 1 0.
    const size_t firstCorner = _data.triangles.size();
    for (const int index : added.triangles)
        _data.triangles.push_back(static_cast<int>(first) + index);
    // A mirrored part would be inside out.
    if (place.Determinant() < 0)
        std::ranges::reverse(std::span(_data.triangles).subspan(firstCorner));
}

void Mesh::Complete() {
    Validate(_data);
    if (_data.normals.empty())
        _data.normals = SmoothNormals(_data);
    // Starts from a vertex and not from the origin, which would otherwise be counted into a mesh
    // that lies away from it.
    _bounds = {_data.vertices.empty() ? Vector3::Zero : _data.vertices.front(), Vector3::Zero};
    for (const Vector3 vertex : _data.vertices)
        _bounds.Encapsulate(vertex);
}

} // namespace Zendra
