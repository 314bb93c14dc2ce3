/*
 * Samples the scene's spline once into linked items with running distances, and answers
 * nearest-item queries on them. Init does the sampling, and FindNearestItem calls it first, so the
 * order in which objects start does not matter. GetPoints works from the spline directly and needs
 * no items.
 */
#include "race/racer/track_rail.h"

#include "race/racer/rail_chain.h"

namespace Karvo::Track {
namespace {

const auto itemClass = RailChain::ItemClass<TrackRail::RailItem>("Karvo.Track.TrackRail.RailItem")
                           .State("distance", &TrackRail::RailItem::distance);

} // namespace

const Registration TrackRail::registered = Class<TrackRail>("Karvo.Track.TrackRail")
                                               .Field("_spline", &TrackRail::_spline)
                                               .Field("_guideSize", &TrackRail::_guideSize)
                                               .State("_items", &TrackRail::_items)
                                               .State("distance", &TrackRail::distance)
                                               .State("initialized", &TrackRail::initialized)
                                               .Method("Init", &TrackRail::Init)
                                               .Method("FindNearestItem", &TrackRail::FindNearestItem)
                                               .Method("GetPoints", &TrackRail::GetPoints);

void TrackRail::Init() {
    if (initialized)
        return;
    const std::vector<Vector3> points = _spline->SamplePoints();
    const std::vector<Vector3> tangents = _spline->SampleTangents();
    const std::vector<Vector3> ups = _spline->SampleUps();

    _items.clear();
    distance = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // Sums the straight pieces between samples: points at 0, 3 and 7 on a line get the
        // distances 0, 3 and 7, and the rail's length ends as 7.
        if (i > 0)
            distance += Vector3::Distance(points[i - 1], points[i]);
        const Ref<RailItem> item = RailChain::Append(_items);
        item->distance = distance;
        item->position = points[i];
        item->tangent = tangents[i];
        // Perpendicular to the direction of travel: an up of (0, 1, 0) and a tangent of (0, 0, 1)
        // give (1, 0, 0). TrackRailFollow uses it as the normal of the plane it keeps vehicles in.
        item->normal = Vector3::Cross(ups[i], tangents[i]).Normalized();
    }
    initialized = true;
}

Ref<TrackRail::RailItem> TrackRail::FindNearestItem(Vector3 point, const Ref<RailItem>& current) {
    Init();
    return RailChain::FindNearest(_items, point, current, std::less());
}

std::vector<Vector3> TrackRail::GetPoints(float step) const {
    std::vector<Vector3> kept;
    for (const Vector3 point : _spline->SamplePoints()) {
        // Measured from the last point kept, not from the previous sample. With a step of 5,
        // points at 0, 3, 6, 9 and 12 leave 0, 6 and 12; the spline's last sample can be dropped.
        if (kept.empty() || Vector3::Distance(kept.back(), point) > step)
            kept.push_back(point);
    }
    return kept;
}

} // namespace Karvo::Track
