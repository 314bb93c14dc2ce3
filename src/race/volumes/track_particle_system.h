#pragma once

#include "engine/render/particle_system.h"
#include "foundation/prelude.h"

namespace Karvo::Track::Code {

/// The emitters that everything on a track shares.
class TrackParticleSystem final : public Scriptlet {
public:
    /// The one enabled last, for as long as it stays enabled.
    static Ref<TrackParticleSystem> Instance();

    void WaterSplash(Vector3 position) const;

    /// The wheels emit into it.
    Ref<ParticleSystem> dust;
    /// The template of a splash.
    Ref<ParticleSystem> waterSource;

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Karvo::Track::Code
