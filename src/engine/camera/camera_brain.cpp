/*
 * Once a frame, lets each enabled brain update the virtual cameras, choose the foremost and put
 * its pose and field of view on the brain's own object. When the choice changes, SwitchTo records
 * where the blend leaves from and which blend applies, and Drive then mixes the two states until
 * the time is up. The blend lives in `_blend` and `_blendedSeconds`, which IsBlending reads.
 */
#include "engine/camera/camera_brain.h"

#include "engine/camera/camera.h"
#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Zendra {
namespace {

PerBoot<std::vector<Ref<CameraBrain>>> enabledBrains;
PerBoot<Callback<>> anyUpdated;

const FrameHook driveCameras(FramePhase::Cameras, [] {
    // Goes through a copy, because a brain or a subscriber may enable or disable brains meanwhile.
    // If Drive throws, the update event is not raised for that brain.
    for (const Ref<CameraBrain>& brain : std::vector(*enabledBrains))
        Log::Guard(brain, [&] {
            brain->Drive();
            (*anyUpdated)();
        });
});

const Registration records[] = {
    Enum<BlendStyle>("Zendra.BlendStyle",
                     {{"Cut", BlendStyle::Cut}, {"EaseInOut", BlendStyle::EaseInOut}, {"Linear", BlendStyle::Linear}}),
    Class<CameraBlend>("Zendra.CameraBlend")
        .Field("style", &CameraBlend::style)
        .Field("seconds", &CameraBlend::seconds),
    Class<CustomCameraBlend>("Zendra.CustomCameraBlend")
        .Field("from", &CustomCameraBlend::from)
        .Field("to", &CustomCameraBlend::to)
        .Field("blend", &CustomCameraBlend::blend),
};

} // namespace

const Registration CameraBrain::registered = Class<CameraBrain>("Zendra.CameraBrain")
                                                 .Field("defaultBlend", &CameraBrain::defaultBlend)
                                                 .Field("customBlends", &CameraBrain::customBlends)
                                                 .State("_live", &CameraBrain::_live)
                                                 .State("_outgoing", &CameraBrain::_outgoing)
                                                 .Property("liveCamera", &CameraBrain::LiveCamera)
                                                 .Property("isBlending", &CameraBrain::IsBlending);

Callback<>& CameraBrain::OnAnyUpdated() {
    return *anyUpdated;
}

void CameraBrain::Drive() {
    const Ref<Camera> camera = GetComponent<Camera>();
    const float aspect = camera ? camera->Aspect() : 1;
    const float seconds = Time::DeltaTime();
    // The shots are updated before one is chosen, so a camera that has just come to the fore
    // already has this frame's state.
    for (const Ref<VirtualCamera>& shot : VirtualCamera::AllEnabled())
        shot->UpdateState(aspect, seconds);
    if (const Ref<VirtualCamera> foremost = VirtualCamera::Foremost(); foremost != _live)
        SwitchTo(foremost);
    if (!_live)
        return;

    _shown = _live->State();
    // Time is added before the test, so a blend already moves in the frame of the switch: 0.02 s
    // into a 1 s linear blend the weight is 0.02.
    _blendedSeconds += seconds;
    if (IsBlending()) {
        // While the outgoing camera is known, its state is taken anew each frame and the blend
        // leaves from a moving picture. Otherwise `_from` stays as SwitchTo left it.
        if (_outgoing) {
            _outgoing->UpdateState(aspect, seconds);
            _from = _outgoing->State();
        }
        // IsBlending has shown the elapsed time to be below the blend's length, so a length of 0
        // does not get here and progress stays under 1.
        const float progress = _blendedSeconds / _blend.seconds;
        const float weight = _blend.style == BlendStyle::Linear ? progress : Math::SmoothStep(0, 1, progress);
        _shown.position = Vector3::Lerp(_from.position, _shown.position, weight);
        _shown.orientation = Quaternion::Slerp(_from.orientation, _shown.orientation, weight);
        _shown.fieldOfView = Math::Lerp(_from.fieldOfView, _shown.fieldOfView, weight);
    }
    GetTransform()->SetPositionAndRotation(_shown.position, _shown.orientation);
    if (camera)
        camera->fieldOfView = _shown.fieldOfView;
}

void CameraBrain::SwitchTo(const Ref<VirtualCamera>& next) {
    // This must come first, as IsBlending reads the fields that are reset below. An interrupted
    // blend goes on from `_shown`, the mixed pose on view, so the picture does not jump.
    _outgoing = IsBlending() ? nullptr : _live;
    _from = _shown;
    _blendedSeconds = 0;
    _blend = {BlendStyle::Cut};
    // Without a camera on either side the blend remains a cut.
    if (_live.IsAssigned() && next) {
        const auto fits = [](const std::string& name, const Ref<VirtualCamera>& camera) {
            // The camera is tested before its name is read; one that tests as null fits just an
            // empty name.
            return name.empty() || (camera && camera->Name() == name);
        };
        // Order decides: an entry from any camera to "B", placed before one from "A" to "B", wins
        // for both.
        const auto custom = std::ranges::find_if(customBlends, [&](const CustomCameraBlend& entry) {
            return fits(entry.from, _live) && fits(entry.to, next);
        });
        _blend = custom == customBlends.end() ? defaultBlend : custom->blend;
    }
    _live = next;
}

void CameraBrain::OnEnable() {
    enabledBrains->emplace_back(this);
}

void CameraBrain::OnDisable() {
    std::erase(*enabledBrains, Ref(this));
    // Forgets the live camera, so the brain cuts to its first shot when it is enabled again.
    SwitchTo(nullptr);
}

} // namespace Zendra
