#pragma once

#include "engine/spline/spline.h"
#include "foundation/prelude.h"

namespace Karvo::Track {

/// The line that vehicles drive along: a spline of the scene, sampled once into a chain of items in world space.
class TrackRail final : public Scriptlet {
public:
    struct RailItem final : Object {
        int index = 0;
        /// Along the rail, from the first item.
        float distance = 0;
        Weak<RailItem> prev;
        Weak<RailItem> next;
        Vector3 position;
        Vector3 tangent;
        /// Across the rail; zero where the spline's up vector lies along its tangent.
        Vector3 normal;
    };

    /// Builds the items, once.
    void Init();
    /// With `current` the search is local: it follows the chain from there only while it gets nearer.
    Ref<RailItem> FindNearestItem(Vector3 point, const Ref<RailItem>& current);
    /// The spline's samples, thinned to lie more than `step` apart.
    std::vector<Vector3> GetPoints(float step) const;

    /// The length; 0 until the items are built.
    float distance = 0;
    bool initialized = false;

private:
    static const Registration registered;

    Ref<Spline> _spline;
    float _guideSize = 50;
    std::vector<Ref<RailItem>> _items;
};

} // namespace Karvo::Track
