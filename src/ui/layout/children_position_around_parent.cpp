#include "foundation/prelude.h"

namespace Ostwick::Utilities {
namespace {

/// Spaces its children evenly on a horizontal circle, facing the centre, whenever they change.
class ChildrenPositionAroundParent final : public Scriptlet {
public:
    void Rebuild() {
        const auto& children = GetTransform()->Children();
        for (size_t index = 0; index < children.size(); ++index) {
            const float angle = 360.0f / static_cast<float>(children.size()) * static_cast<float>(index);
            const Vector3 position = Quaternion::AngleAxis(angle, Vector3::Up) * Vector3::Forward * -_distance;
            children[index]->SetLocalPosition(position);
            children[index]->SetLocalRotation(Quaternion::LookRotation(-position));
        }
    }

private:
    static const Registration registered;

    void OnTransformChildrenChanged() override { Rebuild(); }

    float _distance = 0;
};

const Registration ChildrenPositionAroundParent::registered =
    Class<ChildrenPositionAroundParent>("Ostwick.Utilities.ChildrenPositionAroundParent")
        .Field("_distance", &ChildrenPositionAroundParent::_distance)
        .Method("Rebuild", &ChildrenPositionAroundParent::Rebuild);

} // namespace
} // namespace Ostwick::Utilities
