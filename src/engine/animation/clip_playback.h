#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/scene/transform.h"

namespace Zendra {

/// One run of a clip on a hierarchy: its place in time and the members that it writes.
class ClipPlayback final : public Object {
public:
    /// Without a clip it is at its end after the first `Advance`.
    ClipPlayback(Ref<AnimationClip> clip, double normalizedTime);

    /// In lengths of the clip; it grows past 1.
    double NormalizedTime() const { return _normalizedTime; }
    /// The tracks stay bound; the next `Advance` fires the events at that point too.
    void Seek(double normalizedTime);
    bool Loops() const { return Length() > 0 && _clip->loop; }

    /// Moves on, poses the hierarchy and fires the events passed, the first time also those at the starting point.
    void Advance(const Ref<Transform>& root, float seconds);
    /// Only poses.
    void Sample(const Ref<Transform>& root);
    /// Drops whatever an `Advance` that is under way has still to do.
    void Cancel() { _cancelled = true; }

private:
    struct Binding {
        size_t track;
        Ref<EngineObject> target;
        const Member* member;
        /// For Euler angles, which do not read back as they were written: those found at binding.
        Value base;
    };

    float Length() const { return _clip ? _clip->Length() : 0; }
    void Bind(const Transform& root);
    void Apply(const Binding& binding, float time) const;
    std::vector<ClipEvent> EventsPassed(double from, bool includeFrom) const;

    Ref<AnimationClip> _clip;
    std::vector<Binding> _bindings;
    double _normalizedTime = 0;
    bool _isBound = false;
    bool _hasAdvanced = false;
    bool _cancelled = false;
};

/// A component that is called in the animation phase of each frame while it is enabled, in the order of enabling.
class AnimationDriver : public Component {
public:
    /// Runs on the unscaled clock, as an interface does over a paused game.
    bool useUnscaledTime = false;

    /// For the frame loop.
    static void AnimateAll();

protected:
    void OnEnable() override;

private:
    virtual void Animate(float seconds) = 0;

    bool _isListed = false;
};

} // namespace Zendra
