/*
 * Implements the shared parts of the line tools: the detail bias, the holder for generated meshes,
 * the ranges along a spline, and the frames of a profile swept along a guide. Both generators get
 * their mesh holder from one function, which makes it on first use. A small component also
 * refreshes a spline when its children change. The registrations make the types available by name.
 */
#include "vehicle/lines/lines.h"

#include "foundation/math/quaternion_utils.h"

namespace Karvo::Levels::Lines {
namespace {

using Importance = Line::Importance;
using Frame = GuideLineGenerator::Frame;

/// Makes the spline on its object read its children again, once in the frame after they change.
class ArclineSpline_SyncSplineByTransformChildrenChanged final : public Scriptlet {
    static const Registration registered;

    // Only sets a flag, so that many changes before the next Update lead to a single refresh.
    void OnTransformChildrenChanged() override { _changed = true; }

    void Update() override {
        // The flag is cleared before the refresh, so a change reported during it is not lost but
        // handled in the next Update.
        if (!std::exchange(_changed, false))
            return;
        const Ref<GameObject> object = GetGameObject();
        // Switching the object off and on disables and enables again every active component on it
        // and below it, not just the spline.
        object->SetActive(false);
        object->SetActive(true);
    }

    bool _changed = false;
};

const Registration ArclineSpline_SyncSplineByTransformChildrenChanged::registered =
    Class<ArclineSpline_SyncSplineByTransformChildrenChanged>(
        "Plugins.Arcline.Runtime.Base.ArclineSpline_SyncSplineByTransformChildrenChanged")
        .State("_changed", &ArclineSpline_SyncSplineByTransformChildrenChanged::_changed);

const Registration registrations[] = {
    Enum<Importance>("Karvo.Levels.Lines.Line.Importance",
                     {{"High", Importance::High}, {"Normal", Importance::Normal}, {"Low", Importance::Low}}),
    Class<Line>("Karvo.Levels.Lines.Line")
        .Field("importance", &Line::importance)
        .Method("GetLodBias", &Line::GetLodBias),
    Class<LineGenerator::Range>("Karvo.Levels.Lines.LineGenerator.Range")
        .Field("start", &LineGenerator::Range::start)
        .Field("end", &LineGenerator::Range::end),
    Class<Frame>("Karvo.Levels.Lines.GuideLineGenerator.Frame")
        .Field("position", &Frame::position)
        .Field("tangent", &Frame::tangent)
        .Field("up", &Frame::up)
        .Field("normal", &Frame::normal),
};

} // namespace

float Line::GetLodBias() const {
    switch (importance) {
    case Importance::High: return 0;
    case Importance::Normal: return 0.33f;
    // Covers Low and also any number outside the enumeration.
    default: return 0.66f;
    }
}

Ref<Transform> GetOrMakeGeometry(const Component& owner, Ref<Transform>& geometry) {
    // The new holder is written into the caller's own field, so the next call returns the same
    // one.
    if (!geometry) {
        const Ref<Transform>& parent = owner.GetTransform();
        geometry = GameObject::Create("Geometry")->GetTransform();
        // False keeps the local pose instead of the world pose, so the new holder sits exactly on
        // its owner.
        geometry->SetParent(parent, false);
    }
    return geometry;
}

// Registered through a static member because the table names a private field, which code outside
// the class could not do.
const Registration LineGenerator::registered = Class<LineGenerator>("Karvo.Levels.Lines.LineGenerator")
                                                   .Field("arcline", &LineGenerator::arcline)
                                                   .Field("geometry", &LineGenerator::geometry)
                                                   .Field("_showRanges", &LineGenerator::_showRanges)
                                                   .Field("ranges", &LineGenerator::ranges)
                                                   .Method("GetRanges", &LineGenerator::GetRanges)
                                                   .Method("GetGeometry", &LineGenerator::GetGeometry);

std::vector<LineGenerator::Range> LineGenerator::GetRanges() const {
    // Only this case needs the spline to be set. With a length of 120 it yields the single range 0
    // to 120.
    if (ranges.empty())
        return {Range{0, arcline->Length()}};
    return ranges;
}

const Registration GuideLineGenerator::registered = Class<GuideLineGenerator>("Karvo.Levels.Lines.GuideLineGenerator")
                                                        .Field("guide", &GuideLineGenerator::guide)
                                                        .Field("profile", &GuideLineGenerator::profile)
                                                        .Field("geometry", &GuideLineGenerator::geometry)
                                                        .Field("_show", &GuideLineGenerator::_show)
                                                        .Property("Length", &GuideLineGenerator::Length)
                                                        .Method("GetPoint", &GuideLineGenerator::GetPoint)
                                                        .Method("GetGeometry", &GuideLineGenerator::GetGeometry);

// Needs both the guide and the profile, unlike Length, which gives 0 when there is no profile.
Frame GuideLineGenerator::GetPoint(float distance, Spline::Space space) const {
    const Transform& own = *GetTransform();
    // The nearest point is looked up in the guide's local space, so the object's position is
    // converted first. The parameter found is then turned into a distance, because the profile's X
    // can only be added to a distance.
    const float start = guide->ParameterToDistance(
        guide->NearestParameter(guide->GetTransform()->InverseTransformPoint(own.Position())));
    const float onProfile = profile->DistanceToParameter(distance);
    const Vector3 offset = profile->PointAt(onProfile, Spline::Space::Local);
    // With a start of 40 and a profile point of (15, 2), this is the guide at distance 55. If the
    // object stands at height 10, the resulting height is 12.
    const float onGuide = guide->DistanceToParameter(start + offset.x);
    // The guide's direction with its slope taken out. It serves as the profile's X axis, so slope
    // comes from the profile alone.
    const Vector3 right = Vector3::ProjectOnPlane(guide->TangentAt(onGuide), Vector3::Up);

    Vector3 position = guide->PointAt(onGuide);
    // Replaces the guide's own height, which therefore has no influence on the result.
    position.y = offset.y + own.Position().y;
    // The order of the factors matters in both products. With up (0, 1, 0) and a heading of (1, 0,
    // 0) the normal is (0, 0, -1), and a level tangent crossed with it gives (0, 1, 0) again.
    const Vector3 normal = Vector3::Cross(guide->UpAt(onGuide), right);
    const Vector3 tangent =
        QuaternionUtils::LookRotationX(right, Vector3::Up) * profile->TangentAt(onProfile, Spline::Space::Local);
    const Vector3 up = Vector3::Cross(tangent, normal);
    if (space == Spline::Space::World)
        return {position, tangent, up, normal};
    // The position is converted as a point and the other three as directions, which must not pick
    // up this object's position.
    return {own.InverseTransformPoint(position), own.InverseTransformDirection(tangent),
            own.InverseTransformDirection(up), own.InverseTransformDirection(normal)};
}

} // namespace Karvo::Levels::Lines
