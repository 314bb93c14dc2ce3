/*
 * Drives Bullet's broadphase, contact algorithms and impulse solver directly, without one of its
 * worlds, to find contacts between collider shapes and to solve them together with joint rows.
 * Shapes sit in a map by number, each with a proxy in the broadphase. Detect walks the overlapping
 * pairs and fills two lists: touches for the caller, and records that keep Bullet's manifolds.
 * Solve gets contacts that name those records by index, so it has to follow the Detect that they
 * came from, with no change of shapes and no OverlapsSphere between. Bodies are loaded afresh from
 * the Problem for each Solve, and the results are written back into it.
 */
#include "engine/physics/backend.h"

#include "engine/physics/shape_tests.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletDynamicsCommon.h>

namespace Zendra {
namespace {

using Kind = ColliderShape::Kind;

/// Shapes nearer than this get contact points.
constexpr float contactRangeMetres = 0.02f;
// Bullet adds this margin outside a hull's vertices; its default of 0.04 would leave a visible gap
// under a resting hull.
constexpr float hullMarginMetres = 0.002f;
// The share of an overlap that the solver sets out to remove in one step: of 5 mm, 1 mm.
constexpr float contactErrorReduction = 0.2f;
/// Slower impacts do not bounce, so that a bouncy body comes to rest.
constexpr float minBounceSpeed = 1;

/// Read by benchmarks; atomic, should a test step worlds on other threads.
std::atomic<int64_t> nanosecondsInLibrary = 0;

/// Adds the time of its scope to `nanosecondsInLibrary`, unless it is inside another.
class LibraryTimer {
public:
    LibraryTimer() { ++depth; }
    LibraryTimer(const LibraryTimer&) = delete;
    LibraryTimer& operator=(const LibraryTimer&) = delete;
    ~LibraryTimer() {
        // SetShape calls RemoveShape within its own timer: the inner timer takes the depth from 2
        // to 1 and returns, the outer one takes it to 0 and adds the whole time, so nothing counts
        // twice.
        if (--depth > 0)
            return;
        const auto spent = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - _start);
        // Nothing but the sum is shared through this counter, so relaxed order is enough.
        nanosecondsInLibrary.fetch_add(spent.count(), std::memory_order_relaxed);
    }

private:
    using Clock = std::chrono::steady_clock;
    // One per thread, so that a call on another thread does not make this one look nested.
    static thread_local inline int depth = 0;
    Clock::time_point _start = Clock::now();
};

btVector3 ToBullet(Vector3 vector) {
    return {vector.x, vector.y, vector.z};
}

btTransform ToBullet(const BodyPose& pose) {
    const Quaternion turn = pose.rotation;
    return btTransform(btQuaternion(turn.x, turn.y, turn.z, turn.w), ToBullet(pose.position));
}

Vector3 FromBullet(const btVector3& vector) {
    return {vector.x(), vector.y(), vector.z()};
}

BodyPose FromBullet(const btTransform& transform) {
    // Bullet keeps the rotation as a matrix, so this quaternion is computed anew and can differ
    // from the one that went in, by rounding or by the sign of all four parts.
    const btQuaternion turn = transform.getRotation();
    return {FromBullet(transform.getOrigin()), {turn.x(), turn.y(), turn.z(), turn.w()}};
}

/// Deletes a shape of the library. The static analyzer takes the library's own operator delete for a use of the
/// memory that it frees, so there it is spelt out: the destructor, then the library's free.
struct DeleteSolid {
    void operator()(btCollisionShape* solid) const {
#ifdef __clang_analyzer__
        solid->~btCollisionShape();
        btAlignedFree(solid);
#else
        delete solid;
#endif
    }
};
using Solid = std::unique_ptr<btCollisionShape, DeleteSolid>;

/// A collider's shape at its pose. It stays where it is made: the library points into it.
struct Shape {
    // MakeSolid runs in the middle of this list: it reads `geometry` and fills `triangles`, so
    // both must stay declared before `solid`.
    Shape(int id, ColliderShape description, int group)
        : id(id), group(group), geometry(std::move(description)), solid(MakeSolid()) {
        object.setCollisionShape(solid.get());
        object.setUserPointer(this);
    }

