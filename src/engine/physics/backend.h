#pragma once

#include "engine/physics/collider_shape.h"
#include "engine/physics/joint_rows.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <span>

namespace Zendra {

/// All that is asked of the physics library: finding contacts between shapes, and solving contacts and joint rows for
/// velocities. Each collider is a shape of its own, known by a number, so that it has its own layer, material and
/// contact calls. Nothing here depends on addresses, and so a run repeats bit for bit.
class PhysicsBackend {
public:
    static constexpr int MaxContactPoints = 4;
    /// Stands for whatever does not move in this substep.
    static constexpr int NoBody = -1;

    /// Two shapes that overlap or nearly do. The points are on the second.
    struct Touch {
        int first = 0;
        int second = 0;
        SurfacePoint points[MaxContactPoints];
        int pointCount = 0;
        /// The backend's own record of it.
        size_t record = 0;

        std::span<const SurfacePoint> Points() const { return {points, static_cast<size_t>(pointCount)}; }
        float Distance() const { return std::ranges::min(Points(), {}, &SurfacePoint::distance).distance; }
    };

    struct Body {
        /// Of the centre of mass.
        BodyPose pose;
        Vector3 velocity;
        Vector3 angularVelocity;
        float mass = 1;
        /// 1 along each world axis that is not frozen.
        Vector3 freeAxes;
        Vector3 inverseInertia;
    };

    struct Contact {
        size_t record;
        int firstBody;
        int secondBody;
        float friction;
        float bounciness;
    };

    struct Link {
        int ownBody;
        int otherBody;
        size_t firstRow;
        size_t rowCount;
    };

    /// What one substep asks of the solver. Bodies are known by their index.
    struct Problem {
        std::vector<Body> bodies;
        std::vector<Contact> contacts;
        std::vector<Link> links;
        std::vector<JointRow> rows;
        float seconds = 0;
        int iterations = 0;
    };

    PhysicsBackend();
    ~PhysicsBackend();

    /// Shapes of one `group` never touch each other.
    void SetShape(int id, ColliderShape shape, const BodyPose& pose, int group);
    void RemoveShape(int id);
    void Place(int id, const BodyPose& pose);

    /// Ordered by the shapes' numbers, and valid until the next call or a change of shapes.
    std::span<const Touch> Detect(const std::function<bool(int, int)>& mayTouch);
    /// Changes the bodies' velocities, and their poses where they overlap deeply.
    void Solve(Problem& problem);
    /// Wall time spent in the calls of every backend since the process began: the time inside the physics library,
    /// against which benchmarks weigh the rest of a frame.
    static std::chrono::nanoseconds TimeInLibrary();

    /// The shapes whose bounds meet these, in order.
    std::vector<int> ShapesNear(const Bounds& bounds) const;
    std::optional<SurfacePoint> Raycast(int id, const Ray& ray, float maxDistance) const;
    bool OverlapsSphere(int id, Vector3 center, float radius);

private:
    struct State;

    std::unique_ptr<State> _state;
};

} // namespace Zendra
