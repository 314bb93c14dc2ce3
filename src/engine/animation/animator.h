#pragma once

#include "engine/animation/animator_controller.h"
#include "engine/animation/clip_playback.h"
#include "engine/animation/humanoid.h"

namespace Zendra {

/// For a component beside an `Animator` that sets its `Ik` targets. While enabled it is called in each frame, after
/// the clips, once for each layer; an animator without layers calls it for layer 0.
class IIkListener {
public:
    virtual ~IIkListener() = default;
    virtual void OnAnimatorIK(int layer) = 0;
};

/// What a layer is playing.
struct PlayingState {
    /// Empty when the layer has no state.
    std::string name;
    /// In lengths of the clip; it grows past 1.
    float normalizedTime = 0;

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

/// Plays the states of a controller on its object and those below it. Deactivating the object sends every layer back
/// to its first state.
class Animator final : public AnimationDriver {
public:
    static constexpr int AnyLayer = -1;

    float speed = 1;

    const Ref<AnimatorController>& Controller() const { return _controller; }
    void SetController(Ref<AnimatorController> controller);
    /// Those of the controller; none without one.
    std::vector<Ref<AnimationClip>> Clips() const;

    /// The state is current at once, but its pose and events come with the next animation update, which an inactive
    /// object waits for. `AnyLayer` takes the first layer that has the state. An unknown state only logs a warning.
    void Play(std::string_view state, int layer, float normalizedTime);
    /// From the start, unless it is the current state already.
    void Play(std::string_view state);
    PlayingState CurrentState(int layer = 0);

    /// Finds the bones and the animated objects again after the hierarchy changed, and starts every layer anew.
    void Rebind();
    /// Absent when the figure has no such bone.
    Ref<Transform> GetBone(HumanBone bone);
    /// To be set inside `OnAnimatorIK`; each pass begins with no targets.
    IkTargets& Ik() { return _ik; }

private:
    static const Registration registered;

    struct Layer {
        AnimatorState state;
        Ref<ClipPlayback> playback;
    };

    void OnDisable() override;
    void ReleaseReferences() override;
    void Animate(float seconds) override;
    void AnimateLayer(size_t layer, float seconds);
    void SolveIk();

    /// Enters the first states if the layers have not begun.
    void Begin();
    void Reset();
    void Enter(size_t layer, const AnimatorState& state, double normalizedTime);
    /// Null when the controller has no such state on that layer.
    const AnimatorState* FindState(size_t layer, std::string_view state) const;
    Humanoid& Figure();

    Ref<AnimatorController> _controller;
    std::vector<BoneName> _boneNames;
    std::vector<Layer> _layers;
    Humanoid _figure;
    bool _isFigureBound = false;
    IkTargets _ik;
};

} // namespace Zendra
