/*
 * Two scriptlets change the shared fog settings around the drawing of a camera, through the events
 * that cameras raise before and after they render. One switches the fog off for the camera on its
 * own object and puts the former state back afterwards. The other lowers the density for its own
 * camera and, once any camera has drawn, sets the fog on at a fixed density. Both listen only
 * while enabled, and both write to the same settings, so their effects mix when they are in use
 * together.
 */
#include "engine/camera/camera.h"
#include "engine/render/render_settings.h"
#include "foundation/prelude.h"

namespace {

using namespace Zendra;

/// Turns the fog off while the camera on its object draws.
class DisableFogOnCamera final : public Scriptlet {
public:
    /// The scene's fog while its camera draws.
    bool revertFogState = false;

private:
    static const Registration registered;

    void OnEnable() override {
        Camera::OnAnyBeginRendering() += {this, &DisableFogOnCamera::SuspendFog};
        Camera::OnAnyEndRendering() += {this, &DisableFogOnCamera::RestoreFog};
    }
    // Each removal names the same object and method as the subscription in OnEnable, so that the
    // two cancel out.
    void OnDisable() override {
        Camera::OnAnyBeginRendering() -= {this, &DisableFogOnCamera::SuspendFog};
        Camera::OnAnyEndRendering() -= {this, &DisableFogOnCamera::RestoreFog};
    }

    void SuspendFog(const Ref<Camera>& camera) {
        // The event comes for other cameras too, hence the test. The old state is taken in the
        // same step that clears the flag; a second begin before the end would store false in its
        // place.
        if (camera->GetGameObject() == GetGameObject())
            revertFogState = std::exchange(RenderSettings::Current().fog, false);
    }
    void RestoreFog(const Ref<Camera>& camera) {
        if (camera->GetGameObject() == GetGameObject())
            RenderSettings::Current().fog = revertFogState;
    }
};

const Registration DisableFogOnCamera::registered =
    Class<DisableFogOnCamera>("DisableFogOnCamera").State("revertFogState", &DisableFogOnCamera::revertFogState);

/// Thins the fog for the camera on its object, and forces a fixed fog on all other cameras.
class IgnoringFogCamera final : public Scriptlet {
public:
    /// Unused, but content may set it.
    bool revertFogState = false;

private:
    static constexpr float OwnDensity = 0.001f;
    static constexpr float CommonDensity = 0.003f;
    static const Registration registered;

    void Awake() override { _camera = GetComponent<Camera>(); }
    void OnEnable() override {
        Camera::OnAnyBeginRendering() += {this, &IgnoringFogCamera::ThinFog};
        // Needs no object, since it acts after every camera, its own included; the next one then
        // starts from the fixed fog.
        Camera::OnAnyEndRendering() += &ForceFog;
    }
    void OnDisable() override {
        Camera::OnAnyBeginRendering() -= {this, &IgnoringFogCamera::ThinFog};
        Camera::OnAnyEndRendering() -= &ForceFog;
    }

    void ThinFog(const Ref<Camera>& camera) {
        // Only the density changes here. Whether fog is drawn at all stays with the flag, which
        // ForceFog sets.
        if (camera == _camera)
            RenderSettings::Current().fogDensity = OwnDensity;
    }
    static void ForceFog(const Ref<Camera>& /*camera*/) {
        RenderSettings::Current().fog = true;
        RenderSettings::Current().fogDensity = CommonDensity;
    }

    Ref<Camera> _camera;
};

const Registration IgnoringFogCamera::registered = Class<IgnoringFogCamera>("IgnoringFogCamera")
                                                       .State("_camera", &IgnoringFogCamera::_camera)
                                                       .Field("revertFogState", &IgnoringFogCamera::revertFogState);

} // namespace
