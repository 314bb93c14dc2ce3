#pragma once

#include "engine/camera/camera.h"
#include "foundation/prelude.h"

// Each marker remembers the last of its kind to wake.
namespace Karvo::Track {

/// Marks the object of a camera brain that the scene brings, for the race to use in place of its own.
class Track3DCamera final : public Scriptlet {
public:
    static Ref<Track3DCamera> Instance();

private:
    void Awake() override;
};

/// The same for the virtual camera that follows the player.
class VistacamVirtualCameraNormalFollow final : public Scriptlet {
public:
    static Ref<VistacamVirtualCameraNormalFollow> Instance();

private:
    void Awake() override;
};

/// Marks the object of the camera that draws the race.
class TrackCameraComponent final : public Scriptlet {
public:
    static Ref<TrackCameraComponent> instance();

    const Ref<Camera>& camera();

private:
    static const Registration registered;

    void Awake() override;

    Ref<Camera> _camera;
};

} // namespace Karvo::Track
