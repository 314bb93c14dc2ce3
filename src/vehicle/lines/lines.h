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

/// The child that holds the generated meshes of `owner`, kept in `geometry`; made when there is none.
Ref<Transform> GetOrMakeGeometry(const Component& owner, Ref<Transform>& geometry);

class LineGenerator final : public Scriptlet {
public:
    /// Distances along the spline.
    struct Range {
        float start = 0;
        float end = 0;
    };

    Ref<Spline> arcline;
    /// Holds the generated meshes.
    Ref<Transform> geometry;
    std::vector<Range> ranges;

    /// An empty list stands for the whole spline.
    std::vector<Range> GetRanges() const;
    Ref<Transform> GetGeometry() { return GetOrMakeGeometry(*this, geometry); }

private:
    static const Registration registered;

    bool _showRanges = false;
};

/// Runs a profile along a guide: the profile's X is distance along the guide, from the point nearest to this object,
/// and its Y is height above this object.
class GuideLineGenerator final : public Scriptlet {
public:
    struct Frame {
        Vector3 position;
        Vector3 tangent;
        Vector3 up;
        Vector3 normal;
    };

    Ref<Spline> guide;
    Ref<Spline> profile;
    /// Holds the generated meshes.
    Ref<Transform> geometry;

    float Length() const { return profile ? profile->Length() : 0; }
    Ref<Transform> GetGeometry() { return GetOrMakeGeometry(*this, geometry); }
    /// At a distance along the profile.
    Frame GetPoint(float distance, Spline::Space space) const;

private:
    static const Registration registered;

    bool _show = false;
};

} // namespace Karvo::Levels::Lines
