/*
 * Pans a map by dragging: a raycast turns the pointer's position into a world point, and the
 * distance between two such points moves the map. MapPanning holds the drag sequence, in which
 * OnDragStart records the first point and OnDrag measures from the last one. The two concrete
 * classes supply the layer mask; one also guards the raycast against unset references, and the
 * other can move a camera target instead of the container.
 */
#include "ui/map/map_panning.h"

#include "engine/physics/physics.h"

namespace Karvo::UI::Map {
namespace {

int DefaultGroundMask() {
    return LayerMask::Named({"TransparentFX"}).value;
}

} // namespace

// Each twin registers the fields, so that they stand in its own order.
const Registration MapPanning::registered = Class<MapPanning>()
                                                .Property("layerMask", &MapPanning::GetLayerMask)
                                                .Method("DetectRaycast", &MapPanning::DetectRaycast);

// Casts without a distance limit; on a miss there is no value, and the drag handlers then neither
// pan nor raise their events.
std::optional<Vector3> MapPanning::DetectRaycast() {
    const auto hit =
        Physics::Raycast(_camera->ScreenPointToRay(Input::PointerPosition()), Math::Infinity, GetLayerMask());
    return hit ? std::optional(hit->point) : std::nullopt;
}

void MapPanning::OnDragStart(const PointerEvent&) {
    if (const auto point = DetectRaycast()) {
        _dragging = true;
        _lastPointPosition = *point;
        OnBeginDragEvent();
    }
}

void MapPanning::OnDrag(const PointerEvent&) {
    // A miss leaves _lastPointPosition unchanged, so the next hit makes up the whole distance.
    if (const auto point = _dragging ? DetectRaycast() : std::nullopt) {
        // From (1, 0, 2) to (4, 1, 6) the move is (3, 1, 4); height is dropped, and a _moveSpeed
        // of 2 gives Pan (6, 0, 8).
        const Vector3 moved = *point - std::exchange(_lastPointPosition, *point);
        Pan(Vector3(moved.x, 0, moved.z) * _moveSpeed);
        OnDragEvent();
    }
}

// Raised even when the drag began on a miss, so listeners may get an end without a beginning.
void MapPanning::OnDragEnd(const PointerEvent&) {
    _dragging = false;
    OnEndDragEvent();
}

// The offset is measured in world space and added to a local position, so the two agree under a
// parent that neither turns nor scales.
void MapPanning::Pan(Vector3 offset) {
    _container->SetLocalPosition(_container->LocalPosition() + offset);
}

const Registration MovementContainerByRaycastOnPlane::registered =
    Class<MovementContainerByRaycastOnPlane>("Karvo.UI.Map.MovementContainerByRaycastOnPlane")
        .Field("_camera", &MovementContainerByRaycastOnPlane::_camera)
        .Field("_container", &MovementContainerByRaycastOnPlane::_container)
        .Field("_moveSpeed", &MovementContainerByRaycastOnPlane::_moveSpeed)
        .Field("_layerMask", &MovementContainerByRaycastOnPlane::_layerMask)
        .State("_lastPointPosition", &MovementContainerByRaycastOnPlane::_lastPointPosition)
        .State("_dragging", &MovementContainerByRaycastOnPlane::_dragging)
        .State("OnBeginDragEvent", &MovementContainerByRaycastOnPlane::OnBeginDragEvent)
        .State("OnDragEvent", &MovementContainerByRaycastOnPlane::OnDragEvent)
        .State("OnEndDragEvent", &MovementContainerByRaycastOnPlane::OnEndDragEvent)
        .State("_lateUpdate", &MovementContainerByRaycastOnPlane::_lateUpdate)
        .Method("SetCamera", &MovementContainerByRaycastOnPlane::SetCamera);

// A mask of 0 counts as not chosen, since a raycast with it would hit nothing. The field itself
// stays 0.
int MovementContainerByRaycastOnPlane::GetLayerMask() {
    return _layerMask.value != 0 ? _layerMask.value : DefaultGroundMask();
}

// Without a camera or container this reports a miss, so no drag starts and Pan is not reached with
// an unset container.
std::optional<Vector3> MovementContainerByRaycastOnPlane::DetectRaycast() {
    return _camera && _container ? MapPanning::DetectRaycast() : std::nullopt;
}

const Registration Movement3DContainerByRaycastOnPlane::registered =
    Class<Movement3DContainerByRaycastOnPlane>("Karvo.UI.Map.Movement3DContainerByRaycastOnPlane")
        .Field("_camera", &Movement3DContainerByRaycastOnPlane::_camera)
        .Field("_container", &Movement3DContainerByRaycastOnPlane::_container)
        .Field("_cameraTarget", &Movement3DContainerByRaycastOnPlane::_cameraTarget)
        .Field("_moveSpeed", &Movement3DContainerByRaycastOnPlane::_moveSpeed)
        .Field("_layerMask", &Movement3DContainerByRaycastOnPlane::_layerMask)
        .State("_lastPointPosition", &Movement3DContainerByRaycastOnPlane::_lastPointPosition)
        .State("_dragging", &Movement3DContainerByRaycastOnPlane::_dragging)
        .State("OnBeginDragEvent", &Movement3DContainerByRaycastOnPlane::OnBeginDragEvent)
        .State("OnDragEvent", &Movement3DContainerByRaycastOnPlane::OnDragEvent)
        .State("OnEndDragEvent", &Movement3DContainerByRaycastOnPlane::OnEndDragEvent)
        .State("_lateUpdate", &Movement3DContainerByRaycastOnPlane::_lateUpdate)
        .Method("SetCamera", &Movement3DContainerByRaycastOnPlane::SetCamera);

// Unlike its twin, this writes the default into _layerMask, so later calls return it without
// another lookup by name.
int Movement3DContainerByRaycastOnPlane::GetLayerMask() {
    if (_layerMask == NotChosen)
        _layerMask = DefaultGroundMask();
    return _layerMask;
}

// Moving the target the opposite way makes the map seem to follow the pointer: an offset of (3, 0,
// 4) shifts the target by (-3, 0, -4).
void Movement3DContainerByRaycastOnPlane::Pan(Vector3 offset) {
    if (_cameraTarget)
        _cameraTarget->SetLocalPosition(_cameraTarget->LocalPosition() - offset);
    else
        MapPanning::Pan(offset);
}

} // namespace Karvo::UI::Map
