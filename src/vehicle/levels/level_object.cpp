/*
 * Starts a scaled, one-time copy of a particle effect for level objects such as Breakable.
 */
#include "vehicle/levels/level_object.h"

namespace Karvo::Levels {

void LevelObject::PlayEffect(const Ref<ParticleSystem>& source, float scale) const {
    if (!source)
        return;
    const Ref<ParticleSystem> effect = Instantiate(source, GetTransform()->Position(), GetTransform()->Rotation());
    for (const Ref<ParticleSystem>& system : effect->GetComponentsInChildren<ParticleSystem>())
        system->GetTransform()->SetLocalScale(Vector3::One * scale);
    // Set before Play, so that even a looping source gives a copy that ends.
    effect->loop = false;
    effect->destroyWhenStopped = true;
    effect->Play();
}

} // namespace Karvo::Levels
