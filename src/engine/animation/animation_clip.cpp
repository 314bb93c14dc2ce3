/*
 * Registers a clip and its parts for content and refuses a clip that could not be played. After
 * loading, `OnAfterDeserialize` passes each track through `AnimatedMember`, which `ClipPlayback`
 * calls again when it binds the track, so both apply the same test. Tracks name their component
 * and property as text; curves and events also supply the length when content gives none.
 */
#include "engine/animation/animation_clip.h"

#include "engine/scene/component.h"

#include <fmt/format.h>

namespace Zendra {
namespace {

// `r`, `g`, `b` and `a` are second names for the curves `x`, `y`, `z` and `w`.
const Registration registeredParts[] = {
    Class<ClipEvent>("Zendra.ClipEvent")
        .Field("time", &ClipEvent::time)
        .Field("function", &ClipEvent::function)
        .Field("text", &ClipEvent::text),
    Class<ClipTrack>("Zendra.ClipTrack")
        .Field("path", &ClipTrack::path)
        .Field("component", &ClipTrack::component)
        .Field("property", &ClipTrack::property)
        .Field("value", &ClipTrack::value)
        .Field("x", &ClipTrack::x)
        .Field("y", &ClipTrack::y)
        .Field("z", &ClipTrack::z)
        .Field("w", &ClipTrack::w)
        .Field("r", &ClipTrack::x)
        .Field("g", &ClipTrack::y)
        .Field("b", &ClipTrack::z)
        .Field("a", &ClipTrack::w),
};

// A bool, an int or a float needs keys in `value`; a vector or a colour is driven by `x` to `w`
// and must leave `value` without keys.
bool CanAnimate(const Member& member, const ClipTrack& track) {
    if (!member.CanWrite() || member.isStatic)
        return false;
    switch (member.type->Kind()) {
    case TypeKind::Bool:
    case TypeKind::Int32:
    case TypeKind::Float: return !track.value.IsEmpty();
    case TypeKind::Vector2:
    case TypeKind::Vector3:
    case TypeKind::Color: return track.value.IsEmpty();
    default: return false;
    }
}

} // namespace

const Registration AnimationClip::registered =
    Class<AnimationClip>("Zendra.AnimationClip")
        .StoredProperty("name", &AnimationClip::Name, &AnimationClip::SetName)
        .Field("length", &AnimationClip::_length)
        .Field("loop", &AnimationClip::loop)
        .Field("tracks", &AnimationClip::_tracks)
        .Field("events", &AnimationClip::_events);

void AnimationClip::OnAfterDeserialize() {
    float end = 0;
    for (const ClipTrack& track : _tracks) {
        // Called for its error alone; the member is looked up again at binding.
        AnimatedMember(track);
        for (const AnimationCurve* curve : {&track.value, &track.x, &track.y, &track.z, &track.w})
            end = std::max(end, curve->EndTime());
    }
    for (const ClipEvent& event : _events)
        end = std::max(end, event.time);
    // With its last key at 1.5 and an event at 2, the clip gets the length 2.
    if (_length == 0)
        _length = end;
    if (_length < 0 || !std::isfinite(_length))
        throw RangeError("The length of a clip must be finite and not negative.");
}

const Member* AnimatedMember(const ClipTrack& track) {
    if (track.property == ClipTrack::ActiveProperty)
        return nullptr;
    const Type* type = Type::Find(track.component);
    const Member* member = type && type->IsA<Component>() ? type->FindMember(track.property) : nullptr;
    if (!member || !CanAnimate(*member, track))
        throw ArgumentError(fmt::format("These curves cannot animate \"{}\" of {}.", track.property, track.component));
    return member;
}

} // namespace Zendra
