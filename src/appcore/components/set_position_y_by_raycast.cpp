#include "engine/physics/physics.h"
#include "foundation/prelude.h"

namespace Ostwick::ApplicationCore {
namespace {

/// Keeps its object standing on the ground.
class SetPositionYByRaycast final : public Scriptlet {
    /// How far above the object the ray starts.
    static constexpr float RayHeight = 1000;

    static const Registration registered;

    void Update() override {
        const Vector3 position = GetTransform()->Position();
        const Ray down(position + Vector3::Up * RayHeight, Vector3::Down);
        if (const auto hit = Physics::Raycast(down, Math::Infinity, _layerMask))
            GetTransform()->SetPosition({position.x, hit->point.y + _offsetY, position.z});
    }

    LayerMask _layerMask;
    float _offsetY = 0;
};

const Registration SetPositionYByRaycast::registered =
    Class<SetPositionYByRaycast>("Ostwick.ApplicationCore.SetPositionYByRaycast")
        .Field("_layerMask", &SetPositionYByRaycast::_layerMask)
        .Field("_offsetY", &SetPositionYByRaycast::_offsetY);

} // namespace
} // namespace Ostwick::ApplicationCore
