/*
 * Builds a level object's path by laying a height profile along a guide spline, and finds the
 * path's nearest item to a point. Awake makes the object's body kinematic and Start stores the
 * items from GetPoints, on which GetNearestPoint then searches. Callers pass the last item back in
 * to keep the search local.
 */
#include "race/racer/rigidbody_rail.h"

#include "foundation/math/quaternion_utils.h"
#include "race/racer/rail_chain.h"

using namespace Zendra;
namespace RailChain = Karvo::Track::RailChain;

namespace {

const auto itemClass = RailChain::ItemClass<RigidbodyRail::RailItem>("RigidbodyRail.RailItem");

} // namespace

const Registration RigidbodyRail::registered = Class<RigidbodyRail>("RigidbodyRail")
                                                   .Field("guide", &RigidbodyRail::guide)
                                                   .Field("profile", &RigidbodyRail::profile)
                                                   .Field("showGizmos", &RigidbodyRail::showGizmos)
                                                   .Field("_joint", &RigidbodyRail::_joint)
                                                   .State("_staticBody", &RigidbodyRail::_staticBody)
                                                   .State("_items", &RigidbodyRail::_items)
                                                   .Property("staticBody", &RigidbodyRail::StaticBody)
                                                   .Method("GetPoints", &RigidbodyRail::GetPoints)
                                                   .Method("GetNearestPoint", &RigidbodyRail::GetNearestPoint);

const Ref<Rigidbody>& RigidbodyRail::StaticBody() {
    // Made on demand, since what rides the rail may wake before the rail does.
    if (!_staticBody) {
        _staticBody = GetGameObject()->GetOrAddComponent<Rigidbody>();
        _staticBody->SetKinematic(true);
    }
    return _staticBody;
}

std::vector<Ref<RigidbodyRail::RailItem>> RigidbodyRail::GetPoints() const {
    const Vector3 origin = GetTransform()->Position();
    // The spline is searched in its own space, hence the inverse transform. The result is turned
    // into a distance because the profile's X is one too.
    const float start =
        guide->ParameterToDistance(guide->NearestParameter(guide->GetTransform()->InverseTransformPoint(origin)));
    const std::vector<Vector3> points = profile->SamplePoints(Spline::Space::Local);
    const std::vector<Vector3> tangents = profile->SampleTangents(Spline::Space::Local);

    std::vector<Ref<RailItem>> items;
    for (size_t i = 0; i < points.size(); ++i) {
        // With a start of 12 and the object at height 5, a sample (3, 2) lies 15 along the guide
        // at height 7. The guide's own height is not used.
        const float parameter = guide->DistanceToParameter(start + points[i].x);
        const Vector3 onGuide = guide->PointAt(parameter);
        // Flattened, so that a slope in the guide does not tilt the item; the slope comes from the
        // profile's tangent, which is turned into this heading.
        const Vector3 heading = Vector3::ProjectOnPlane(guide->TangentAt(parameter), Vector3::Up);
        const Ref<RailItem> item = RailChain::Append(items);
        item->position = {onGuide.x, points[i].y + origin.y, onGuide.z};
        item->normal = Vector3::Cross(guide->UpAt(parameter), heading);
        item->tangent = QuaternionUtils::LookRotationX(heading, Vector3::Up) * tangents[i];
    }
    return items;
}

Ref<RigidbodyRail::RailItem> RigidbodyRail::GetNearestPoint(Vector3 point, const Ref<RailItem>& current) const {
    // Ties count as progress, so the walk gets past equally distant items: from squared distances
    // 4, 4, 1 it reaches the third, where a strict comparison would stay at the first.
    return RailChain::FindNearest(_items, point, current, std::less_equal());
}