    // The way back from Bullet's objects to ours. It works for objects that belong to a Shape; the
    // solver's bodies carry no such pointer, so it must not be asked about a manifold while Solve
    // has bodies in it.
    static Shape& Of(const btCollisionObject* object) { return *static_cast<Shape*>(object->getUserPointer()); }
    static Shape& Of(const btBroadphaseProxy* proxy) { return *static_cast<Shape*>(proxy->m_clientObject); }

    // Keeps the pose, Bullet's transform and the bounds in step. The broadphase is not told: for a
    // shape with a proxy the caller passes the new bounds on, as Place does.
    void MoveTo(const BodyPose& place) {
        pose = place;
        object.setWorldTransform(ToBullet(place));
        solid->getAabb(object.getWorldTransform(), low, high);
        // Both shapes of a pair are widened, so they are paired at gaps of up to 0.04 along an
        // axis, which covers the 0.02 within which points are made.
        low -= ToBullet(Vector3::One * contactRangeMetres);
        high += ToBullet(Vector3::One * contactRangeMetres);
    }

    // The wrapper refers to this shape's transform and so must not outlive it. Bullet forbids
    // copying one, hence the return by braces. The -1s say that this is a whole shape, not a part
    // of another.
    btCollisionObjectWrapper Wrapper() const {
        return {nullptr, solid.get(), &object, object.getWorldTransform(), -1, -1};
    }

    Solid MakeSolid() {
        const Vector3 extents = geometry.extents;
        const auto vertexCount = static_cast<int>(geometry.vertices.size());
        switch (geometry.kind) {
        case Kind::Box: return Solid(new btBoxShape(ToBullet(extents)));
        case Kind::Sphere: return Solid(new btSphereShape(extents.x));
        // Bullet wants the distance between the centres of the caps, while `extents.y` is half of
        // the full height. A radius of 0.5 and a half height of 1 give 2 * (1 - 0.5) = 1, and with
        // the caps 2 in all. `extents.y` must not be less than the radius.
        case Kind::Capsule: return Solid(new btCapsuleShape(extents.x, 2 * (extents.y - extents.x)));
        case Kind::Triangles:
            // The array points into the vectors of `geometry` and copies nothing, so they must not
            // be empty, nor change while the shape lives.
            triangles.emplace(static_cast<int>(geometry.indices.size() / 3), geometry.indices.data(), 3 * sizeof(int),
                              vertexCount, &geometry.vertices.front().x, sizeof(Vector3));
            return Solid(new btBvhTriangleMeshShape(&*triangles, false));
        case Kind::Hull: {
            auto hull = std::make_unique<btConvexHullShape>(&geometry.vertices.front().x, vertexCount, sizeof(Vector3));
            hull->setMargin(hullMarginMetres);
            // The constructor has already cached bounds with the default margin, and setMargin
            // does not renew them.
            hull->recalcLocalAabb();
            return Solid(hull.release());
        }
        case Kind::Empty: break;
        }
        return Solid(new btEmptyShape());
    }

    int id;
    int group;
    ColliderShape geometry;
    BodyPose pose;
    // World bounds, already widened by the contact range.
    btVector3 low, high;
    // Used by `solid` and itself pointing into `geometry`. Members die in reverse order, so what
    // is pointed at goes last.
    std::optional<btTriangleIndexVertexArray> triangles;
    Solid solid;
    btCollisionObject object;
    // Owned by the broadphase and given back in RemoveShape. It stays null for the passing sphere
    // of OverlapsSphere, which never enters the broadphase.
    btBroadphaseProxy* proxy = nullptr;
};

/// Gathers the nearest point of each triangle, as seen from `center`.
struct NearTriangles final : btTriangleCallback {
    NearTriangles(Vector3 center, float reach, std::vector<SurfacePoint>& points)
        : center(center), reach(reach), points(points) {}

