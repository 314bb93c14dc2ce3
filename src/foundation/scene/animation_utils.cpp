/*
 * Poses an animated object at a fraction of a clip by moving the clip's state there, sampling it
 * once and stopping it again.
 */
#include "foundation/scene/animation_utils.h"

namespace Quarnel::AnimationUtils {
namespace {

void SetProgressOfEither(const Ref<ClipPlayer>& animation, const Value& clipOrState, float time) {
    if (const auto state = clipOrState.AsObject<ClipState>())
        SetClipProgress(animation, state, time);
    else
        SetClipProgress(animation, clipOrState.As<Ref<AnimationClip>>(), time);
}

const auto registered = StaticClass("Quarnel.AnimationUtils").Method("SetClipProgress", &SetProgressOfEither);

} // namespace

void SetClipProgress(const Ref<ClipPlayer>& animation, const Ref<ClipState>& state, float time) {
    const std::string name = state->Name();
    // `time` is a fraction of the length: 0.25 of a 2-second clip sets 0.5 seconds.
    state->SetTime(state->Clip()->Length() * time);
    animation->Play(name);
    // Sampled between Play and Stop, while the state is active.
    animation->Sample();
    animation->Stop(name);
}

void SetClipProgress(const Ref<ClipPlayer>& animation, const Ref<AnimationClip>& clip, float time) {
    SetClipProgress(animation, animation->GetState(clip->Name()), time);
}

} // namespace Quarnel::AnimationUtils
