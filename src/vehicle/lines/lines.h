#pragma once

#include "engine/spline/spline.h"
#include "foundation/prelude.h"

// What the running game keeps of the tools that lay track geometry along splines.
namespace Karvo::Levels::Lines {

/// Base of the kinds of line that a weak device may leave out.
class Line : public Scriptlet {
public:
    enum class Importance { High, Normal, Low };

    Importance importance = Importance::High;

    /// The level-of-detail bias that it needs.
    float GetLodBias() const;
};

class GeometryOwner : public Scriptlet {
public:
    /// Holds the generated meshes.
    Ref<Transform> geometry;

    /// Makes it, as a child, when there is none.
    Ref<Transform> GetGeometry();
};

class LineGenerator final : public GeometryOwner {
public:
    /// Distances along the spline.
    struct Range {
        float start = 0;
        float end = 0;
    };

    Ref<Spline> arcline;
    std::optional<std::vector<Range>> ranges;

    /// An empty list stands for the whole spline.
    std::optional<std::vector<Range>> GetRanges() const;

private:
    static const Registration registered;

    bool _showRanges = false;
};

/// Runs a profile along a guide: the profile's X is distance along the guide, from the point nearest to this object,
/// and its Y is height above this object.
class GuideLineGenerator final : public GeometryOwner {
public:
    struct Frame {
        Vector3 position;
        Vector3 tangent;
        Vector3 up;
        Vector3 normal;
    };

    Ref<Spline> guide;
    Ref<Spline> profile;

    float Length() const { return profile ? profile->Length() : 0; }
    /// At a distance along the profile.
    Frame GetPoint(float distance, Spline::Space space) const;

private:
    static const Registration registered;

    bool _show = false;
};

} // namespace Karvo::Levels::Lines