    void processTriangle(btVector3* corners, int /*part*/, int /*index*/) override {
        // Moves the corners so that the sphere's centre is the origin, from which the distance is
        // then measured.
        const auto corner = [&](int index) { return FromBullet(corners[index]) - center; };
        const auto nearest = ShapeTests::NearestOnTriangle(corner(0), corner(1), corner(2));
        // Bullet picks triangles by a cube around the sphere, whose corners are 1.73 times `reach`
        // away, so some that it offers are too far.
        if (nearest && nearest->distance <= reach)
            points.push_back(*nearest);
    }

    Vector3 center;
    float reach;
    std::vector<SurfacePoint>& points;
};

// Detect and OverlapsSphere both choose by this, so a sphere meets a given shape by the same test
// in either. Two spheres, or a sphere and a hull or capsule, go to Bullet.
bool HasExactSphereTest(const Shape& shape) {
    return shape.geometry.kind == Kind::Box || shape.geometry.kind == Kind::Triangles;
}

/// The points of a box or a mesh that a sphere touches, or is within the contact range of.
void TouchSphere(const Shape& shape, Vector3 worldCenter, float radius, std::vector<SurfacePoint>& points) {
    // Works in the shape's own space, where a box is aligned to the axes and a mesh's vertices lie
    // as stored.
    const Vector3 center = shape.pose.rotation.Inverse() * (worldCenter - shape.pose.position);
    const float reach = radius + contactRangeMetres;
    points.clear();
    if (shape.geometry.kind == Kind::Triangles) {
        NearTriangles gather(center, reach, points);
        static_cast<const btBvhTriangleMeshShape&>(*shape.solid)
            .processAllTriangles(&gather, ToBullet(center - Vector3::One * reach),
                                 ToBullet(center + Vector3::One * reach));
        // A Bullet manifold holds four points and so does the array in Touch, while a sphere on a
        // fine mesh may be near many triangles.
        ShapeTests::DropHiddenPoints(points, PhysicsBackend::MaxContactPoints);
    } else if (const auto nearest = ShapeTests::NearestOnBox(center, shape.geometry.extents);
               nearest.distance <= reach) {
        points.push_back(nearest);
    }
    // Back to world space. The order matters: the point needs the turned normal and the distance
    // from the centre, before the radius comes off. For a sphere of radius 0.5 with its centre at
    // height 0.51 over a floor at 0, the point lies 0.51 below the centre, at height 0, and the
    // distance becomes 0.01, the gap.
    for (SurfacePoint& point : points) {
        point.normal = shape.pose.rotation * point.normal;
        point.point = worldCenter - point.normal * point.distance;
        point.distance -= radius;
    }
}

struct GroupFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override {
        // This callback replaces Bullet's own test of filter bits, so those given to createProxy
        // decide nothing. Bullet asks when it forms a pair, so a shape changes group by way of
        // SetShape, which makes a new proxy.
        return Shape::Of(first).group != Shape::Of(second).group;
    }
};

/// Hands a joint's rows to the solver.
class RowConstraint final : public btTypedConstraint {
public:
    // The rows are not copied. They belong to the Problem, which must last until the solve is
    // over.
    RowConstraint(btRigidBody& own, btRigidBody& other, std::span<const JointRow> rows)
        : btTypedConstraint(D6_CONSTRAINT_TYPE, own, other), _rows(rows) {}

private:
    // The solver reserves as many rows as this says, and getInfo2 must fill exactly those.
    void getInfo1(btConstraintInfo1* info) override { *info = {static_cast<int>(_rows.size()), 0}; }

