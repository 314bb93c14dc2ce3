/*
 * Keeps the list of enabled virtual cameras and works out the state of each by passing a
 * `CameraState` through its enabled stages. The state starts from the transform and is written
 * back to it, so a frame continues from where the last one ended. `_previousStateIsValid` decides
 * whether the stages damp or jump. Warps and forced positions change transform, saved state and
 * stages together, so that these agree in the next update.
 */
#include "engine/camera/virtual_camera.h"

#include "engine/core/hooks.h"
#include "engine/core/time.h"
#include "engine/render/shown_pose.h"

namespace Zendra {
namespace {

/// What is left of a gap after the damping time.
constexpr float residue = 0.01f;

PerBoot<std::vector<Ref<VirtualCamera>>> enabledCameras;

const Registration registered[] = {
    Class<VirtualCamera>("Zendra.VirtualCamera")
        .Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Property("maxDampTime", &VirtualCamera::MaxDampTime)
        .Method("OnTargetWarped", &VirtualCamera::OnTargetWarped)
        .Method("ForceCameraPosition", &VirtualCamera::ForceCameraPosition),
    Class<CameraStage>("Zendra.CameraStage"),
};

std::vector<Ref<CameraStage>> StagesOf(const VirtualCamera& camera) {
    auto stages = camera.GetComponents<CameraStage>();
    std::erase_if(stages, [](const Ref<CameraStage>& stage) { return !stage->Enabled(); });
    // Body stages come before aim stages; being stable, the sort leaves stages of one role in the
    // order of the components.
    std::ranges::stable_sort(stages, {}, [](const Ref<CameraStage>& stage) { return stage->GetRole(); });
    return stages;
}

std::optional<BodyPose> PoseOf(const Ref<Transform>& target) {
    return target ? std::optional(ShownPose(*target)) : std::nullopt;
}

} // namespace

Ref<VirtualCamera> VirtualCamera::Foremost() {
    Ref<VirtualCamera> foremost;
    for (const Ref<VirtualCamera>& camera : *enabledCameras) {
        // Equal priorities pass too, so the later entry wins: of 10, 20 and 20, the third camera
        // is chosen.
        if (!foremost || camera->priority >= foremost->priority)
            foremost = camera;
    }
    return foremost;
}

std::vector<Ref<VirtualCamera>> VirtualCamera::AllEnabled() {
    return *enabledCameras;
}

void VirtualCamera::UpdateState(float aspect, float deltaTime) {
    // Records this frame while reading the last one updated, so a second call in the same frame
    // changes nothing.
    if (std::exchange(_updatedFrame, Time::FrameCount()) == Time::FrameCount())
        return;
    if (!_previousStateIsValid)
        deltaTime = -1;

    const Ref<Transform> transform = GetTransform();
    CameraState state{transform->Position(), transform->Rotation()};
    state.fieldOfView = fieldOfView;
    state.aspect = aspect;
    if (const auto target = PoseOf(lookAt))
        state.referenceLookAt = target->position;

    const auto stages = StagesOf(*this);
    // A separate pass, so that what an aim stage changes here is already seen by the body stage's
    // frame step.
    for (const Ref<CameraStage>& stage : stages)
        stage->PrePipeline(state, deltaTime);
    for (const Ref<CameraStage>& stage : stages)
        stage->MutateCameraState(state, deltaTime);

    // Damping would carry a pose that is not finite along for ever.
    _previousStateIsValid = state.position.IsFinite() && state.orientation.IsFinite();
    // The transform and `_state` keep their last finite pose, and the next update starts afresh
    // with a negative `deltaTime`.
    if (!_previousStateIsValid)
        return;
    _state = state;
    if (!stages.empty())
        transform->SetPositionAndRotation(state.position, state.orientation);
}

void VirtualCamera::OnTargetWarped(const Ref<Transform>& target, Vector3 shift) {
    // Only a jump of the follow target carries the camera along; the stages are told of other
    // targets as well.
    if (target && target == follow) {
        GetTransform()->SetPosition(GetTransform()->Position() + shift);
        _state.position += shift;
    }
    for (const Ref<CameraStage>& stage : StagesOf(*this))
        stage->OnTargetWarped(target, shift);
}

void VirtualCamera::ForceCameraPosition(Vector3 position, Quaternion orientation) {
    GetTransform()->SetPositionAndRotation(position, orientation);
    _state.position = position;
    _state.orientation = orientation;
    // Makes the next update damp from the forced pose, even on a camera that has not been updated
    // since its enabling.
    _previousStateIsValid = true;
    for (const Ref<CameraStage>& stage : StagesOf(*this))
        stage->ForceCameraPosition(position, orientation);
}

float VirtualCamera::MaxDampTime() const {
    float longest = 0;
    for (const Ref<CameraStage>& stage : StagesOf(*this))
        longest = std::max(longest, stage->MaxDampTime());
    return longest;
}

void VirtualCamera::OnEnable() {
    enabledCameras->emplace_back(this);
    _previousStateIsValid = false;
}

void VirtualCamera::OnDisable() {
    std::erase(*enabledCameras, Ref(this));
}

float CameraStage::Damp(float gap, float dampTime, float deltaTime) {
    // The exponential form makes the result independent of the frame rate. With a damping time of
    // 1, half a second leaves 0.01^0.5 = 10% of the gap, and two such steps leave 1%, as one full
    // second does.
    return dampTime <= 0 || deltaTime < 0 ? gap : gap * (1 - std::pow(residue, deltaTime / dampTime));
}

Vector3 CameraStage::Damp(Vector3 gap, Vector3 dampTimes, float deltaTime) {
    for (int axis = 0; axis < 3; ++axis)
        gap[axis] = Damp(gap[axis], dampTimes[axis], deltaTime);
    return gap;
}

std::optional<BodyPose> CameraStage::FollowPose() const {
    return PoseOf(GetVirtualCamera()->follow);
}

std::optional<BodyPose> CameraStage::LookAtPose() const {
    return PoseOf(GetVirtualCamera()->lookAt);
}

} // namespace Zendra
