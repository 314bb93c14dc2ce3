/*
 * Keeps the physics world in agreement with the scene and answers queries about it. Bodies,
 * colliders and joints are entered in maps by instance id, and changes to them mostly set flags
 * that the next read acts on. Reading compares transform revisions, so what has not changed costs
 * little; bodies are read before colliders, whose poses build on them. Writing records the
 * revision that it causes, so that the next read does not take the simulation's own work for a
 * move by code. Queries read the scene first, then narrow the backend's nearby shapes by an exact
 * test.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/hooks.h"
#include "engine/core/time.h"
#include "engine/physics/bounded.h"

// The world's dealings with the scene. The simulation itself is in physics_step.cpp.
namespace Zendra {
namespace {

/// A body that code moves farther than this appears at its new place; it is not shown on the way.
constexpr float teleportMetres = 2;
/// World scales round differently as an object turns.
constexpr float scaleTolerance = 1e-4f;

PerBoot<PhysicsWorld> world;

// Checking first keeps a frame from creating a world that nothing has asked for.
const FrameHook simulate(FramePhase::Physics, [] {
    if (world.Exists())
        world->Step(Time::DeltaTime());
});

BodyPose WorldPose(const Transform& transform) {
    return {Bounded(transform.Position(), MaxPhysicsMetres), transform.Rotation().Normalized()};
}

// The tolerance grows with the first vector: at a length of 100 it is 0.01, and at zero only an
// equal vector is near.
bool IsNear(Vector3 a, Vector3 b) {
    return Vector3::Distance(a, b) <= scaleTolerance * a.Magnitude();
}

// Counts the body's own transform too, so a body at the root has depth 1.
int Depth(const Rigidbody& body) {
    int depth = 0;
    for (const Transform* above = body.GetTransform().Get(); above; above = above->Parent().Get())
        ++depth;
    return depth;
}

} // namespace

PhysicsWorld& PhysicsWorld::Instance() {
    return *world;
}

PhysicsWorld::PhysicsWorld() {
    _layerMatrix.fill(LayerMask::Everything());
}

// Each flag has its own reader, which clears it: ReadScene, ReadJoints, Bodies and WriteScene. One
// shared flag would be cleared by the first of them and missed by the rest.
void PhysicsWorld::Add(Rigidbody& body) {
    _bodies[body.InstanceId()] = &body;
    _bodiesChanged = _jointBodiesChanged = _bodyListIsStale = _writeOrderIsStale = true;
}

void PhysicsWorld::Remove(Rigidbody& body) {
    _bodies.erase(body.InstanceId());
    _bodiesChanged = _jointBodiesChanged = _bodyListIsStale = _writeOrderIsStale = true;
    // What was joined to this body from the other side may now be free to move, so it must not
    // stay asleep.
    for (const auto& [id, joint] : _joints) {
        if (joint->_connectedBody == &body)
            joint->WakeBodies();
    }
}

// The proxy is empty until the next ReadScene gives it a pose and hands its shape to the backend.
void PhysicsWorld::Add(Collider& collider) {
    _proxies[collider.InstanceId()].collider = &collider;
}

void PhysicsWorld::Remove(Collider& collider) {
    // Taking the node out keeps the body at hand after the collider has left the map. That body
    // has lost a shape, so its mass must be spread anew.
    if (const auto node = _proxies.extract(collider.InstanceId()); node && node.mapped().body)
        node.mapped().body->_distributionIsStale = true;
    _backend.RemoveShape(collider.InstanceId());
}

void PhysicsWorld::Add(Joint& joint) {
    _joints[joint.InstanceId()] = &joint;
    _jointBodiesChanged = true;
}

void PhysicsWorld::Remove(Joint& joint) {
    _joints.erase(joint.InstanceId());
    _jointBodiesChanged = true;
    // The joint may have been all that held these bodies in place. Either may be null.
    for (const Ref<Rigidbody>& body : {joint.GetComponent<Rigidbody>(), joint._connectedBody}) {
        if (body)
            body->WakeUp();
    }
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    if (!gravity.IsFinite())
        throw RangeError("Gravity must be finite.");
    // The new value is stored either way, but setting the same gravity again wakes nobody.
    if (std::exchange(_gravity, gravity) == gravity)
        return;
    for (const auto& [id, body] : _bodies)
        body->WakeUp();
}

// Interact looks only in the row of the first collider's layer, so both rows must agree. For
// layers 2 and 5, bit 5 changes in row 2 and bit 2 in row 5.
void PhysicsWorld::SetLayersCollide(int first, int second, bool collide) {
    LayerMask& firstRow = At(_layerMatrix, first);
    LayerMask& secondRow = At(_layerMatrix, second);
    const auto set = [collide](LayerMask& row, int layer) {
        const int32_t bit = LayerMask::Of(layer).value;
        row = collide ? row.value | bit : row.value & ~bit;
    };
    set(firstRow, second);
    set(secondRow, first);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask layers) {
    if (!ray.origin.IsFinite() || !ray.direction.IsFinite() || ray.direction == Vector3::Zero)
        return std::nullopt;
    ReadScene();
    // The default distance is infinite, and the limit gives the search box in Cast a finite size.
    return Cast(ray, BoundedAmount(maxDistance, MaxPhysicsMetres),
                [layers](const Proxy& proxy) { return layers.Contains(proxy.layer); });
}

// Does not read the scene, so FreeTravel can call it in the middle of a step, when the proxies are
// ahead of the transforms.
std::optional<RaycastHit> PhysicsWorld::Cast(const Ray& ray, float maxDistance,
                                             const std::function<bool(const Proxy&)>& accepts) const {
    // The box around the whole ray picks the candidates; the backend then tests the ray against
    // each accepted shape.
    Bounds reach(ray.origin, Vector3::Zero);
    reach.Encapsulate(ray.GetPoint(maxDistance));
    // A long box rounds its near end.
    reach.extents += Vector3::One * (maxDistance * scaleTolerance);

    std::optional<RaycastHit> nearest;
    for (const int id : _backend.ShapesNear(reach)) {
        const Proxy& proxy = _proxies.at(id);
        const auto hit = accepts(proxy) ? _backend.Raycast(id, ray, maxDistance) : std::nullopt;
        // Of two hits at the same distance, the first one found stays.
        if (hit && (!nearest || hit->distance < nearest->distance))
            nearest = {proxy.collider, hit->point, hit->normal, hit->distance};
    }
    return nearest;
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask layers) {
    std::vector<Ref<Collider>> found;
    if (!center.IsFinite())
        return found;
    ReadScene();
    radius = BoundedAmount(radius, MaxPhysicsMetres);
    // The box takes its full size, not half of it: a radius of 3 needs edges of 6. Its corners
    // reach beyond the sphere, hence the exact test below.
    for (const int id : _backend.ShapesNear({center, Vector3::One * (2 * radius)})) {
        const Proxy& proxy = _proxies.at(id);
        if (layers.Contains(proxy.layer) && _backend.OverlapsSphere(id, center, radius))
            found.push_back(proxy.collider);
    }
    return found;
}

// Does nothing while the transform's revision is the one last seen. The new revision is stored at
// once, so a change is handled a single time.
void PhysicsWorld::ReadPose(Rigidbody& body) {
    const Transform& transform = *body.GetTransform();
    const std::optional<uint32_t> known = std::exchange(body._poseRevision, transform.Revision());
    if (known == body._poseRevision)
        return;
    const BodyPose pose = WorldPose(transform);
    // A first reading has nothing to compare with and wakes nobody. A new revision with the same
    // pose does not either.
    if (known && pose != body._pose)
        body.WakeUp();
    // After a shorter move the old value stays, and WriteScene makes it the start of the
    // interpolation, so the body is shown on its way.
    if (!known || Vector3::Distance(pose.position, body._pose.position) > teleportMetres)
        body._lastStepPose = pose;
    body._pose = body._previousPose = pose;
}

const std::vector<Rigidbody*>& PhysicsWorld::Bodies() {
    if (std::exchange(_bodyListIsStale, false)) {
        _bodyList.clear();
        for (const auto& [id, body] : _bodies)
            _bodyList.push_back(body.Get());
    }
    return _bodyList;
}

// Bodies go first, because ReadCollider places a collider by its body's pose. The flag is cleared
// last, so that every collider has looked for its body again.
void PhysicsWorld::ReadScene() {
    for (Rigidbody* body : Bodies())
        ReadPose(*body);
    for (auto& [id, proxy] : _proxies)
        ReadCollider(id, proxy);
    _bodiesChanged = false;
}

// Does the least that the change calls for: nothing, a new place, or a new shape. A change of
// body, of hull or of the collider itself forces a new shape.
void PhysicsWorld::ReadCollider(int id, Proxy& proxy) {
    Collider& collider = *proxy.collider;
    const Transform& transform = *collider.GetTransform();
    const auto disturbBody = [&proxy] {
        if (proxy.body)
            proxy.body->_distributionIsStale = true;
    };
    // Read before the early return below, so a new layer counts even if the transform has not
    // changed.
    proxy.layer = collider.GetGameObject()->Layer();

    bool reshape = std::exchange(collider._changed, false);
    if (reshape || _bodiesChanged) {
        Ref<Rigidbody> body = collider.AttachedRigidbody();
        // A collider whose body is switched off is treated as having none, and stands still in the
        // world.
        if (body && !body->IsActiveAndEnabled())
            body = nullptr;
        if (body != proxy.body) {
            // This marks the body that loses the collider. The one that gains it is marked further
            // down, since a new shape always follows.
            disturbBody();
            proxy.body = body;
            reshape = true;
        }
    }
    // Triggers and dynamic bodies use a convex hull in place of a triangle mesh. Making a body
    // kinematic or dynamic changes this, and so forces a new shape.
    const bool isHull = collider._isTrigger || IsDynamic(proxy.body.Get());
    reshape |= std::exchange(proxy.isHull, isHull) != isHull;
    const std::optional<uint32_t> known = std::exchange(proxy.revision, transform.Revision());
    if (!reshape && known == proxy.revision)
        return;

    std::optional<ColliderShape> shape;
    if (const Vector3 scale = Bounded(transform.WorldScale(), MaxPhysicsMetres);
        reshape || !IsNear(scale, proxy.scale)) {
        proxy.scale = scale;
        shape = collider.Shape(scale);
        if (isHull && shape->kind == ColliderShape::Kind::Triangles)
            shape->kind = ColliderShape::Kind::Hull;
        proxy.shapeOffset = shape->offset;
        // The smallest half extent, from which FreeTravel takes its clearance.
        proxy.thickness = std::min({shape->extents.x, shape->extents.y, shape->extents.z});
    }

    const BodyPose mount = (proxy.body ? collider.PoseOn(*proxy.body) : WorldPose(transform)) * proxy.shapeOffset;
    // The mass distribution depends on the shape and on its place on the body, not on where the
    // body is. The tolerance keeps rounding in a turning hierarchy from marking it stale.
    if (shape || mount.rotation != proxy.mount.rotation || !IsNear(mount.position, proxy.mount.position))
        disturbBody();
    proxy.mount = mount;
    const BodyPose pose = proxy.body ? proxy.body->_pose * mount : mount;
    const bool moved = std::exchange(proxy.pose, pose) != pose;
    // A first placement is not a move. Colliders on dynamic bodies are left out, as ReadPose wakes
    // those bodies itself.
    proxy.wasMoved |= moved && known && !IsDynamic(proxy.body.Get());
    if (shape)
        _backend.SetShape(id, std::move(*shape), pose, proxy.body ? proxy.body->InstanceId() : 0);
    else if (moved)
        _backend.Place(id, pose);
}

// Rebuilds the links of this step from the joints whose bodies can take part. The list of joints
// is kept between steps, so the search for components runs only after a change, or again for a
// joint that has not found its body.
void PhysicsWorld::ReadJoints() {
    _links.clear();
    _exemptPairs.clear();
    if (std::exchange(_jointBodiesChanged, false)) {
        _jointList.clear();
        for (const auto& [id, joint] : _joints)
            _jointList.push_back({joint.Get(), joint->GetComponent<Rigidbody>()});
    }
    for (auto& [joint, found] : _jointList) {
        if (!found)
            found = joint->GetComponent<Rigidbody>();
        Rigidbody* own = found.Get();
        Rigidbody* other = joint->_connectedBody.Get();
        if (!own || !own->IsActiveAndEnabled() || own == other || (other && !other->IsActiveAndEnabled()))
            continue;
        // Taken as soon as both sides are usable, even if neither is dynamic yet, so the joint
        // keeps the pose from that moment.
        if (!joint->_restAxes)
            joint->TakeRestPose();
        // Nothing that it joins moves in this step, and it exempts no pair that could touch.
        if (!IsDynamic(own) && !IsDynamic(other))
            continue;
        // Anchors are in the object's own units: an anchor of 1 on an object scaled by 2 lies 2
        // away. An anchor in the world is taken as it is.
        const auto arm = [](const Rigidbody* body, Vector3 anchor) {
            return Bounded(body ? Vector3::Scale(anchor, body->GetTransform()->WorldScale()) : anchor,
                           MaxPhysicsMetres);
        };
        // NOLINTNEXTLINE(bugprone-unchecked-optional-access): TakeRestPose above sets them
        const Quaternion restAxes = *joint->_restAxes;
        _links.push_back({joint,
                          own,
                          other,
                          {arm(own, joint->_anchor), joint->LocalAxes()},
                          {arm(other, joint->_connectedAnchor), restAxes}});
        if (other && !joint->enableCollision)
            _exemptPairs.emplace_back(std::minmax(own, other, std::less<>()));
    }
    // Interact searches this list by halves, which needs it sorted.
    std::ranges::sort(_exemptPairs);
}

void PhysicsWorld::WriteScene() {
    // Outer bodies first. Writing one shifts those nested in it, so a sleeping one among them is put back too.
    const bool reshaped =
        std::exchange(_writeOrderHierarchy, Transform::HierarchyRevision()) != Transform::HierarchyRevision();
    if (std::exchange(_writeOrderIsStale, false) || reshaped) {
        std::vector<std::pair<int, Rigidbody*>> bodies;
        bodies.reserve(_bodies.size());
        for (Rigidbody* body : Bodies())
            bodies.emplace_back(Depth(*body), body);
        // Bodies of equal depth keep their order by instance id, so the order is the same in every
        // run.
        std::ranges::stable_sort(bodies, {}, &std::pair<int, Rigidbody*>::first);
        _writeOrder.clear();
        for (const auto& [depth, body] : bodies)
            _writeOrder.push_back(body);
    }

    for (Rigidbody* body : _writeOrder) {
        Transform& transform = *body->GetTransform();
        // Code owns the transform of a kinematic body, so it is read, not written. That also takes
        // in a shift from an outer body written just before.
        if (body->_kinematic) {
            ReadPose(*body);
        } else if (body->_pose != body->_previousPose || body->_poseRevision != transform.Revision()) {
            // Reached when the simulation moved the body, or when its transform changed since it
            // was last read.
            transform.SetPositionAndRotation(body->_pose.position, body->_pose.rotation);
            // Without this the next ReadPose would see a new revision and go through the pose
            // again as if code had set it.
            body->_poseRevision = transform.Revision();
        }
        // InterpolatedPose now runs from the end of the last step to the end of this one. If those
        // were at 1 and 3, the previous pose is 1 and the last step's pose becomes 3.
        body->_previousPose = std::exchange(body->_lastStepPose, body->_pose);
    }
}

} // namespace Zendra
