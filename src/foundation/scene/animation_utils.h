#pragma once

#include "engine/animation/clip_player.h"
#include "foundation/prelude.h"

namespace Quarnel::AnimationUtils {

/// Poses the object at a fraction of the clip, from 0 to 1, and leaves the player stopped.
void SetClipProgress(const Ref<ClipPlayer>& animation, const Ref<ClipState>& state, float time);
/// A clip that the player does not hold is a NullReferenceError.
void SetClipProgress(const Ref<ClipPlayer>& animation, const Ref<AnimationClip>& clip, float time);

} // namespace Quarnel::AnimationUtils
