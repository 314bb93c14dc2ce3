/*
 * Turns the contacts found in a physics step into enter, stay and exit calls. Report() takes in
 * each touching pair, EndStep() then ends the pairs that were not reported and do not rest, and
 * Deliver() makes the calls and readies what is left for the next step. The phase of a pair lives
 * on in `_pairs` between steps, while `_listeners` is scratch that Notify() refills for each side.
 */
#include "engine/physics/contact_tracker.h"

#include "engine/core/log.h"

namespace Zendra {

void ContactTracker::Report(const Side& first, const Side& second, bool isTrigger, Vector3 velocity,
                            std::span<const SurfacePoint> points) {
    const int firstId = first.collider->InstanceId();
    const int secondId = second.collider->InstanceId();
    // The smaller id goes first, so colliders 7 and 3 share one entry whichever is reported as
    // `first`. A new entry starts in phase Enter, and a known one is in Stay since the last
    // Deliver().
    Pair& pair = _pairs[{std::min(firstId, secondId), std::max(firstId, secondId), isTrigger}];
    if (std::exchange(pair.reported, true))
        return;
    // The sides are stored again for a known pair too: the signs of the velocity and normals
    // depend on the order of this very report.
    pair.first = first;
    pair.second = second;
    pair.isTrigger = isTrigger;
    pair.velocity = velocity;
    pair.points.assign(points.begin(), points.end());
}

void ContactTracker::EndStep(const std::function<bool(const Collider&, const Collider&)>& resting) {
    for (auto& [key, pair] : _pairs) {
        // A resting pair stays unreported in phase Stay, which Deliver() passes over without
        // dropping it.
        if (pair.reported || (!pair.isTrigger && resting(*pair.first.collider, *pair.second.collider)))
            continue;
        pair.phase = Phase::Exit;
        pair.points.clear();
        // Whatever lay on the other must fall.
        for (const Ref<Rigidbody>& body : {pair.first.body, pair.second.body}) {
            if (!pair.isTrigger && body && body->IsSleeping())
                body->WakeUp();
        }
    }
}

void ContactTracker::Deliver() {
    // Only steps change the pairs, so the calls cannot disturb these loops.
    for (const Phase phase : {Phase::Exit, Phase::Enter, Phase::Stay}) {
        for (const auto& [key, pair] : _pairs) {
            if (pair.phase == phase && (pair.reported || phase == Phase::Exit)) {
                Notify(pair, true);
                Notify(pair, false);
            }
        }
    }

    // Ended pairs must go, so that the next touch makes a new entry and starts with Enter again.
    std::erase_if(_pairs, [](const auto& entry) { return entry.second.phase == Phase::Exit; });
    for (auto& [key, pair] : _pairs) {
        pair.phase = Phase::Stay;
        pair.reported = false;
    }
}

void ContactTracker::Notify(const Pair& pair, bool toFirst) {
    // Both tables are indexed by Phase and must keep its order: Exit, Enter, Stay.
    static constexpr std::array triggerCalls{&IContactListener::OnTriggerExit, &IContactListener::OnTriggerEnter,
                                             &IContactListener::OnTriggerStay};
    static constexpr std::array collisionCalls{&IContactListener::OnCollisionExit, &IContactListener::OnCollisionEnter,
                                               &IContactListener::OnCollisionStay};
    const Side& own = toFirst ? pair.first : pair.second;
    const Side& other = toFirst ? pair.second : pair.first;
    GatherListeners(own);
    if (_listeners.empty())
        return;

    const Collision collision = pair.isTrigger ? Collision() : Describe(pair, toFirst);
    const bool needsBoth = pair.isTrigger || pair.phase != Phase::Exit;
    const auto call = static_cast<size_t>(pair.phase);
    for (const auto& [component, calls] : _listeners) {
        // Tested before each call, since the listener before may have disabled this one or
        // destroyed a collider. Only the exit of a solid pair goes out without both colliders.
        if (!component->IsActiveAndEnabled() || (needsBoth && (!own.collider || !other.collider)))
            continue;
        IContactListener& listener = *calls;
        Log::Guard(component, [&] {
            if (pair.isTrigger)
                (listener.*triggerCalls[call])(other.collider);
            else
                (listener.*collisionCalls[call])(collision);
        });
    }
}

void ContactTracker::GatherListeners(const Side& side) {
    _listeners.clear();
    const auto gather = [this](const Component& member) {
        for (const Ref<Component>& component : member.GetGameObject()->Components()) {
            const Object* object = component.Identity();
            if (!object)
                continue;
            const auto [known, isNew] = _listenerClasses.try_emplace(&typeid(*object), false);
            if (isNew)
                known->second = component.Is<IContactListener>();
            if (known->second)
                _listeners.push_back({component, dynamic_cast<IContactListener*>(component.Get())});
        }
    };
    if (side.collider)
        gather(*side.collider);
    // A body on the collider's own object is skipped, or its listeners would be called twice.
    if (side.body && !(side.collider && side.collider->GetGameObject() == side.body->GetGameObject()))
        gather(*side.body);
}

Collision ContactTracker::Describe(const Pair& pair, bool forFirst) {
    const Side& own = forFirst ? pair.first : pair.second;
    const Side& other = forFirst ? pair.second : pair.first;
    // The pair is stored as `first` sees it. If a ball falls at 3 onto static ground as `second`,
    // the ball gets velocity (0, 3, 0) and normal (0, 1, 0), and the ground gets both negated.
    const float sign = forFirst ? 1 : -1;
    Collision collision{other.collider, other.body, pair.velocity * sign};
    collision.contacts.reserve(pair.points.size());
    for (const SurfacePoint& point : pair.points)
        collision.contacts.push_back({point.point, point.normal * sign, own.collider, other.collider});
    return collision;
}

} // namespace Zendra
