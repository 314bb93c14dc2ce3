/*
 * Decides which virtual camera shows the player, and what it aims at, through crashes,
 * resurrections and teleports. Awake finds or clones the cameras, and SetRacer then ties the
 * racer's events to the handlers here. A resurrection aims the crash camera at the new ragdoll and
 * teleports the normal camera to the vehicle; the next crash uses that stored aim to place the
 * crash camera. Teleports share one flag, so that a single one at a time changes the damping and
 * blend settings they borrow.
 */
#include "race/camera/track_camera_system.h"

#include "foundation/scene/game_object_utils.h"
#include "race/camera/camera_markers.h"
#include "race/camera/camera_stages.h"
#include "race/camera/track_camera_trigger.h"
#include "race/racer/racer.h"
#include "vehicle/assembly/vehicle.h"
#include "vehicle/rider/character.h"

namespace Karvo::Track {
namespace {

using Quarnel::GameObjectUtils::CloneTo;

constexpr int deadCameraPriority = 1000;
constexpr float deadCameraHeight = 5;

PerBoot<Ref<TrackCameraSystem>> latest;

// With lookAt false, the look-at target is cleared rather than left as it was. A null target
// detaches the camera from both.
void Aim(const Ref<VirtualCamera>& camera, const Ref<Transform>& target, bool lookAt) {
    camera->follow = target;
    camera->lookAt = lookAt ? target : nullptr;
}

} // namespace

const Registration TrackCameraSystem::registered =
    Class<TrackCameraSystem>("Karvo.Track.TrackCameraSystem")
        .Field("cameraPrefab", &TrackCameraSystem::cameraPrefab)
        .Field("normalFollowPrefab", &TrackCameraSystem::normalFollowPrefab)
        .Field("deadFollowPrefab", &TrackCameraSystem::deadFollowPrefab)
        .State("_cameraBrain", &TrackCameraSystem::_cameraBrain)
        .State("_normalFollow", &TrackCameraSystem::_normalFollow)
        .State("_deadFollow", &TrackCameraSystem::_deadFollow)
        .State("_racer", &TrackCameraSystem::_racer)
        .State("_deadCameraOffset", &TrackCameraSystem::_deadCameraOffset)
        .State("_cameraInProcessTeleporting", &TrackCameraSystem::_cameraInProcessTeleporting)
        .Property("instance", &TrackCameraSystem::instance)
        .Property("Camera", &TrackCameraSystem::GetCamera)
        .Method("SetRacer", &TrackCameraSystem::SetRacer)
        .Method("OnLocalPlayerCrashed", &TrackCameraSystem::OnLocalPlayerCrashed)
        .Method("OnRessurected", &TrackCameraSystem::OnRessurected)
        .Method("GetTeleportCameraAction", &TrackCameraSystem::GetTeleportCameraAction)
        .Method<Task<> (TrackCameraSystem::*)()>("TeleportCamera", &TrackCameraSystem::TeleportCamera)
        .Method<Task<> (TrackCameraSystem::*)(Ref<Transform>)>("TeleportCamera", &TrackCameraSystem::TeleportCamera)
        .Method("SetCameraTarget", &TrackCameraSystem::SetCameraTarget)
        .Method("DestroySceneCamera", &TrackCameraSystem::DestroySceneCamera);

Ref<TrackCameraSystem> TrackCameraSystem::instance() {
    return *latest;
}

void TrackCameraSystem::Awake() {
    TrackSystemBase::Awake();
    *latest = this;

    // The crash camera is a clone in every scene, and it stays inactive until a crash so that its
    // high priority does not take the view.
    _deadFollow = CloneTo(deadFollowPrefab, GetTransform());
    _deadFollow->priority = deadCameraPriority;
    _deadFollow->GetGameObject()->SetActive(false);

    // A marked object in the scene wins over the prefab, and a clone is made only when there is
    // none.
    const auto sceneBrain = Track3DCamera::Instance();
    _cameraBrain = sceneBrain ? sceneBrain->GetComponent<CameraBrain>() : CloneTo(cameraPrefab, GetTransform());
    const auto sceneFollow = VistacamVirtualCameraNormalFollow::Instance();
    _normalFollow =
        sceneFollow ? sceneFollow->GetComponent<VirtualCamera>() : CloneTo(normalFollowPrefab, GetTransform());
}

void TrackCameraSystem::OnDestroy() {
    TrackSystemBase::OnDestroy();
    // Without a racer SetRacer has subscribed to nothing, so there is nothing to remove.
    if (!_racer.IsAssigned())
        return;
    _racer->OnRessurected -= {this, &TrackCameraSystem::OnRessurected};
    _racer->playerCrashed -= {this, &TrackCameraSystem::OnLocalPlayerCrashed};
    _racer->requestTeleportCamera -= {this, &TrackCameraSystem::GetTeleportCameraAction};
}

void TrackCameraSystem::SetRacer(const Ref<Racer>& value) {
    Log::Guard(GetGameObject(), [&] {
        _racer = value;
        _racer->OnRessurected += {this, &TrackCameraSystem::OnRessurected};
        _racer->playerCrashed += {this, &TrackCameraSystem::OnLocalPlayerCrashed};
        _racer->requestTeleportCamera += {this, &TrackCameraSystem::GetTeleportCameraAction};
    });
}

void TrackCameraSystem::OnLocalPlayerCrashed() {
    // Before the first resurrection there is no ragdoll to hang over, and the view stays as it is.
    if (!_deadFollow->follow)
        return;
    _deadFollow->GetGameObject()->SetActive(true);
    const Vector3 eye = _cameraBrain->GetTransform()->Position();
    const Vector3 ragdoll = _deadFollow->follow->Position();
    // The crash camera keeps the view's horizontal offset but takes a fixed height. With the eye
    // at (2, 9, -10) and the ragdoll at (0, 1, 0), the offset is (2, 5, -10) and the camera goes
    // to (2, 6, -10).
    _deadCameraOffset = {eye.x - ragdoll.x, deadCameraHeight, eye.z - ragdoll.z};
    _deadFollow->GetTransform()->SetPosition(ragdoll + _deadCameraOffset);
}

void TrackCameraSystem::OnRessurected() {
    Log::Guard(GetGameObject(), [&] {
        _deadFollow->GetGameObject()->SetActive(false);
        // The aim is set now for the next crash, whose handler does nothing while this camera has
        // no follow target.
        Aim(_deadFollow, _racer->GetCharacter()->Ragdoll()->Root()->GetTransform(), true);
        // The task is not awaited, so the guard around it does not see a later failure; the
        // overload without arguments logs that itself.
        TeleportCamera();
    });
}

Task<> TrackCameraSystem::TeleportCamera() {
    // Taken before the first suspension, so that the log entry has its object even if this
    // component is gone when the failure arrives.
    const Ref<GameObject> context = GetGameObject();
    try {
        co_await TeleportCamera(_racer->GetVehicle()->GetDynamic()->GetTransform());
    } catch (...) {
        Log::Exception(std::current_exception(), context);
    }
}

// Detaches and switches off the cameras for a frame, then brings the normal one back on the new
// target with damping and blending off. The borrowed settings are put back whether or not this
// succeeds.
Task<> TrackCameraSystem::TeleportCamera(Ref<Transform> vehicleCameraTarget) {
    // Nothing suspends between the last test of the flag and setting it, so of several waiting
    // teleports one gets through and the rest go on waiting.
    while (_cameraInProcessTeleporting)
        co_await NextFrame();

    _cameraInProcessTeleporting = true;
    const Ref<CameraBrain> brain = _cameraBrain;
    Ref<TrackVistacamTransposer> body;
    // These stay empty until a setting has really been replaced, so a failure part of the way
    // through restores just what was changed.
    std::optional<Vector3> damping;
    std::optional<BlendStyle> blendStyle;
    std::exception_ptr failure;
    try {
        Aim(_normalFollow, nullptr, false);
        for (const auto& trigger : SceneManager::FindComponents<Code::TrackCameraTrigger>()) {
            Aim(trigger->camera, nullptr, false);
            trigger->camera->GetGameObject()->SetActive(false);
        }
        body = _normalFollow->GetComponent<TrackVistacamTransposer>();
        damping = std::exchange(body->damping, Vector3::Zero);
        blendStyle = std::exchange(brain->defaultBlend.style, BlendStyle::Cut);
        _normalFollow->GetGameObject()->SetActive(false);
        co_await NextFrame();

        SetCameraTarget(vehicleCameraTarget, true);
        _normalFollow->GetGameObject()->SetActive(true);
        // The zero damping and the cut must last for a frame with the new target; restored sooner,
        // they would let the camera glide or blend there.
        co_await NextFrame();
    } catch (...) {
        // A handler cannot await and the settings must be restored first, so the failure is kept
        // and rethrown at the end.
        failure = std::current_exception();
    }

    if (damping)
        body->damping = *damping;
    if (blendStyle)
        brain->defaultBlend.style = *blendStyle;
    // Cleared before the rethrow, since otherwise a failed teleport would leave later ones waiting
    // forever.
    _cameraInProcessTeleporting = false;
    if (failure)
        std::rethrow_exception(failure);
}

// Trigger cameras are aimed along with the normal one, so they already have their target when a
// trigger switches them on. The crash camera keeps its own aim.
void TrackCameraSystem::SetCameraTarget(const Ref<Transform>& cameraTarget, bool lookAt) {
    if (_normalFollow)
        Aim(_normalFollow, cameraTarget, lookAt);
    for (const auto& trigger : SceneManager::FindComponents<Code::TrackCameraTrigger>())
        Aim(trigger->camera, cameraTarget, lookAt);
}

} // namespace Karvo::Track
