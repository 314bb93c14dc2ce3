/*
 * Keeps a name tag on screen above a target in the world. Start puts the tag under a UI parent,
 * and SetCamera subscribes it to the camera brains' shared update event, which from then on drives
 * its scale, position and visibility. The target, the camera and the parent must all be in place
 * before a position can be worked out.
 */
#include "race/hud/ghost_name_view.h"

#include "engine/camera/camera_brain.h"
#include "engine/ui/canvas.h"
#include "race/hud/image_ext.h"
#include "shell/windows/ui_manager.h"

namespace Karvo::Vehicle::Code {
namespace {

// Added in world space before projection, so the gap on screen narrows with distance.
constexpr Vector3 OffsetAboveTarget = {0, 2.5f, 0};

const auto container = Class<BeforeGameLayerContainerComponent>("Karvo.Vehicle.Code.BeforeGameLayerContainerComponent");

} // namespace

const Registration GhostNameView::registered = Class<GhostNameView>("Karvo.Vehicle.Code.GhostNameView")
                                                   .Field("_parentRTr", &GhostNameView::_parentRTr)
                                                   .Field("_iconImage", &GhostNameView::_iconImage)
                                                   .Field("_nameText", &GhostNameView::_nameText)
                                                   .Field("_maxDistance", &GhostNameView::_maxDistance)
                                                   .State("_target", &GhostNameView::_target)
                                                   .State("_camera", &GhostNameView::_camera)
                                                   .Method("SetData", &GhostNameView::SetData)
                                                   .Method("SetTarget", &GhostNameView::SetTarget)
                                                   .Method("SetCamera", &GhostNameView::SetCamera)
                                                   .Method("UpdatePosition", &GhostNameView::UpdatePosition)
                                                   .Method("SetPosition", &GhostNameView::SetPosition)
                                                   .Method("SetActiveView", &GhostNameView::SetActiveView);

// The name changes at once, while the picture follows when a download routine on this tag has
// finished.
void GhostNameView::SetData(std::string value, std::string iconUrl) {
    _nameText->SetText(std::move(value));
    ImageExt::LoadByUrl(_iconImage, std::move(iconUrl), this);
}

void GhostNameView::SetCamera(Ref<Camera> camera) {
    _camera = std::move(camera);
    const Callback<> follow = {this, &GhostNameView::OnCameraUpdated};
    // The camera may be replaced many times, but the tag must be subscribed once, or it would be
    // placed several times per update.
    if (!CameraBrain::OnAnyUpdated().Contains(follow))
        CameraBrain::OnAnyUpdated() += follow;
}

void GhostNameView::UpdatePosition() const {
    const Vector3 target = _target->Position();
    const Vector3 fromCamera = target - _camera->GetTransform()->Position();
    // The scale falls in a straight line with distance: with a maximum of 100, a target 25 units
    // away gives 0.75. Beyond the maximum the clamp holds it at zero, as a negative scale would
    // mirror the tag.
    GetTransform()->SetLocalScale(Vector3::One * std::max(0.0f, 1 - fromCamera.Magnitude() / _maxDistance));

    const Vector3 onScreen = _camera->WorldToScreenPoint(target + OffsetAboveTarget);
    // If the screen point cannot be converted, the tag goes to the parent's origin.
    SetPosition(ScreenToLocal(*_parentRTr, {onScreen.x, onScreen.y}).value_or(Vector2()));
    // A point behind the camera can still project to screen coordinates, so the sign of the dot
    // product decides visibility. A target exactly level with the camera gives zero and is hidden.
    SetActiveView(Vector3::Dot(fromCamera, _camera->GetTransform()->Forward()) > 0);
}

void GhostNameView::SetPosition(Vector2 position) const {
    GetTransform()->SetLocalPosition({position.x, position.y, 0});
}

// Updates come from the camera event rather than from these objects, so a hidden tag is still
// placed and can show itself again.
void GhostNameView::SetActiveView(bool state) const {
    _iconImage->GetGameObject()->SetActive(state);
    _nameText->GetGameObject()->SetActive(state);
}

void GhostNameView::Start() {
    Ref<Component> parent = Quarnel::UIManager::GetLayer("Game");
    // One of the two parents must exist, because the result is used without a further test.
    if (!parent)
        parent = SceneManager::FindComponent<BeforeGameLayerContainerComponent>();
    GetTransform()->SetParent(parent->GetTransform());
    // Screen points are converted into this rectangle's space, so it must be the same object the
    // tag was just attached to.
    _parentRTr = parent->GetTransform().As<RectTransform>();
}

void GhostNameView::OnDestroy() {
    // The event is shared by all brains and outlives the tag, so the subscription has to be
    // removed here.
    CameraBrain::OnAnyUpdated() -= {this, &GhostNameView::OnCameraUpdated};
}

void GhostNameView::OnCameraUpdated() const {
    // A tag that never woke is not told of its destruction, and one that fails must not hold up the others.
    if (!IsDestroyed())
        Log::Guard(GetGameObject(), [this] { UpdatePosition(); });
}

} // namespace Karvo::Vehicle::Code