    // The pointers lead into the first of the solver's own rows; the same field of the next row is
    // `rowskip` floats further on.
    void getInfo2(btConstraintInfo2* info) override {
        for (int at = 0; const JointRow& row : _rows) {
            const auto put = [at](btScalar* column, Vector3 value) {
                column[at] = value.x;
                column[at + 1] = value.y;
                column[at + 2] = value.z;
            };
            put(info->m_J1linearAxis, row.linear);
            put(info->m_J1angularAxis, row.ownAngular);
            // The row pushes the two bodies in opposite directions. The other body's angular axis
            // is passed as it is, so it must already carry its sign.
            put(info->m_J2linearAxis, -row.linear);
            put(info->m_J2angularAxis, row.otherAngular);
            // Bullet takes this as the speed wanted along the row and itself subtracts the speed
            // that the bodies have.
            info->m_constraintError[at] = row.targetSpeed;
            info->cfm[at] = row.softness;
            info->m_lowerLimit[at] = row.minImpulse;
            info->m_upperLimit[at] = row.maxImpulse;
            at += info->rowskip;
        }
    }

    // Pure virtual in the base class, so both must exist. Limits and softness come with the rows
    // instead.
    void setParam(int /*number*/, btScalar /*value*/, int /*axis*/) override {}
    btScalar getParam(int /*number*/, int /*axis*/) const override { return 0; }

    std::span<const JointRow> _rows;
};

/// The library leaves a row's softness out of its effective mass, and so diverges on springs. This puts it in.
class Solver final : public btSequentialImpulseConstraintSolver {
    void convertJoints(btTypedConstraint** joints, int count, const btContactSolverInfo& settings) override {
        btSequentialImpulseConstraintSolver::convertJoints(joints, count, settings);
        for (int index = 0; index < m_tmpSolverNonContactConstraintPool.size(); ++index) {
            btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[index];
            // The base class has filled the joint rows by now, with m_jacDiagABInv = 1 / K for a
            // row of effective inverse mass K. The share turns it into 1 / (K + softness). With K
            // = 1, softness 3 and a wanted speed of 4, the share is 0.25: the right side falls
            // from 4 to 1 and the first pass already gives the impulse 1, which solves (1 + 3) * 1
            // = 4. A row without softness keeps its values.
            const float share = 1 / (1 + row.m_cfm * row.m_jacDiagABInv);
            row.m_rhs *= share;
            row.m_jacDiagABInv *= share;
            // Has to come last, as it needs the new m_jacDiagABInv: the solver subtracts m_cfm
            // times the impulse so far without scaling it. In the example this is 3 * 0.25 = 0.75.
            row.m_cfm *= row.m_jacDiagABInv;
        }
    }
};

// Bullet allocates these pools whole for each configuration, with 4096 entries by default. The
// size is no limit: when a pool is full, the dispatcher takes memory from the heap.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

} // namespace

