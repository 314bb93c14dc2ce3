#pragma once

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/transform.h"

namespace Zendra {

class Spline;

/// Shows its object while it is enabled.
class Renderer : public Component {
public:
    /// In order of enabling. Not to be walked across a callback.
    static const std::vector<Ref<Renderer>>& AllEnabled();

    /// Of the first slot; absent without one.
    Ref<Material> SharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front(); }
    void SetSharedMaterial(Ref<Material> material);
    /// Puts it in every slot; a renderer without slots gets one.
    void FillSlots(const Ref<Material>& material);
    /// The first slot's material, which is first replaced by a copy that only this renderer has.
    Ref<Material> OwnMaterial();

    /// An empty slot is drawn plain white.
    std::vector<Ref<Material>> sharedMaterials;
    /// Among what is see-through, canvases included, a higher one is drawn later.
    int sortingOrder = 0;
    bool castShadows = true;
    bool receiveShadows = true;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static const Registration registered;

    void MakeOwn(Ref<Material>& slot);

    std::vector<Ref<Material>> _ownMaterials;
};

/// Holds the mesh that its object shows and collides with.
class MeshFilter : public Component {
public:
    virtual Ref<Mesh> SharedMesh() { return _mesh; }
    /// What was last set or made; asking makes nothing.
    const Ref<Mesh>& GivenMesh() const { return _mesh; }
    void SetSharedMesh(Ref<Mesh> mesh) { _mesh = std::move(mesh); }

private:
    Ref<Mesh> _mesh;
};

/// A mesh filter that makes its mesh by sweeping a profile along a spline, as `SweepProfile` does.
class SplineMesh final : public MeshFilter {
public:
    Ref<Mesh> SharedMesh() override;

private:
    static const Registration registered;

    /// Absent takes the one on its object or above. The mesh is in the spline's space.
    Ref<Spline> _spline;
    std::vector<Vector2> _profile = {{-1, 0}, {1, 0}};
    bool _keepUpright = false;
    std::optional<uint32_t> _sweptRevision;
};

/// Draws the mesh of the mesh filter on its object.
class MeshRenderer final : public Renderer {};

/// Draws a mesh whose vertices follow bones.
class SkinnedMeshRenderer final : public Renderer {
public:
    /// Gives a mesh without bind poses those of the bones as they stand.
    void Bind();

    Ref<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;
    /// Stands in for bones that are missing; absent takes its own transform.
    Ref<Transform> rootBone;

private:
    void Awake() override { Bind(); }
};

} // namespace Zendra
