/*
 * Keeps the list of enabled renderers, gives a renderer its own material copies on request, and
 * makes the meshes and bind poses that some components need. Enabling appends to the list and
 * disabling removes, so a subclass that overrides either must call the base, or it is missing from
 * the list or stays in it.
 */
#include "engine/render/renderer.h"

#include "engine/core/hooks.h"
#include "engine/render/mesh_shapes.h"
#include "engine/scene/cloning.h"
#include "engine/spline/spline.h"

namespace Zendra {
namespace {

PerBoot<std::vector<Ref<Renderer>>> enabledRenderers;

// Reading `mesh` goes through `GivenMesh` and so never sweeps a spline, while reading `sharedMesh`
// may.
const Registration registered[] = {
    Class<MeshFilter>("Zendra.MeshFilter")
        .StoredProperty("mesh", &MeshFilter::GivenMesh, &MeshFilter::SetSharedMesh)
        .Property("sharedMesh", &MeshFilter::SharedMesh, &MeshFilter::SetSharedMesh),
    Class<MeshRenderer>("Zendra.MeshRenderer"),
    Class<SkinnedMeshRenderer>("Zendra.SkinnedMeshRenderer")
        .Field("mesh", &SkinnedMeshRenderer::sharedMesh)
        .Field("bones", &SkinnedMeshRenderer::bones)
        .Field("rootBone", &SkinnedMeshRenderer::rootBone),
};

} // namespace

const Registration Renderer::registered =
    Class<Renderer>("Zendra.Renderer")
        .Field("materials", &Renderer::sharedMaterials)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows)
        .State("_ownMaterials", &Renderer::_ownMaterials)
        .Property("sharedMaterial", &Renderer::SharedMaterial, &Renderer::SetSharedMaterial)
        .Property("material", &Renderer::OwnMaterial, &Renderer::SetSharedMaterial);

const Registration SplineMesh::registered = Class<SplineMesh>("Zendra.SplineMesh")
                                                .Field("spline", &SplineMesh::_spline)
                                                .Field("profile", &SplineMesh::_profile)
                                                .Field("keepUpright", &SplineMesh::_keepUpright);

const std::vector<Ref<Renderer>>& Renderer::AllEnabled() {
    return *enabledRenderers;
}

void Renderer::SetSharedMaterial(Ref<Material> material) {
    if (sharedMaterials.empty())
        sharedMaterials.emplace_back();
    sharedMaterials.front() = std::move(material);
}

void Renderer::FillSlots(const Ref<Material>& material) {
    sharedMaterials.assign(std::max<size_t>(sharedMaterials.size(), 1), material);
}

Ref<Material> Renderer::OwnMaterial() {
    if (sharedMaterials.empty())
        sharedMaterials.emplace_back();
    MakeOwn(sharedMaterials.front());
    return sharedMaterials.front();
}

// `slot` must be an element of `sharedMaterials`, as it is replaced in place. A second call finds
// the copy among the own ones and keeps it.
void Renderer::MakeOwn(Ref<Material>& slot) {
    RequireAlive();
    // A copy that has left the slots is forgotten; if it is put back later, it counts as shared
    // and is copied again.
    std::erase_if(_ownMaterials,
                  [&](const Ref<Material>& own) { return !own || std::ranges::count(sharedMaterials, own) == 0; });
    if (std::ranges::count(_ownMaterials, slot) == 0)
        slot = _ownMaterials.emplace_back(slot ? Instantiate(slot) : New<Material>());
}

void Renderer::OnEnable() {
    enabledRenderers->emplace_back(this);
}

void Renderer::OnDisable() {
    std::erase(*enabledRenderers, Ref(this));
}

Ref<Mesh> SplineMesh::SharedMesh() {
    const Ref<Spline> spline = _spline ? _spline : GetComponentInParent<Spline>(true);
    // The empty optional differs from every revision, so the first call sweeps. Without a spline
    // the last mesh stays.
    if (spline && _sweptRevision != spline->Revision()) {
        // Noted before the sweep, so a sweep that throws is not tried again until the revision
        // changes.
        _sweptRevision = spline->Revision();
        SetSharedMesh(New<Mesh>(SweepProfile(*spline, _profile, _keepUpright)));
    }
    return GivenMesh();
}

// Writes into the shared mesh, so another renderer with the same mesh finds the poses there and
// leaves them.
void SkinnedMeshRenderer::Bind() {
    if (!sharedMesh || !sharedMesh->bindPoses.empty())
        return;
    // With the mesh at x = 1 and a bone at x = 3 the pose shifts by -2, and the bone's own
    // transform brings the vertices back to where they were. A missing bone still gets an entry,
    // so that the indices match.
    const Matrix4 meshToWorld = GetTransform()->LocalToWorld();
    for (const Ref<Transform>& bone : bones)
        sharedMesh->bindPoses.push_back(bone ? bone->LocalToWorld().Inverse() * meshToWorld : Matrix4::Identity);
}

} // namespace Zendra
