/*
 * Holds the current render settings, which enabled atmospheres overwrite with copies of their own.
 * The list keeps the atmospheres in order of enabling, so the last entry decides.
 */
#include "engine/render/render_settings.h"

#include "engine/core/hooks.h"
#include "engine/scene/component.h"

namespace Zendra {
namespace {

PerBoot<RenderSettings> current;

/// Gives a scene its render settings. The one that was enabled last holds.
class Atmosphere final : public Component {
public:
    RenderSettings settings;

private:
    void OnEnable() override;
    void OnDisable() override;
};

PerBoot<std::vector<Ref<Atmosphere>>> atmospheres;

void Atmosphere::OnEnable() {
    atmospheres->emplace_back(this);
    *current = settings;
}

// Disabling any atmosphere, even one that was not deciding, copies the last one's settings again
// and so discards changes made through `Current`. With none left the defaults return.
void Atmosphere::OnDisable() {
    std::erase(*atmospheres, Ref(this));
    *current = atmospheres->empty() ? RenderSettings() : atmospheres->back()->settings;
}

const Registration registered[] = {
    Class<RenderSettings>("Zendra.RenderSettings")
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogDensity", &RenderSettings::fogDensity)
        .Field("ambientSky", &RenderSettings::ambientSky)
        .Field("ambientGround", &RenderSettings::ambientGround),
    Class<Atmosphere>("Zendra.Atmosphere").Field("settings", &Atmosphere::settings),
};

} // namespace

RenderSettings& RenderSettings::Current() {
    return *current;
}

} // namespace Zendra
