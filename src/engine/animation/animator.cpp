/*
 * Plays one state on each controller layer and then lets listeners adjust the figure. In
 * `Animate`, `Begin` fills the layers if they are empty, the layers advance in order, and
 * `SolveIk` runs last, on top of the pose from the clips. A clip's messages can call back into
 * `Play`, `Rebind` or `SetController` in the middle of this, so bounds and state are checked again
 * afterwards and a replaced playback is cancelled. `Reset` only empties the layers; the next
 * `Begin` enters the first states.
 */
#include "engine/animation/animator.h"

#include "engine/core/hooks.h"
#include "engine/core/log.h"

#include <typeinfo>
#include <unordered_map>

#include <fmt/format.h>

namespace Zendra {
namespace {

const Registration registeredParts[] = {
    Class<IIkListener>("Zendra.IIkListener"),
    Class<PlayingState>("Zendra.PlayingState")
        .Field("name", &PlayingState::name)
        .Field("normalizedTime", &PlayingState::normalizedTime)
        .Method("IsName", &PlayingState::IsName),
};

/// Whether the components of each class listen, by their class in the language: finding a component's class in the
/// class table and asking it about the interface walks strings and bases.
PerBoot<std::unordered_map<const std::type_info*, bool>> ikListenerClasses;

// The registered type is asked once for each class; later components of that class cost one
// lookup, and the cast runs only for listeners.
IIkListener* AsIkListener(Component& component) {
    const auto [known, isNew] = ikListenerClasses->try_emplace(&typeid(component), false);
    if (isNew)
        known->second = component.GetType().IsA<IIkListener>();
    return known->second ? dynamic_cast<IIkListener*>(&component) : nullptr;
}

} // namespace

const Registration Animator::registered =
    Class<Animator>("Zendra.Animator")
        .StoredProperty("controller", &Animator::Controller, &Animator::SetController)
        .Field("speed", &Animator::speed)
        .Field("boneNames", &Animator::_boneNames)
        .Method("Play", static_cast<void (Animator::*)(std::string_view)>(&Animator::Play))
        .Method("Play", static_cast<void (Animator::*)(std::string_view, int, float)>(&Animator::Play))
        .Method("CurrentState", &Animator::CurrentState)
        .Method("Rebind", &Animator::Rebind)
        .Method("GetBone", &Animator::GetBone);

void Animator::SetController(Ref<AnimatorController> controller) {
    RequireAlive();
    _controller = std::move(controller);
    Reset();
}

std::vector<Ref<AnimationClip>> Animator::Clips() const {
    RequireAlive();
    return _controller ? _controller->Clips() : std::vector<Ref<AnimationClip>>();
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    Begin();
    // A negative `layer` tries each in order, while one past the last matches none and ends in the
    // warning.
    for (size_t index = 0; index < _layers.size(); ++index) {
        const AnimatorState* found = layer < 0 || std::cmp_equal(layer, index) ? FindState(index, state) : nullptr;
        if (found) {
            Enter(index, *found, normalizedTime);
            return;
        }
    }
    Log::Warning(fmt::format("The animator of \"{}\" has no state \"{}\".", Name(), state), this);
}

void Animator::Play(std::string_view state) {
    Begin();
    // Being current on one layer is enough: the state is then neither restarted nor entered on
    // another.
    if (std::ranges::none_of(_layers, [state](const Layer& layer) { return layer.state.name == state; }))
        Play(state, AnyLayer, 0);
}

PlayingState Animator::CurrentState(int layer) {
    Begin();
    if (layer < 0 || layer >= std::ssize(_layers))
        return {};
    const Layer& playing = At(_layers, layer);
    return {playing.state.name, static_cast<float>(playing.playback->NormalizedTime())};
}

// The playbacks must go as well as the figure, since each keeps the objects that it bound at its
// first sample.
void Animator::Rebind() {
    Reset();
    _isFigureBound = false;
    Figure();
}

Ref<Transform> Animator::GetBone(HumanBone bone) {
    return Figure().GetBone(bone);
}

void Animator::OnDisable() {
    // Disabling the component alone keeps the states and their times.
    if (!GetGameObject()->ActiveInHierarchy())
        Reset();
}

void Animator::ReleaseReferences() {
    Reset();
    _controller = nullptr;
    _figure = {};
}

void Animator::Animate(float seconds) {
    Begin();
    _figure.Relax();
    for (size_t layer = 0; layer < _layers.size() && IsActiveAndEnabled(); ++layer)
        AnimateLayer(layer, seconds * speed);
    if (IsActiveAndEnabled())
        SolveIk();
}

void Animator::AnimateLayer(size_t layer, float seconds) {
    // Held here because an event may replace the layer's playback while it is still advancing.
    const Ref<ClipPlayback> playback = _layers[layer].playback;
    playback->Advance(Ref(GetTransform()), seconds * _layers[layer].state.speed);

    // An event may have played another state or reset the layers.
    const bool hasPlayedThrough =
        layer < _layers.size() && _layers[layer].playback == playback && playback->NormalizedTime() >= 1;
    // A looping clip also moves on after its first turn if `next` is set. Time beyond the end is
    // dropped, as the next state enters at 0.
    if (!hasPlayedThrough || _layers[layer].state.next.empty())
        return;
    if (const AnimatorState* next = FindState(layer, _layers[layer].state.next))
        Enter(layer, *next, 0);
}

void Animator::SolveIk() {
    // Taken first: a listener may add or remove components. Each listener is held by its component.
    std::vector<std::pair<Ref<Component>, IIkListener*>> listeners;
    for (const Ref<Component>& component : GetGameObject()->Components()) {
        if (IIkListener* listener = AsIkListener(*component))
            listeners.emplace_back(component, listener);
    }
    // Two layers give two passes and no layers give one; without listeners nothing is solved.
    const int passes = listeners.empty() ? 0 : std::max(static_cast<int>(_layers.size()), 1);
    for (int layer = 0; layer < passes && IsActiveAndEnabled(); ++layer) {
        _ik = {};
        for (const auto& [component, listener] : listeners) {
            // Asked again in each pass, as an earlier listener may have disabled this one.
            if (component->IsActiveAndEnabled()) {
                // NOLINTNEXTLINE(clang-analyzer-core.NullDereference): each listener was set with its component above
                Log::Guard(component, [&] { listener->OnAnimatorIK(layer); });
            }
        }
        if (IsActiveAndEnabled())
            Figure().Solve(_ik);
    }
}

void Animator::Begin() {
    RequireAlive();
    if (!_layers.empty() || !_controller)
        return;
    for (const AnimatorLayer& layer : _controller->layers) {
        // A layer without states gets an empty one with no clip, so that indexes match the
        // controller's and `playback` is there to call.
        const AnimatorState first = layer.states.empty() ? AnimatorState() : layer.states.front();
        _layers.push_back({first, New<ClipPlayback>(first.clip, 0)});
    }
} // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): the analyzer loses count of the Ref

void Animator::Reset() {
    for (const Layer& layer : std::exchange(_layers, {}))
        layer.playback->Cancel();
}

void Animator::Enter(size_t layer, const AnimatorState& state, double normalizedTime) {
    // The old playback may be the one whose event led here; cancelled, it sends no more messages.
    _layers[layer].playback->Cancel();
    _layers[layer] = {state, New<ClipPlayback>(state.clip, normalizedTime)};
} // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): the analyzer loses count of the Ref

const AnimatorState* Animator::FindState(size_t layer, std::string_view state) const {
    return _controller && layer < _controller->layers.size() ? _controller->layers[layer].Find(state) : nullptr;
}

Humanoid& Animator::Figure() {
    // Bound on first use, so playing clips alone does not search for bones.
    if (!std::exchange(_isFigureBound, true))
        _figure.Bind(*GetTransform(), _boneNames);
    return _figure;
}

} // namespace Zendra
