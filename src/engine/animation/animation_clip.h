#pragma once

#include "engine/animation/animation_curve.h"
#include "engine/scene/engine_object.h"

namespace Zendra {

/// When play passes `time`, the components of the animated object are sent the message `function` with `text`.
struct ClipEvent {
    float time = 0;
    std::string function;
    std::string text;
};

/// Animates one field or property of an object at or below the animated one.
struct ClipTrack {
    /// The property that switches the object itself on and off.
    static constexpr std::string_view ActiveProperty = "active";

    /// Empty for the animated object itself.
    std::string path;
    std::string component = "Zendra.Transform";
    std::string property;
    /// For a number or a flag.
    AnimationCurve value;
    /// For a vector or a colour; a part without keys is left alone.
    AnimationCurve x, y, z, w;
};

class AnimationClip final : public Asset, public ISerializationListener {
public:
    bool loop = false;

    /// In seconds: as content gives it, or else up to the last key or event.
    float Length() const { return _length; }
    const std::vector<ClipTrack>& Tracks() const { return _tracks; }

    const std::vector<ClipEvent>& Events() const { return _events; }
    /// Events of one time fire in the order of the list.
    void SetEvents(std::vector<ClipEvent> events) { _events = std::move(events); }

private:
    static const Registration registered;

    void OnAfterDeserialize() override;

    float _length = 0;
    std::vector<ClipTrack> _tracks;
    std::vector<ClipEvent> _events;
};

/// The member that a track writes; null for `ActiveProperty`. One that cannot be animated is an ArgumentError.
const Member* AnimatedMember(const ClipTrack& track);

} // namespace Zendra
