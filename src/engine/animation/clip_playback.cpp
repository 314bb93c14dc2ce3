/*
 * Moves clips forward, writes their curves into objects and sends their events. Once a frame
 * `AnimateAll` calls `Animate` on the active drivers, which for an `Animator` leads to
 * `ClipPlayback::Advance`: it moves the time, collects the events passed, poses the objects and
 * only then sends the messages, so that receivers see the new pose. Time is counted in lengths of
 * the clip and grows past 1. Objects and members are looked up once, at the first sample.
 */
#include "engine/animation/clip_playback.h"

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>

namespace Zendra {
namespace {

/// A frame that spans more turns of a looping clip fires the events of the last ones only.
constexpr int maxCyclesPerFrame = 8;

PerBoot<std::vector<Ref<AnimationDriver>>> drivers;

const FrameHook animate(FramePhase::Animation, &AnimationDriver::AnimateAll);

const auto registered =
    Class<AnimationDriver>("Zendra.AnimationDriver").Field("useUnscaledTime", &AnimationDriver::useUnscaledTime);

// Starts from the current value so that a part without keys keeps it. The size of the type picks
// the curves: two for a `Vector2`, four for a `Color`.
template <class Vector>
Value WithCurves(const Value& current, const ClipTrack& track, float time) {
    auto vector = current.As<Vector>();
    const AnimationCurve* curves[] = {&track.x, &track.y, &track.z, &track.w};
    for (int part = 0; part < static_cast<int>(sizeof(Vector) / sizeof(float)); ++part) {
        if (!curves[part]->IsEmpty())
            vector[part] = curves[part]->Evaluate(time);
    }
    return vector;
}

} // namespace

ClipPlayback::ClipPlayback(Ref<AnimationClip> clip, double normalizedTime) : _clip(std::move(clip)) {
    Seek(normalizedTime);
}

void ClipPlayback::Seek(double normalizedTime) {
    _normalizedTime = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0) : 0;
    _hasAdvanced = false;
}

void ClipPlayback::Advance(const Ref<Transform>& root, float seconds) {
    const double from = _normalizedTime;
    // A clip without length counts as played through at once, so an `Animator` can go on to the
    // next state.
    if (Length() == 0)
        _normalizedTime = std::max(from, 1.0);
    else if (seconds > 0 && std::isfinite(seconds))
        _normalizedTime += static_cast<double>(seconds) / Length();

    // The first advance after a seek includes events exactly at the start; later ones leave them
    // out, as they have been passed already.
    const std::vector<ClipEvent> events = EventsPassed(from, !std::exchange(_hasAdvanced, true));
    Sample(root);
    for (const ClipEvent& event : events) {
        if (!_cancelled && root)
            root->GetGameObject()->SendMessage(event.function, event.text);
    }
}

std::vector<ClipEvent> ClipPlayback::EventsPassed(double from, bool includeFrom) const {
    if (!_clip || _clip->Events().empty())
        return {};
    const double lastCycle = Loops() ? std::floor(_normalizedTime) : 0;
    // Starting one turn early for a whole `from` covers events at the very end of a turn. From 0.9
    // to 1.1 this spans turns 0 and 1; from 0 to 20.5 the cap leaves turns 12 to 20.
    const double firstCycle = std::clamp(std::ceil(from) - 1, std::max(lastCycle - maxCyclesPerFrame, 0.0), lastCycle);
    // Entered at 1.5, a clip that does not loop still fires the events at its end on the first
    // advance.
    if (!Loops())
        from = std::min(from, 1.0);

    std::vector<ClipEvent> passed;
    for (int turn = 0; turn <= lastCycle - firstCycle; ++turn) {
        const auto passedBefore = std::ssize(passed);
        for (const ClipEvent& event : _clip->Events()) {
            // An event beyond the length fires at the end of the turn.
            const double at = Length() > 0 ? firstCycle + turn + Math::Clamp01(event.time / Length()) : from;
            if ((includeFrom ? at >= from : at > from) && at <= _normalizedTime)
                passed.push_back(event);
        }
        std::ranges::stable_sort(passed.begin() + passedBefore, passed.end(), {}, &ClipEvent::time);
    }
    return passed;
}

