/*
 * Hands race results to the animations below a racer and ties those animations to named points on
 * the rider. `SetPlayerState` sends a state to every result animation of the player and of the
 * second racer, and each one keeps only the state it is set up for. From then on it plays in
 * `Update`, until the racer's next `onRun` resets it. The binding components look up their point
 * once, when they wake, so the rider has to be below the racer by then.
 */
#include "race/racer/racer_animations.h"

#include "race/racer/racer.h"
#include "race/track/track.h"

namespace Karvo::Track {
namespace {

using ResultAnimation = RacerLoseWinnerAnimationComponent;

/// Names a point of the rider.
class RacerIKComponent final : public Scriptlet {
public:
    /// The name of its object, unless it was given a key.
    const std::string& PointKey() {
        // The object's name is copied on the first call, so renaming the object later does not
        // change the key.
        if (_pointKey.empty())
            _pointKey = Name();
        return _pointKey;
    }

private:
    static const Registration registered;

    std::string _pointKey;
};

/// Binds to a named point of the racer above it when it wakes. Without a racer it destroys itself.
class RiderPointBinding : public Scriptlet {
protected:
    RiderPointBinding() = default;

private:
    static const Registration registered;

    // Called at most once, from `Awake`, and not at all when no point has the key.
    virtual void Bind(const Ref<Transform>& point) = 0;

    // Final, so that each binding shares this search and supplies only `Bind`.
    void Awake() final {
        _racer = GetComponentInParent<Racer>();
        if (!_racer) {
            Destroy(this);
            return;
        }
        for (const Ref<RacerIKComponent>& point : _racer->GetComponentsInChildren<RacerIKComponent>()) {
            // With duplicate keys the first point found wins.
            if (point->PointKey() == _searchPointKey) {
                Bind(point->GetTransform());
                return;
            }
        }
    }

    std::string _searchPointKey;
    Ref<Racer> _racer;
};

/// Makes the point the target of the result animation on its object.
class SetTargetToRacerLoseWinnerAnimationFromRacerIKComponent final : public RiderPointBinding {
    // The object must also carry the result animation, which is used without a check.
    void Bind(const Ref<Transform>& point) override { GetComponent<ResultAnimation>()->SetTarget(point); }
};

/// Moves its object to the point, and from then on lets the object, which is animated, drive the point.
class SetTargetToRacerLoseWinnerAnimationFromRacerIKComponent2 final : public RiderPointBinding {
    static const Registration registered;

    // The object takes the point's pose first. Otherwise the first `FixedUpdate` would make the
    // point jump to wherever the object happened to be.
    void Bind(const Ref<Transform>& point) override {
        _target = point;
        GetTransform()->SetPositionAndRotation(point->Position(), point->Rotation());
    }

    // The direction is now reversed: the point follows the object at each physics step. Without a
    // matching point `_target` is null and nothing moves.
    void FixedUpdate() override {
        if (_target)
            _target->SetPositionAndRotation(GetTransform()->Position(), GetTransform()->Rotation());
    }

    Ref<Transform> _target;
};

const Registration RacerIKComponent::registered = Class<RacerIKComponent>("Karvo.Track.RacerIKComponent")
                                                      .Field("_pointKey", &RacerIKComponent::_pointKey)
                                                      .Property("pointKey", &RacerIKComponent::PointKey);

// Registered without a name, for the two members that both bindings inherit.
const Registration RiderPointBinding::registered = Class<RiderPointBinding>()
                                                       .Field("_searchPointKey", &RiderPointBinding::_searchPointKey)
                                                       .State("_racer", &RiderPointBinding::_racer);

const Registration SetTargetToRacerLoseWinnerAnimationFromRacerIKComponent2::registered =
    Class<SetTargetToRacerLoseWinnerAnimationFromRacerIKComponent2>(
        "Karvo.Track.SetTargetToRacerLoseWinnerAnimationFromRacerIKComponent2")
        .State("_target", &SetTargetToRacerLoseWinnerAnimationFromRacerIKComponent2::_target);

// The first of these adds no members to its base, so it needs no `registered` member of its own.
const Registration otherTypes[] = {
    Class<SetTargetToRacerLoseWinnerAnimationFromRacerIKComponent>(
        "Karvo.Track.SetTargetToRacerLoseWinnerAnimationFromRacerIKComponent"),
    Enum<ResultAnimation::State>("Karvo.Track.RacerLoseWinnerAnimationComponent.State",
                                 {{"None", ResultAnimation::State::None},
                                  {"Winner", ResultAnimation::State::Winner},
                                  {"Loser", ResultAnimation::State::Loser}}),
};

// Sends the state to all result animations alike; `OnFinish` does the filtering.
void GiveResult(const Ref<Racer>& racer, ResultAnimation::State state) {
    for (const Ref<ResultAnimation>& animation : racer->GetComponentsInChildren<ResultAnimation>())
        animation->OnFinish(state);
}

} // namespace

const Registration RacerLoseWinnerAnimationComponent::registered =
    Class<ResultAnimation>("Karvo.Track.RacerLoseWinnerAnimationComponent")
        .Field("_onState", &ResultAnimation::_onState)
        .Field("_animation", &ResultAnimation::_animation)
        .Field("_animationName", &ResultAnimation::_animationName)
        .Field("_target", &ResultAnimation::_target)
        .Field("_toPosition", &ResultAnimation::_toPosition)
        .State("_racer", &ResultAnimation::_racer)
        .State("_state", &ResultAnimation::_state)
        .Property("target", &ResultAnimation::Target, &ResultAnimation::SetTarget)
        .Method("SetPlayerState", &ResultAnimation::SetPlayerState)
        .Method("OnFinish", &ResultAnimation::OnFinish);

// `Winner` gives the second racer `Loser`, and any other state gives it `Winner`. Racers from the
// third on get no result, and a player alone on the track skips the second step.
void RacerLoseWinnerAnimationComponent::SetPlayerState(State playerState) {
    const Ref<Track> track = Track::Instance();
    GiveResult(track->Player(), playerState);
    if (track->Racers().size() >= 2)
        GiveResult(track->Racers()[1], playerState == State::Winner ? State::Loser : State::Winner);
}

// A state that does not match leaves the stored one as it is. An animation for `Winner` that gets
// `Winner` and then `Loser` goes on playing until the next run.
void RacerLoseWinnerAnimationComponent::OnFinish(State state) {
    if (state == _onState)
        _state = state;
}

// The racer is kept so that `OnDestroy` can unsubscribe from the same one. Without a racer nothing
// was subscribed, and `OnDestroy` has nothing to undo.
void RacerLoseWinnerAnimationComponent::Awake() {
    _racer = GetComponentInParent<Racer>();
    if (_racer)
        _racer->onRun += {this, &ResultAnimation::OnRacerRun};
    else
        Destroy(this);
}

// `Play` is called on every frame while the states match, not once per result. With `_onState`
// left at `None` they match from the start and again after each run.
void RacerLoseWinnerAnimationComponent::Update() {
    if (_state == _onState)
        Log::Guard(GetGameObject(), [this] { _animation->Play(_animationName); });
}

void RacerLoseWinnerAnimationComponent::OnDestroy() {
    if (_racer)
        _racer->onRun -= {this, &ResultAnimation::OnRacerRun};
}

} // namespace Karvo::Track
