#pragma once

#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/spline/spline.h"
#include "foundation/prelude.h"

/// The path of a level object: a profile of heights, laid along a guide spline from the place nearest to the object.
class RigidbodyRail final : public Zendra::Scriptlet {
public:
    struct RailItem final : Zendra::Object {
        int index = 0;
        Zendra::Weak<RailItem> prev;
        Zendra::Weak<RailItem> next;
        Zendra::Vector3 position;
        Zendra::Vector3 tangent;
        Zendra::Vector3 normal;
    };

    /// The kinematic body that it adds to its own object.
    const Zendra::Ref<Zendra::Rigidbody>& StaticBody();
    /// A new chain of items, one for each sample of the profile.
    std::vector<Zendra::Ref<RailItem>> GetPoints() const;
    /// With `current` the search follows the chain from there while it gets no farther. Absent before it has started.
    Zendra::Ref<RailItem> GetNearestPoint(Zendra::Vector3 point, const Zendra::Ref<RailItem>& current) const;

    Zendra::Ref<Zendra::Spline> guide;
    /// In its own space, X is the distance along the guide and Y the height above the object.
    Zendra::Ref<Zendra::Spline> profile;
    bool showGizmos = false;

private:
    static const Zendra::Registration registered;

    void Awake() override { StaticBody(); }
    void Start() override { _items = GetPoints(); }

    Zendra::Ref<Zendra::ConfigurableJoint> _joint;
    Zendra::Ref<Zendra::Rigidbody> _staticBody;
    std::vector<Zendra::Ref<RailItem>> _items;
};