void ClipPlayback::Sample(const Ref<Transform>& root) {
    if (!_clip)
        return;
    if (!std::exchange(_isBound, true))
        Bind(*root);
    // Exactly 1 shows the end of a looping clip, not its start; 2.25 shows the point a quarter
    // through.
    const double phase =
        Loops() && _normalizedTime > 1 ? std::fmod(_normalizedTime, 1) : std::min(_normalizedTime, 1.0);
    for (const Binding& binding : _bindings) {
        if (!_cancelled)
            Apply(binding, static_cast<float>(phase) * Length());
    }
}

void ClipPlayback::Bind(const Transform& root) {
    for (size_t index = 0; index < _clip->Tracks().size(); ++index) {
        const ClipTrack& track = _clip->Tracks()[index];
        const Ref<Transform> found = root.Find(track.path);
        if (!found)
            continue;
        const Ref<GameObject>& object = found->GetGameObject();
        const Member* member = AnimatedMember(track);
        if (!member) {
            _bindings.push_back({index, object, nullptr, {}});
        } else if (const auto component = object->FindComponent(*Type::Find(track.component))) {
            // Matches `eulerAngles` and `localEulerAngles` alike. The value at binding stays the
            // base in each frame, since one rotation has several sets of angles and reading it
            // back could give another.
            const bool isEuler = track.property.ends_with("ulerAngles");
            _bindings.push_back({index, component, member, isEuler ? member->Get(component) : Value()});
        }
    }
}

void ClipPlayback::Apply(const Binding& binding, float time) const {
    if (!binding.target)
        return;
    const ClipTrack& track = At(_clip->Tracks(), static_cast<long long>(binding.track));
    if (!binding.member) {
        binding.target.As<GameObject>()->SetActive(track.value.EvaluateStepped(time) != 0);
        return;
    }

    const Value target = binding.target;
    const auto current = [&] { return binding.base.IsNone() ? binding.member->Get(target) : binding.base; };
    Value value;
    switch (binding.member->type->Kind()) {
    case TypeKind::Bool: value = track.value.EvaluateStepped(time) != 0; break;
    case TypeKind::Int32: value = Math::RoundToInt(track.value.EvaluateStepped(time)); break;
    case TypeKind::Vector2: value = WithCurves<Vector2>(current(), track, time); break;
    case TypeKind::Vector3: value = WithCurves<Vector3>(current(), track, time); break;
    case TypeKind::Color: value = WithCurves<Color>(current(), track, time); break;
    // A float, as `CanAnimate` admits no other kind.
    default: value = track.value.Evaluate(time);
    }
    binding.member->Set(target, value);
}

void AnimationDriver::OnEnable() {
    // Prevents a second entry when a driver is disabled and enabled again before the list is
    // swept.
    if (!std::exchange(_isListed, true))
        drivers->emplace_back(this);
}

void AnimationDriver::AnimateAll() {
    // By index: one that an event enables is posed in this frame too, before it is first drawn.
    for (size_t index = 0; index < drivers->size(); ++index) { // NOLINT(modernize-loop-convert)
        // Copied because an `OnEnable` during `Animate` may grow the list and move its elements.
        const Ref<AnimationDriver> driver = (*drivers)[index];
        if (driver->IsActiveAndEnabled()) {
            const float seconds = driver->useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
            Log::Guard(driver, [&] { driver->Animate(seconds); });
        }
    }
    // A driver that is dropped needs its flag cleared, or `OnEnable` would not list it again.
    // Removal waits until here to keep the indexes of the loop above valid.
    for (const Ref<AnimationDriver>& driver : *drivers)
        driver->_isListed = driver->IsActiveAndEnabled();
    std::erase_if(*drivers, [](const Ref<AnimationDriver>& driver) { return !driver->_isListed; });
}

} // namespace Zendra
