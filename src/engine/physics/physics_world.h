#pragma once

#include "engine/physics/backend.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics.h"

#include <array>

namespace Zendra {

/// Steps the enabled bodies, colliders and joints. No game code runs inside a step: it reads the scene, simulates,
/// writes the scene, and only then makes the contact calls.
class PhysicsWorld {
public:
    static PhysicsWorld& Instance();

    PhysicsWorld();

    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Joint& joint);
    void Remove(Joint& joint);

    Vector3 Gravity() const { return _gravity; }
    void SetGravity(Vector3 gravity);
    bool LayersCollide(int first, int second) const { return At(_layerMatrix, first).Contains(second); }
    void SetLayersCollide(int first, int second, bool collide);

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, LayerMask layers);
    std::vector<Ref<Collider>> OverlapSphere(Vector3 center, float radius, LayerMask layers);

    void Step(float seconds);

    /// Takes over a pose that code gave the body's transform.
    static void ReadPose(Rigidbody& body);

private:
    /// A collider as the backend last heard of it.
    struct Proxy : ContactTracker::Side {
        Vector3 scale;
        bool isHull = false;
        BodyPose shapeOffset;
        /// The shape's pose on its body, or in the world when it has none.
        BodyPose mount;
        BodyPose pose;
        /// The radius of the largest ball inside.
        float thickness = 0;
        int layer = 0;
        std::optional<uint32_t> revision;
        /// Code has moved it since the last step.
        bool wasMoved = false;
    };

    struct Link {
        Joint* joint;
        Rigidbody* own;
        /// Null for the world.
        Rigidbody* other;
        BodyPose ownFrame;
        BodyPose otherFrame;
    };

    using BodyPair = std::pair<Rigidbody*, Rigidbody*>;

    static bool IsDynamic(const Rigidbody* body) { return body && !body->_kinematic; }
    static bool IsMoving(const Rigidbody* body) { return IsDynamic(body) && !body->_sleeping; }
    static int IndexOf(const Rigidbody* body) { return body ? body->_index : PhysicsBackend::NoBody; }

    /// The bodies in the order of `_bodies`, kept side by side for the walks of every step.
    const std::vector<Rigidbody*>& Bodies();
    void ReadScene();
    void ReadCollider(int id, Proxy& proxy);
    void ReadJoints();
    void WriteScene();

    bool Interact(const Proxy& first, const Proxy& second) const;
    static bool IsResting(const Proxy& first, const Proxy& second);
    std::optional<RaycastHit> Cast(const Ray& ray, float maxDistance,
                                   const std::function<bool(const Proxy&)>& accepts) const;

    void Substep(float seconds);
    std::span<const PhysicsBackend::Touch> DetectAndWake();
    void PrepareBodies(float seconds);
    void PrepareContacts(std::span<const PhysicsBackend::Touch> touches);
    void PrepareJoints(float seconds);
    void Advance(float seconds);
    float FreeTravel(const Proxy& proxy, Vector3 motion) const;
    void LetBodiesSleep(float seconds);

    Vector3 _gravity = Physics::DefaultGravity;
    std::array<LayerMask, LayerMask::LayerCount> _layerMatrix;

    struct JointEntry {
        Joint* joint;
        /// The body on the joint's own object.
        Ref<Rigidbody> own;
    };

    // By instance id, which gives every run the same order.
    std::map<int, Ref<Rigidbody>> _bodies;
    std::map<int, Proxy> _proxies;
    std::map<int, Ref<Joint>> _joints;
    /// The bodies and the joints (with their bodies) in the same order, made again when bodies or joints come or go.
    std::vector<Rigidbody*> _bodyList;
    std::vector<JointEntry> _jointList;
    /// The bodies, outer ones first, and the revision of the hierarchies that this order holds for.
    std::vector<Rigidbody*> _writeOrder;
    std::optional<uint64_t> _writeOrderHierarchy;
    bool _bodiesChanged = false;
    bool _bodyListIsStale = false;
    bool _jointBodiesChanged = false;
    bool _writeOrderIsStale = false;

    PhysicsBackend _backend;
    ContactTracker _contacts;

    // Valid inside a step.
    std::vector<Proxy*> _carried;
    std::vector<Link> _links;
    /// Joined bodies that do not collide with each other, sorted.
    std::vector<BodyPair> _exemptPairs;
    /// Dynamic bodies that touch or are joined; they wake and sleep together.
    std::vector<BodyPair> _neighbours;
    std::vector<Rigidbody*> _moving;
    /// For each moving body, the share of its motion that it may make.
    std::vector<float> _travel;
    PhysicsBackend::Problem _problem;
};

} // namespace Zendra
