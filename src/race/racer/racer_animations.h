#pragma once

#include "engine/animation/clip_player.h"
#include "foundation/prelude.h"

namespace Karvo::Track {

class Racer;

/// Plays an animation on the racer above it while that racer has a certain result.
class RacerLoseWinnerAnimationComponent final : public Scriptlet {
public:
    enum class State { None, Winner, Loser };

    /// Gives the player of the live track this result, and the first opponent the opposite one.
    static void SetPlayerState(State playerState);
    /// Takes the result only if it is the one that it plays for.
    void OnFinish(State state);

    const Ref<Transform>& Target() const { return _target; }
    void SetTarget(const Ref<Transform>& target) { _target = target; }

private:
    static const Registration registered;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void OnRacerRun() { _state = State::None; }

    State _onState = State::None;
    Ref<ClipPlayer> _animation;
    std::string _animationName;
    Ref<Transform> _target;
    Ref<Transform> _toPosition;
    Ref<Racer> _racer;
    State _state = State::None;
};

} // namespace Karvo::Track
