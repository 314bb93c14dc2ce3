/*
 * Holds the states that an animator picks by name, and checks them once loaded.
 * `OnAfterDeserialize` uses `Find` to make sure that each `next` leads to a state of its own
 * layer, the same lookup that the `Animator` makes when a clip has played through.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>

#include <fmt/format.h>

namespace Zendra {
namespace {

const Registration registered[] = {
    Class<AnimatorState>("Zendra.AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("next", &AnimatorState::next),
    Class<AnimatorLayer>("Zendra.AnimatorLayer").Field("states", &AnimatorLayer::states),
    Class<AnimatorController>("Zendra.AnimatorController")
        .Field("layers", &AnimatorController::layers)
        .Property("clips", &AnimatorController::Clips),
};

} // namespace

const AnimatorState* AnimatorLayer::Find(std::string_view name) const {
    // Where names repeat, the first state wins. The pointer is into `states` and lasts only until
    // that list changes.
    const auto found = std::ranges::find(states, name, &AnimatorState::name);
    return found == states.end() ? nullptr : &*found;
}

std::vector<Ref<AnimationClip>> AnimatorController::Clips() const {
    std::vector<Ref<AnimationClip>> clips;
    for (const AnimatorLayer& layer : layers) {
        for (const AnimatorState& state : layer.states) {
            if (state.clip && std::ranges::find(clips, state.clip) == clips.end())
                clips.push_back(state.clip);
        }
    }
    return clips;
}

void AnimatorController::OnAfterDeserialize() {
    for (const AnimatorLayer& layer : layers) {
        for (const AnimatorState& state : layer.states) {
            if (!state.next.empty() && !layer.Find(state.next))
                throw ArgumentError(fmt::format("The layer has no state \"{}\".", state.next));
            // `ClipPlayback` only moves forward. A speed of 0 is allowed and holds the pose.
            if (state.speed < 0)
                throw RangeError(fmt::format("The speed of state \"{}\" is negative.", state.name));
            // The name goes to the clip itself: an unnamed clip shared by `Idle` and then `Walk`
            // becomes `Idle`.
            if (state.clip && state.clip->Name().empty())
                state.clip->SetName(state.name);
        }
    }
}

} // namespace Zendra
