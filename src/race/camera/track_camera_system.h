#pragma once

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "race/hud/track_system_base.h"

namespace Karvo::Track {

class Racer;

/// Owns the cameras that follow the player: the normal one, the one over a crash, and the aim of the triggers' cameras.
class TrackCameraSystem final : public TrackSystemBase {
public:
    /// The last to wake.
    static Ref<TrackCameraSystem> instance();

    Ref<Camera> GetCamera() const { return _cameraBrain->GetComponent<Camera>(); }

    /// A failure is logged.
    void SetRacer(const Ref<Racer>& value);
    void OnLocalPlayerCrashed();
    void OnRessurected();

    Task<> GetTeleportCameraAction() { return TeleportCamera(); }
    /// Onto the player's vehicle. A failure is logged, and the task completes.
    Task<> TeleportCamera();
    /// Puts the follow camera on a target without damping or blending. Teleports take turns.
    Task<> TeleportCamera(Ref<Transform> vehicleCameraTarget);
    void SetCameraTarget(const Ref<Transform>& cameraTarget, bool lookAt);
    /// Does nothing.
    void DestroySceneCamera() {}

    // The first two serve only where the scene has no marked object of its own.
    Ref<CameraBrain> cameraPrefab;
    Ref<VirtualCamera> normalFollowPrefab;
    Ref<VirtualCamera> deadFollowPrefab;

private:
    static const Registration registered;

    void Awake() override;
    void OnDestroy() override;

    Ref<CameraBrain> _cameraBrain;
    Ref<VirtualCamera> _normalFollow;
    Ref<VirtualCamera> _deadFollow;
    Ref<Racer> _racer;
    Vector3 _deadCameraOffset;
    bool _cameraInProcessTeleporting = false;
};

} // namespace Karvo::Track