struct PhysicsBackend::State {
    State() {
        // With this flag a small shape would get a contact range in proportion to its size.
        // Without it, manifolds use Bullet's global 0.02, the same as contactRangeMetres.
        dispatcher.setDispatcherFlags(dispatcher.getDispatcherFlags() &
                                      ~btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }

    void DetectSphere(const Shape& sphere, const Shape& other) {
        TouchSphere(other, sphere.pose.position, sphere.geometry.extents.x, spherePoints);
        if (spherePoints.empty())
            return;
        // Made anew at each detection, with the sphere as the first body whichever way round the
        // pair was. The large threshold lets the solver take points that still have a gap.
        btPersistentManifold& manifold =
            sphereManifolds.emplace_back(&sphere.object, &other.object, 0, contactRangeMetres, BT_LARGE_FLOAT);
        for (const SurfacePoint& found : spherePoints) {
            // The local positions stay zero: they serve to carry points over to a later step,
            // which these manifolds do not live to see.
            btManifoldPoint point({0, 0, 0}, {0, 0, 0}, ToBullet(found.normal), found.distance);
            // The sphere's side of the gap: for a floor point at height 0 and a distance of 0.01
            // it is at 0.01.
            point.m_positionWorldOnA = ToBullet(found.point + found.normal * found.distance);
            point.m_positionWorldOnB = ToBullet(found.point);
            manifold.addManifoldPoint(point);
        }
        Report(manifold);
    }

    void DetectOthers(btBroadphasePair& pair, const Shape& first, const Shape& second) {
        const btCollisionObjectWrapper a = first.Wrapper();
        const btCollisionObjectWrapper b = second.Wrapper();
        // The algorithm stays with the pair, and its manifold with it, so contact points carry
        // over from one detection to the next until the pair is cleaned or a shape removed.
        if (!pair.m_algorithm)
            pair.m_algorithm = dispatcher.findAlgorithm(&a, &b, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        btManifoldResult result(&a, &b);
        pair.m_algorithm->processCollision(&a, &b, btDispatcherInfo(), &result);
        // getAllContactManifolds appends, so the last pair's manifolds must go first.
        pairManifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(pairManifolds);
        for (int index = 0; index < pairManifolds.size(); ++index)
            Report(*pairManifolds[index]);
    }

    void Report(btPersistentManifold& manifold) {
        if (manifold.getNumContacts() == 0)
            return;
        Touch& touch = touches.emplace_back();
        // Read from the manifold, not from the pair, because an algorithm may hold the two the
        // other way round, and the points and normals follow the manifold.
        touch.first = Shape::Of(manifold.getBody0()).id;
        touch.second = Shape::Of(manifold.getBody1()).id;
        // The index of the record pushed at the end of this method; nothing may be added to
        // `records` in between.
        touch.record = records.size();
        for (; touch.pointCount < manifold.getNumContacts(); ++touch.pointCount) {
            const btManifoldPoint& point = manifold.getContactPoint(touch.pointCount);
            touch.points[touch.pointCount] = {FromBullet(point.m_positionWorldOnB), FromBullet(point.m_normalWorldOnB),
                                              point.getDistance()};
        }
        records.push_back({&manifold, manifold.getBody0(), manifold.getBody1()});
    }

    btRigidBody& BodyAt(int index) { return index == NoBody ? ground : bodies[index]; }

    void LoadBodies(std::span<const Body> moving) {
        // The pool grows to the largest problem so far and is then reused. setFlags replaces the
        // whole set, so it also turns off the gyroscopic forces that Bullet enables by default.
        while (bodies.size() < moving.size())
            bodies.emplace_back(1, nullptr, nullptr).setFlags(BT_DISABLE_WORLD_GRAVITY);
        solvedBodies.clear();
        for (size_t index = 0; const Body& from : moving) {
            btRigidBody& body = bodies[index++];
            // The order matters. setMassProps, given no inertia, zeroes the inverse inertia, so
            // the real one is set after it; setCenterOfMassTransform then turns that into world
            // axes for the new rotation.
            body.setMassProps(from.mass, {0, 0, 0});
            body.setLinearFactor(ToBullet(from.freeAxes));
            body.setInvInertiaDiagLocal(ToBullet(from.inverseInertia));
            body.setCenterOfMassTransform(ToBullet(from.pose));
            body.setLinearVelocity(ToBullet(from.velocity));
            body.setAngularVelocity(ToBullet(from.angularVelocity));
            solvedBodies.push_back(&body);
        }
    }

    /// The solver takes the bodies from the manifolds, so these point at bodies in place of shapes while it runs.
    void LoadContacts(std::span<const Contact> contacts) {
        solvedManifolds.clear();
        for (const Contact& contact : contacts) {
            btPersistentManifold& manifold = *records[contact.record].manifold;
            manifold.setBodies(&BodyAt(contact.firstBody), &BodyAt(contact.secondBody));
            for (int index = 0; index < manifold.getNumContacts(); ++index) {
                // Set on the points themselves, as these are what the solver reads, and set again
                // for each Solve, since a lasting manifold still has the previous values.
                manifold.getContactPoint(index).m_combinedFriction = contact.friction;
                manifold.getContactPoint(index).m_combinedRestitution = contact.bounciness;
            }
            solvedManifolds.push_back(&manifold);
        }
    }

    void LoadLinks(std::span<const Link> links, std::span<const JointRow> rows) {
        constraints.clear();
        solvedConstraints.clear();
        for (const Link& link : links) {
            // A deque does not move its elements as it grows, so these pointers hold while more
            // links are added.
            solvedConstraints.push_back(&constraints.emplace_back(BodyAt(link.ownBody), BodyAt(link.otherBody),
                                                                  rows.subspan(link.firstRow, link.rowCount)));
        }
    }

    struct Record {
        btPersistentManifold* manifold;
        const btCollisionObject* first;
        const btCollisionObject* second;
    };

    btDefaultCollisionConfiguration configuration{SmallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    GroupFilter filter;
    btDbvtBroadphase broadphase;
    // The nodes of a map stay where they are, as the pointers to shapes inside Bullet require.
    std::map<int, Shape> shapes;

    std::vector<Touch> touches;
    // Indexed by Touch::record. Keeps the shapes of each manifold, so that Solve can put them
    // back.
    std::vector<Record> records;
    std::vector<SurfacePoint> spherePoints;
    // A deque, since `records` points at its elements while more are added.
    std::deque<btPersistentManifold> sphereManifolds;
    btManifoldArray pairManifolds;

    Solver solver;
    btRigidBody ground{0, nullptr, nullptr};
    std::deque<btRigidBody> bodies;
    std::deque<RowConstraint> constraints;
    std::vector<btCollisionObject*> solvedBodies;
    std::vector<btPersistentManifold*> solvedManifolds;
    std::vector<btTypedConstraint*> solvedConstraints;
};

PhysicsBackend::PhysicsBackend() : _state(std::make_unique<State>()) {}

PhysicsBackend::~PhysicsBackend() {
    // destroyProxy also frees what the dispatcher holds for the shape's pairs, so this is done
    // while both broadphase and dispatcher are alive.
    while (!_state->shapes.empty())
        RemoveShape(_state->shapes.begin()->first);
}

void PhysicsBackend::SetShape(int id, ColliderShape description, const BodyPose& pose, int group) {
    const LibraryTimer timer;
    // Replacing a shape drops its pairs and their kept contact points; a mere move goes through
    // Place, which keeps them. An empty description just removes the shape.
    RemoveShape(id);
    if (description.kind == Kind::Empty)
        return;
    Shape& shape = _state->shapes.try_emplace(id, id, std::move(description), group).first->second;
    // Comes before createProxy, which takes the bounds computed here.
    shape.MoveTo(pose);
    shape.proxy = _state->broadphase.createProxy(shape.low, shape.high, shape.solid->getShapeType(), &shape,
                                                 btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter,
                                                 &_state->dispatcher);
}

void PhysicsBackend::RemoveShape(int id) {
    const LibraryTimer timer;
    // The extracted node keeps the Shape alive while the broadphase lets go of it. Its manifolds
    // are freed too, so touches and records from before are no longer valid. An unknown number is
    // ignored.
    if (const auto node = _state->shapes.extract(id))
        _state->broadphase.destroyProxy(node.mapped().proxy, &_state->dispatcher);
}

void PhysicsBackend::Place(int id, const BodyPose& pose) {
    const LibraryTimer timer;
    const auto found = _state->shapes.find(id);
    if (found == _state->shapes.end())
        return;
    Shape& shape = found->second;
    shape.MoveTo(pose);
    _state->broadphase.setAabb(shape.proxy, shape.low, shape.high, &_state->dispatcher);
}

std::span<const PhysicsBackend::Touch> PhysicsBackend::Detect(const std::function<bool(int, int)>& mayTouch) {
    const LibraryTimer timer;
    State& state = *_state;
    state.touches.clear();
    state.records.clear();
    state.sphereManifolds.clear();
    state.broadphase.calculateOverlappingPairs(&state.dispatcher);

    btOverlappingPairCache& cache = *state.broadphase.getOverlappingPairCache();
    // Cleaning a pair frees its algorithm but leaves it in the array, so the indices hold.
    // `mayTouch` is called inside the loop and must not add, remove or place shapes.
    for (int index = 0; index < cache.getNumOverlappingPairs(); ++index) {
        btBroadphasePair& pair = cache.getOverlappingPairArray()[index];
        const Shape& first = Shape::Of(pair.m_pProxy0);
        const Shape& second = Shape::Of(pair.m_pProxy1);
        // When the library drops a parted pair depends on addresses, so its old points go at once.
        if (!TestAabbAgainstAabb2(first.low, first.high, second.low, second.high))
            cache.cleanOverlappingPair(pair, &state.dispatcher);
        else if (!mayTouch(first.id, second.id))
            continue;
        else if (first.geometry.kind == Kind::Sphere && HasExactSphereTest(second))
            state.DetectSphere(first, second);
        else if (second.geometry.kind == Kind::Sphere && HasExactSphereTest(first))
            state.DetectSphere(second, first);
        else
            state.DetectOthers(pair, first, second);
    }
    // The records are not sorted along. If touches (5, 2) and (1, 9) were found in that order,
    // they end up swapped, with records 1 and 0.
    std::ranges::sort(state.touches, {}, [](const Touch& touch) { return std::pair(touch.first, touch.second); });
    return state.touches;
}

void PhysicsBackend::Solve(Problem& problem) {
    const LibraryTimer timer;
    State& state = *_state;
    // The bodies come first, because contacts and links look them up by index.
    state.LoadBodies(problem.bodies);
    state.LoadContacts(problem.contacts);
    state.LoadLinks(problem.links, problem.rows);

    btContactSolverInfo settings;
    settings.m_timeStep = problem.seconds;
    settings.m_numIterations = problem.iterations;
    settings.m_erp2 = contactErrorReduction;
    settings.m_restitutionVelocityThreshold = minBounceSpeed;
    // By default Bullet applies friction along one direction of the contact plane; this adds the
    // second.
    settings.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    const auto count = [](const auto& items) { return static_cast<int>(items.size()); };
    state.solver.solveGroup(state.solvedBodies.data(), count(state.solvedBodies), state.solvedManifolds.data(),
                            count(state.solvedManifolds), state.solvedConstraints.data(),
                            count(state.solvedConstraints), settings, nullptr, &state.dispatcher);

    // Covers all records, solved or not. At the next detection Bullet compares a manifold's bodies
    // with the shapes to tell which is first, and Report looks up their numbers, so no solver body
    // may remain.
    for (const State::Record& record : state.records)
        record.manifold->setBodies(record.first, record.second);
    for (size_t index = 0; Body & body : problem.bodies) {
        const btRigidBody& solved = state.bodies[index++];
        body.velocity = FromBullet(solved.getLinearVelocity());
        body.angularVelocity = FromBullet(solved.getAngularVelocity());
        // Bullet moves a body here just where an overlap is deep enough for its split impulse.
        // Otherwise the transform equals the one loaded, and keeping the pose spares it the
        // rounding of a trip through a matrix.
        if (!(solved.getWorldTransform() == ToBullet(body.pose)))
            body.pose = FromBullet(solved.getWorldTransform());
    }
}

std::chrono::nanoseconds PhysicsBackend::TimeInLibrary() {
    return std::chrono::nanoseconds(nanosecondsInLibrary.load(std::memory_order_relaxed));
}

std::vector<int> PhysicsBackend::ShapesNear(const Bounds& bounds) const {
    const LibraryTimer timer;
    struct Gather final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            ids.push_back(Shape::Of(proxy).id);
            return true;
        }
        std::vector<int> ids;
    } gather;
    // The broadphase holds widened bounds, so this may include shapes that lie slightly outside.
    _state->broadphase.aabbTest(ToBullet(bounds.Min()), ToBullet(bounds.Max()), gather);
    std::ranges::sort(gather.ids);
    // A member of a local object is not moved by a plain return, so the move is spelt out.
    return std::move(gather.ids);
}

std::optional<SurfacePoint> PhysicsBackend::Raycast(int id, const Ray& ray, float maxDistance) const {
    const LibraryTimer timer;
    // Throws for an unknown number, unlike Place, which ignores it.
    Shape& shape = _state->shapes.at(id);
    const Quaternion toLocal = shape.pose.rotation.Inverse();
    // A rotation keeps lengths, so distances along the local ray hold in the world too.
    const Ray local(toLocal * (ray.origin - shape.pose.position), toLocal * ray.direction);
    const auto hit = [&](float distance, Vector3 localPoint, Vector3 localNormal) -> std::optional<SurfacePoint> {
        // An entry behind the origin is no hit, so a ray that starts inside a box or sphere does
        // not report it.
        if (distance < 0 || distance > maxDistance)
            return std::nullopt;
        return SurfacePoint{shape.pose * localPoint, shape.pose.rotation * localNormal, distance};
    };

    const Kind kind = shape.geometry.kind;
    const Vector3 extents = shape.geometry.extents;
    if (kind == Kind::Box || kind == Kind::Sphere) {
        const auto span =
            kind == Kind::Box ? ShapeTests::CrossBox(local, extents) : ShapeTests::CrossSphere(local, extents.x);
        return span ? hit(span->entry, local.GetPoint(span->entry), span->entryNormal) : std::nullopt;
    }

    // The library loses precision over a long ray, so it gets only the part that is near the shape.
    const auto span = ShapeTests::CrossBox(local, extents + Vector3::One);
    if (!span)
        return std::nullopt;
    // For a capsule of half height 1, hit along its axis from 1000 m away, the grown box spans 998
    // to 1002, and Bullet tests just those 4 m. Nothing is left if the box is behind the origin or
    // beyond `maxDistance`.
    const float from = std::max(span->entry, 0.0f);
    const float to = std::min(span->exit, maxDistance);
    if (from >= to)
        return std::nullopt;
    const btTransform start = ToBullet(BodyPose{local.GetPoint(from)});
    const btTransform end = ToBullet(BodyPose{local.GetPoint(to)});
    btCollisionWorld::ClosestRayResultCallback result(start.getOrigin(), end.getOrigin());
    // The ray is already in the shape's space, so the shape is tested at the identity pose and the
    // results are local as well.
    btCollisionWorld::rayTestSingle(start, end, &shape.object, shape.solid.get(), ToBullet(BodyPose()), result);
    if (!result.hasHit())
        return std::nullopt;
    // The fraction counts along the shortened part: 0.25 between 998 and 1002 is a distance of
    // 999.
    return hit(Math::Lerp(from, to, result.m_closestHitFraction), FromBullet(result.m_hitPointWorld),
               FromBullet(result.m_hitNormalWorld));
}

bool PhysicsBackend::OverlapsSphere(int id, Vector3 center, float radius) {
    const LibraryTimer timer;
    State& state = *_state;
    const Shape& shape = state.shapes.at(id);
    if (HasExactSphereTest(shape)) {
        TouchSphere(shape, center, radius, state.spherePoints);
        // Points within the contact range count as found even with a gap, so the sign of the
        // distance decides.
        return !state.spherePoints.empty() && state.spherePoints.front().distance <= 0;
    }

    Shape sphere(0, {Kind::Sphere, {}, Vector3::One * radius}, 0);
    sphere.MoveTo({center});
    btBroadphasePair pair;
    // This discards the results of the last Detect, which must run again before the next Solve.
    state.touches.clear();
    state.records.clear();
    state.DetectOthers(pair, sphere, shape);
    // The pair is local and does not free its algorithm by itself, and the manifold still refers
    // to the local sphere. The touch holds copies of the points, so it can be read afterwards.
    state.broadphase.getOverlappingPairCache()->cleanOverlappingPair(pair, &state.dispatcher);
    return !state.touches.empty() && state.touches.front().Distance() <= 0;
}

} // namespace Zendra
