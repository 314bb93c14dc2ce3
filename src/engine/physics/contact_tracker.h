#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/collider_shape.h"

#include <map>
#include <span>
#include <typeinfo>
#include <unordered_map>

namespace Zendra {

/// Remembers which colliders touch, and makes the contact calls from how that changes between steps.
class ContactTracker {
public:
    struct Side {
        Ref<Collider> collider;
        Ref<Rigidbody> body;
    };

    /// The first report of a pair in a step counts. The points are on `second`; `velocity` is second less first.
    void Report(const Side& first, const Side& second, bool isTrigger, Vector3 velocity,
                std::span<const SurfacePoint> points);
    /// A solid pair that was not reported lasts, without calls, if it is `resting`.
    void EndStep(const std::function<bool(const Collider&, const Collider&)>& resting);
    void Deliver();

private:
    enum class Phase { Exit, Enter, Stay };

    struct Pair {
        Side first;
        Side second;
        bool isTrigger = false;
        Phase phase = Phase::Enter;
        bool reported = false;
        Vector3 velocity;
        std::vector<SurfacePoint> points;
    };

    void Notify(const Pair& pair, bool toFirst);
    void GatherListeners(const Side& side);
    static Collision Describe(const Pair& pair, bool forFirst);

    std::map<std::tuple<int, int, bool>, Pair> _pairs;
    struct Listener {
        Ref<Component> component;
        /// The same object, kept by `component`.
        IContactListener* calls;
    };
    std::vector<Listener> _listeners;
    /// Whether each class of component met so far listens: a cast that fails costs far more than the lookup.
    std::unordered_map<const std::type_info*, bool> _listenerClasses;
};

} // namespace Zendra
