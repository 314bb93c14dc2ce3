#pragma once

#include "engine/animation/animation_clip.h"

namespace Zendra {

struct AnimatorState {
    std::string name;
    /// Without one the state moves nothing.
    Ref<AnimationClip> clip;
    float speed = 1;
    /// The state of the same layer that follows when the clip has played through; empty stays in this one.
    std::string next;
};

struct AnimatorLayer {
    /// The layer begins in the first.
    std::vector<AnimatorState> states;

    /// Null when there is none.
    const AnimatorState* Find(std::string_view name) const;
};

/// The states that an `Animator` can play. Each layer is in one state; a later layer writes over an earlier one.
class AnimatorController final : public Asset, public ISerializationListener {
public:
    std::vector<AnimatorLayer> layers;

    /// Each once, in the order of the states.
    std::vector<Ref<AnimationClip>> Clips() const;

private:
    void OnAfterDeserialize() override;
};

} // namespace Zendra
