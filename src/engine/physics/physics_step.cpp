/*
 * Runs one physics step over the bodies, colliders and joints that the world has read from the
 * scene. Step reads the scene, runs the substeps, writes the poses back, settles contacts and
 * sleep, and delivers contact calls last. Within a substep, detection comes first because it may
 * wake bodies. The awake dynamic bodies are then numbered, and contacts and joints refer to them
 * by that number in one shared problem, which the backend solves and Advance turns into new poses.
 * Bodies that touch or are joined share their time at rest, so they fall asleep together.
 */
#include "engine/physics/bounded.h"
#include "engine/physics/physics_world.h"

namespace Zendra {
namespace {

/// With one, the limbs of a thrown ragdoll end underground.
constexpr int substeps = 4;
// The solver starts from this many iterations; bodies can ask for more, up to the limit below.
constexpr int minIterations = 20;
constexpr int maxIterations = 255;
constexpr float maxFriction = 10;

// A body must stay below both speeds for the whole time below before it may sleep.
constexpr float restingSpeed = 0.03f;
constexpr float restingRadiansPerSecond = 0.05f;
constexpr float secondsUntilSleep = 0.5f;

// PrepareContacts multiplies the values of the two sides, so 0.5 against 0.4 gives 0.2, and a side
// with 0 makes the contact frictionless.
float Friction(const Collider& collider) {
    return collider.material ? BoundedAmount(collider.material->friction, maxFriction)
                             : PhysicsMaterial::DefaultFriction;
}

float Bounciness(const Collider& collider) {
    return collider.material ? BoundedAmount(collider.material->bounciness, 1) : 0;
}

// Dividing, rather than subtracting a share, keeps strong damping from reversing the motion: where
// damping times seconds is 2, a speed of 10 becomes 10 / 3, not 10 - 20.
Vector3 Damped(Vector3 velocity, float damping, float seconds) {
    return velocity / (1 + BoundedAmount(damping) * seconds);
}

// The vector's direction is the axis and its length the angle. The turn multiplies from the left,
// so the axis is in world space. For (0, pi, 0) the sine of the half angle is 1 and the cosine 0,
// which is a half turn about y.
Quaternion Turned(Quaternion rotation, Vector3 radians) {
    const float angle = radians.Magnitude();
    // Without a turn there is no axis, and the division below would be by zero.
    if (angle == 0)
        return rotation;
    const Quaternion turn(Vector4(radians * (std::sin(angle / 2) / angle), std::cos(angle / 2)));
    return (turn * rotation).Normalized();
}

} // namespace

void PhysicsWorld::Step(float seconds) {
    ReadScene();
    ReadJoints();
    // WriteScene compares the final pose with this one to see whether the step moved the body.
    for (Rigidbody* body : Bodies())
        body->_previousPose = body->_pose;
    // These pointers into the map hold for the whole step, because map nodes do not move and
    // colliders are neither added nor removed before Deliver.
    _carried.clear();
    for (auto& [id, proxy] : _proxies) {
        if (IsDynamic(proxy.body.Get()))
            _carried.push_back(&proxy);
    }

    for (int substep = 0; substep < substeps; ++substep)
        Substep(seconds / substeps);

    WriteScene();
    // DetectAndWake leaves resting pairs out of detection, so they go unreported although they
    // still touch. This answer tells such pairs from those that parted; a collider that has been
    // removed counts as parted.
    _contacts.EndStep([this](const Collider& first, const Collider& second) {
        const auto a = _proxies.find(first.InstanceId());
        const auto b = _proxies.find(second.InstanceId());
        return a != _proxies.end() && b != _proxies.end() && Interact(a->second, b->second) &&
               IsResting(a->second, b->second);
    });
    LetBodiesSleep(seconds);
    // Every substep applies the same gathered accelerations, so they are cleared only after the
    // last one. A force added once therefore acts for one whole step.
    for (Rigidbody* body : _moving)
        body->_acceleration = body->_angularAcceleration = Vector3::Zero;
    // IsResting reads this mark during the substeps and again in EndStep, so it must last until
    // here.
    for (auto& [id, proxy] : _proxies)
        proxy.wasMoved = false;
    _contacts.Deliver();
}

// Layers come first, and a trigger needs nothing more. Two solid colliders also need a dynamic
// body on at least one side and no joint that exempts them. The pair is ordered as ReadJoints
// orders it, so the search finds it whichever side comes first.
bool PhysicsWorld::Interact(const Proxy& first, const Proxy& second) const {
    if (!_layerMatrix[first.layer].Contains(second.layer))
        return false;
    if (first.collider->_isTrigger || second.collider->_isTrigger)
        return true;
    Rigidbody* a = first.body.Get();
    Rigidbody* b = second.body.Get();
    return (IsDynamic(a) || IsDynamic(b)) &&
           !std::ranges::binary_search(_exemptPairs, BodyPair(std::minmax(a, b, std::less<>())));
}

// A collider without a body counts as still. One that code has just moved does not, so a floor
// pulled from under a sleeping box is looked at again.
bool PhysicsWorld::IsResting(const Proxy& first, const Proxy& second) {
    return !first.collider->_isTrigger && !second.collider->_isTrigger && !first.wasMoved && !second.wasMoved &&
           !IsMoving(first.body.Get()) && !IsMoving(second.body.Get());
}

// PrepareBodies must follow detection, which decides who is awake, and must precede contacts and
// joints, which use the indices that it hands out.
void PhysicsWorld::Substep(float seconds) {
    const auto touches = DetectAndWake();
    PrepareBodies(seconds);
    PrepareContacts(touches);
    // This comes after PrepareContacts, so touches are reported even when there is nothing to
    // solve.
    if (_moving.empty())
        return;
    PrepareJoints(seconds);
    _backend.Solve(_problem);
    Advance(seconds);
}

// Repeats detection until a pass wakes nobody. If a ball hits the end of a sleeping row A, B, the
// first pass wakes A, the second finds A against B and wakes B, and the third returns. It must
// end, since each repeat has woken at least one body and nothing here puts one to sleep.
std::span<const PhysicsBackend::Touch> PhysicsWorld::DetectAndWake() {
    while (true) {
        const auto touches = _backend.Detect([this](int firstId, int secondId) {
            const Proxy& first = _proxies.at(firstId);
            const Proxy& second = _proxies.at(secondId);
            return Interact(first, second) && !IsResting(first, second);
        });

        bool wokeAny = false;
        // Each pass starts over, so after the step this holds the pairs of the last substep, which
        // LetBodiesSleep uses.
        _neighbours.clear();
        const auto disturb = [&](Rigidbody* a, Rigidbody* b) {
            for (Rigidbody* body : {a, b}) {
                if (IsDynamic(body) && body->_sleeping) {
                    body->WakeUp();
                    wokeAny = true;
                }
            }
            // Two boxes on the same static floor are not neighbours through it, so one can sleep
            // while the other moves.
            if (IsDynamic(a) && IsDynamic(b))
                _neighbours.emplace_back(a, b);
        };
        for (const PhysicsBackend::Touch& touch : touches) {
            const Proxy& first = _proxies.at(touch.first);
            const Proxy& second = _proxies.at(touch.second);
            if (!first.collider->_isTrigger && !second.collider->_isTrigger)
                disturb(first.body.Get(), second.body.Get());
        }
        // A kinematic body never counts as moving, so its pose is compared with that of the last
        // step instead.
        const auto pulls = [](const Rigidbody* body) {
            return IsMoving(body) || (body && body->_kinematic && body->_pose != body->_lastStepPose);
        };
        // A joint between two bodies at rest disturbs neither; otherwise joined bodies could never
        // stay asleep.
        for (const Link& link : _links) {
            if (pulls(link.own) || pulls(link.other))
                disturb(link.own, link.other);
        }
        // A body that woke needs the contacts that it rested on.
        if (!wokeAny)
            return touches;
    }
}

void PhysicsWorld::PrepareBodies(float seconds) {
    _moving.clear();
    _problem.bodies.clear();
    _problem.seconds = seconds;
    _problem.iterations = minIterations;
    for (Rigidbody* each : Bodies()) {
        Rigidbody& body = *each;
        // Set for all bodies, as contacts and joints may name one that is asleep or kinematic.
        // Those get NoBody, like a collider without a body.
        body._index = IsMoving(&body) ? static_cast<int>(_moving.size()) : PhysicsBackend::NoBody;
        if (!IsMoving(&body))
            continue;
        _moving.push_back(&body);
        // The sum is taken in 64 bits because two large ints could overflow. The lower bound is
        // the highest count so far, so the greediest body decides for all: requests of 7 and 50
        // give 20, then 50.
        const auto wanted = int64_t{body.solverIterations} + body.solverVelocityIterations;
        _problem.iterations = static_cast<int>(std::clamp<int64_t>(wanted, _problem.iterations, maxIterations));

        const Quaternion rotation = body._pose.rotation;
        const Vector3 acceleration = body._acceleration + (body.useGravity ? _gravity : Vector3::Zero);
        const Vector3 velocity = Damped(body._velocity + acceleration * seconds, body.linearDamping, seconds);
        Vector3 spin =
            Damped(body._angularVelocity + body._angularAcceleration * seconds, body.angularDamping, seconds);
        // Rotation is frozen about the body's own axes, so the spin is turned into its frame,
        // masked and turned back. Frozen positions are along world axes and need no such turn.
        if (const Vector3 axes = body.FreeAxes(BodyConstraints::FreezeRotationX); axes != Vector3::One)
            spin = rotation * Vector3::Scale(rotation.Inverse() * spin, axes);
        const Vector3 freeAxes = body.FreeAxes(BodyConstraints::FreezePositionX);
        // The solver works on the centre of mass, not on the transform's origin; Advance converts
        // back.
        _problem.bodies.push_back({{body._pose * body.CenterOfMass(), rotation},
                                   Vector3::Scale(Bounded(velocity, MaxPhysicsSpeed), freeAxes),
                                   Vector3::ClampMagnitude(Bounded(spin, MaxPhysicsSpeed), body._maxAngularVelocity),
                                   body._mass,
                                   freeAxes,
                                   body.InverseInertia()});
    }
}

void PhysicsWorld::PrepareContacts(std::span<const PhysicsBackend::Touch> touches) {
    // These are the velocities from before this substep's solve, so a report carries the speed of
    // the impact.
    const auto velocityOf = [](const Proxy& proxy) { return proxy.body ? proxy.body->_velocity : Vector3::Zero; };
    _problem.contacts.clear();
    for (const PhysicsBackend::Touch& touch : touches) {
        const Proxy& first = _proxies.at(touch.first);
        const Proxy& second = _proxies.at(touch.second);
        const Collider& a = *first.collider;
        const Collider& b = *second.collider;
        const bool isTrigger = a._isTrigger || b._isTrigger;
        // A trigger must really be reached, while solid shapes count as touching within their
        // joint offset: with 0.01 each, from a distance of 0.02. The solver below gets the solid
        // pair at any distance.
        if (touch.Distance() <= (isTrigger ? 0 : a.contactOffset + b.contactOffset))
            _contacts.Report(first, second, isTrigger, velocityOf(second) - velocityOf(first), touch.Points());
        if (!isTrigger) {
            _problem.contacts.push_back({touch.record, IndexOf(first.body.Get()), IndexOf(second.body.Get()),
                                         Friction(a) * Friction(b), Bounciness(a) * Bounciness(b)});
        }
    }
}

void PhysicsWorld::PrepareJoints(float seconds) {
    // The second value is the centre of mass of a moving body. For the world or a body that does
    // not move it is the joint's own point.
    const auto end = [this](const Rigidbody* body, const BodyPose& frame) -> JointRows::End {
        const BodyPose placed = body ? body->_pose * frame : frame;
        return {placed, IsMoving(body) ? _problem.bodies[body->_index].pose.position : placed.position};
    };
    _problem.links.clear();
    _problem.rows.clear();
    for (const Link& link : _links) {
        if (!IsMoving(link.own) && !IsMoving(link.other))
            continue;
        // All joints append to one list of rows, and each link keeps its start and count. Joints
        // with 3 and 5 rows get (0, 3) and (3, 5).
        const size_t firstRow = _problem.rows.size();
        JointRows rows(end(link.own, link.ownFrame), end(link.other, link.otherFrame), seconds, _problem.rows);
        link.joint->AddRows(rows);
        _problem.links.push_back({IndexOf(link.own), IndexOf(link.other), firstRow, _problem.rows.size() - firstRow});
    }
}

// Velocities are taken over first, since the free travel is measured with them and from the
// colliders' old poses. Bodies move next, and their colliders follow, so that the next substep
// detects at the new places.
void PhysicsWorld::Advance(float seconds) {
    for (Rigidbody* body : _moving) {
        const PhysicsBackend::Body& solved = _problem.bodies[body->_index];
        body->_velocity = Bounded(solved.velocity, MaxPhysicsSpeed);
        body->_angularVelocity =
            Vector3::ClampMagnitude(Bounded(solved.angularVelocity, MaxPhysicsSpeed), body->_maxAngularVelocity);
    }

    // A body starts with its full motion, and the most hindered of its colliders sets the share.
    _travel.assign(_moving.size(), 1);
    for (const Proxy* proxy : _carried) {
        const Rigidbody& body = *proxy->body;
        if (IsMoving(&body) && body.collisionDetection == CollisionDetection::Continuous)
            _travel[body._index] = std::min(_travel[body._index], FreeTravel(*proxy, body._velocity * seconds));
    }

    for (Rigidbody* body : _moving) {
        const BodyPose& solved = _problem.bodies[body->_index].pose;
        const Quaternion rotation = Turned(solved.rotation, body->_angularVelocity * seconds);
        const Vector3 center = solved.position + body->_velocity * (seconds * _travel[body->_index]);
        // A result that is not finite leaves the old pose in place. The origin is found back from
        // the centre: with the centre of mass 1 above the origin and no rotation, a centre at
        // height 5 puts the origin at 4.
        if (center.IsFinite() && rotation.IsFinite())
            body->_pose = {Bounded(center - rotation * body->CenterOfMass(), MaxPhysicsMetres), rotation};
    }
    for (Proxy* proxy : _carried) {
        if (IsMoving(proxy->body.Get())) {
            proxy->pose = proxy->body->_pose * proxy->mount;
            _backend.Place(proxy->collider->InstanceId(), proxy->pose);
        }
    }
}

float PhysicsWorld::FreeTravel(const Proxy& proxy, Vector3 motion) const {
    // It stops with its centre this far before a surface: deep enough for a contact, which then does the rest.
    const float clearance = proxy.thickness / 2;
    const float distance = motion.Magnitude();
    if (distance <= clearance || proxy.collider->_isTrigger)
        return 1;
    // Other moving bodies are passed over; only what stands still in this substep can shorten the
    // motion.
    const auto hit = Cast({proxy.pose.position, motion}, distance + clearance, [&](const Proxy& other) {
        return !other.collider->_isTrigger && !IsMoving(other.body.Get()) && Interact(proxy, other);
    });
    // A surface nearer than the clearance would give a negative share, which becomes 0.
    return hit ? Math::Clamp01((hit->distance - clearance) / distance) : 1;
}

void PhysicsWorld::LetBodiesSleep(float seconds) {
    for (Rigidbody* body : _moving) {
        const bool rests =
            body->_velocity.Magnitude() < restingSpeed && body->_angularVelocity.Magnitude() < restingRadiansPerSecond;
        body->_secondsAtRest = rests ? body->_secondsAtRest + seconds : 0;
    }
    // Spreads the shortest rest time through each group of neighbours until a pass changes
    // nothing. In a chain with 0.6, 0.6 and 0, all three end at 0, so a resting box stays awake
    // while anything that it touches, even through others, still moves.
    for (bool spreading = true; std::exchange(spreading, false);) {
        for (const auto& [a, b] : _neighbours) {
            spreading |= a->_secondsAtRest != b->_secondsAtRest;
            a->_secondsAtRest = b->_secondsAtRest = std::min(a->_secondsAtRest, b->_secondsAtRest);
        }
    }
    for (Rigidbody* body : _moving) {
        if (body->_secondsAtRest >= secondsUntilSleep)
            body->Sleep();
    }
}

} // namespace Zendra
