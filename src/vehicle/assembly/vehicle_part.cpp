/*
 * Joins vehicle parts by fixing a point on one part to a slot on another. PointConnectWithSlot
 * marks the point, refreshes the variant part that depends on it, moves the point or its body to
 * the slot and then sets up the joint. Joining takes points out of their own part's hierarchy, and
 * visuals can leave it too, so the owners keep lists of what they must switch or destroy.
 */
#include "vehicle/assembly/vehicle_part.h"

#include "engine/physics/joint.h"

namespace Karvo::Vehicle {
namespace {

/// The part on the component's object or above it, inactive ones too, looked up once.
const Ref<VehiclePart>& FindPartOnce(const Component& component, Ref<VehiclePart>& cache) {
    if (!cache)
        cache = component.GetComponentInParent<VehiclePart>(true);
    return cache;
}

template <class Member>
void DestroyObjectsOf(const std::vector<Ref<Member>>& members) {
    for (const Ref<Member>& member : members) {
        if (member)
            Destroy(member->GetGameObject());
    }
}

} // namespace

const Registration VehiclePart_VariantPart::registered =
    Class<VehiclePart_VariantPart>("Karvo.Vehicle.VehiclePart_VariantPart")
        .Field("_points", &VehiclePart_VariantPart::_points)
        .Property("points", &VehiclePart_VariantPart::Points, &VehiclePart_VariantPart::SetPoints)
        .Method("UpdateActive", &VehiclePart_VariantPart::UpdateActive)
        .Method("Enable", &VehiclePart_VariantPart::Enable)
        .Method("Disable", &VehiclePart_VariantPart::Disable);

// One open point hides the whole variant. With two points, joining the first gives false and
// switches both points and the variant off; joining the second switches all three on. A variant
// without points is shown, since all_of is true for an empty list.
void VehiclePart_VariantPart::UpdateActive() {
    Show(std::ranges::all_of(_points, [](const auto& point) { return point->isConnected; }));
}

void VehiclePart_VariantPart::Show(bool shown) {
    // Switching an object can run its scripts, so the loop goes over a copy that they cannot
    // change.
    for (const Ref<VehicleConnectionPoint>& point : std::vector(_points))
        point->GetGameObject()->SetActive(shown);
    GetGameObject()->SetActive(shown);
}

const Registration NewVehicle_RigidBodyResetTransform::registered =
    Class<NewVehicle_RigidBodyResetTransform>("Karvo.Vehicle.NewVehicle_RigidBodyResetTransform")
        .Field("_localPosition", &NewVehicle_RigidBodyResetTransform::_localPosition)
        .Field("_localEulerAngles", &NewVehicle_RigidBodyResetTransform::_localEulerAngles)
        .Field("_localScale", &NewVehicle_RigidBodyResetTransform::_localScale)
        .Method("Reset", &NewVehicle_RigidBodyResetTransform::Reset);

// The values are relative to the current parent, so the same numbers give another place once the
// object has a different one.
void NewVehicle_RigidBodyResetTransform::Reset() {
    GetTransform()->SetLocalPosition(_localPosition);
    GetTransform()->SetLocalEulerAngles(_localEulerAngles);
    GetTransform()->SetLocalScale(_localScale);
}

const Registration VehiclePart::registered = Class<VehiclePart>("Karvo.Vehicle.VehiclePart")
                                                 .Field("partType", &VehiclePart::partType)
                                                 .Field("_name", &VehiclePart::_name)
                                                 .Field("_slots", &VehiclePart::_slots)
                                                 .Field("_points", &VehiclePart::_points)
                                                 .Field("_resetTransforms", &VehiclePart::_resetTransforms)
                                                 .Field("_mainRigidbody", &VehiclePart::_mainRigidbody)
                                                 .Field("_variantParts", &VehiclePart::_variantParts)
                                                 .Property("slots", &VehiclePart::Slots)
                                                 .Property("points", &VehiclePart::Points)
                                                 .Property("resetTransforms", &VehiclePart::ResetTransforms)
                                                 .Property("mainRigidbody", &VehiclePart::MainRigidbody);

// Destroying a point's object also runs its OnDestroy, which removes the visuals it has placed
// under another part's body.
void VehiclePart::OnDestroy() {
    // Once joined, these live under other parts.
    DestroyObjectsOf(_points);
    DestroyObjectsOf(_variantParts);
}

const Registration VehicleConnectionSlot::registered =
    Class<VehicleConnectionSlot>("Karvo.Vehicle.VehicleConnectionSlot")
        .Field("_rigidbody", &VehicleConnectionSlot::_rigidbody)
        .Field("connectWithVehiclePartType", &VehicleConnectionSlot::connectWithVehiclePartType)
        .Field("slotKey", &VehicleConnectionSlot::slotKey)
        .State("_vehiclePart", &VehicleConnectionSlot::_vehiclePart)
        .Property("rigidbody", &VehicleConnectionSlot::GetRigidbody)
        .Property("vehiclePart", &VehicleConnectionSlot::GetVehiclePart)
        .Property("vehiclePartType", &VehicleConnectionSlot::VehiclePartType);

const Ref<Rigidbody>& VehicleConnectionSlot::GetRigidbody() {
    // Inactive ancestors are searched too, because a new part is cloned inactive.
    // PointConnectWithSlot needs a body to be found here.
    if (!_rigidbody)
        _rigidbody = GetComponentInParent<Rigidbody>(true);
    return _rigidbody;
}

const Ref<VehiclePart>& VehicleConnectionSlot::GetVehiclePart() {
    return FindPartOnce(*this, _vehiclePart);
}

const Registration VehicleConnectionPoint::registered =
    Class<VehicleConnectionPoint>("Karvo.Vehicle.VehicleConnectionPoint")
        .Field("_rigidbody", &VehicleConnectionPoint::_rigidbody)
        .Field("connectWithVehiclePartType", &VehicleConnectionPoint::connectWithVehiclePartType)
        .Field("connectWithSlotKey", &VehicleConnectionPoint::connectWithSlotKey)
        .Field("ignoreResetPointPositionToSlotPosition",
               &VehicleConnectionPoint::ignoreResetPointPositionToSlotPosition)
        .Field("ignoreResetPointRotationToSlotRotation",
               &VehicleConnectionPoint::ignoreResetPointRotationToSlotRotation)
        .Field("_connectedAnchor", &VehicleConnectionPoint::_connectedAnchor)
        .Field("isConnected", &VehicleConnectionPoint::isConnected)
        .Field("target", &VehicleConnectionPoint::target)
        .Field("slot", &VehicleConnectionPoint::slot)
        .Field("variantPart", &VehicleConnectionPoint::variantPart)
        .State("_vehiclePart", &VehicleConnectionPoint::_vehiclePart)
        .State("_visualChilds", &VehicleConnectionPoint::_visualChilds)
        .Property("vehiclePart", &VehicleConnectionPoint::GetVehiclePart)
        .Property("vehiclePartType", &VehicleConnectionPoint::VehiclePartType)
        .Method("SetVisualChild", &VehicleConnectionPoint::SetVisualChild);

// The first call should come before the point is joined. Joining puts it under another part's
// slot, and a first lookup after that would find that part instead.
const Ref<VehiclePart>& VehicleConnectionPoint::GetVehiclePart() {
    return FindPartOnce(*this, _vehiclePart);
}

// With a null socket, isConnected, target and slot stay as they are and only the variant is
// refreshed, which hides it while a point is open.
void VehicleConnectionPoint::PointConnectWithSlot(const Ref<VehicleConnectionSlot>& socket) {
    if (socket) {
        // This comes before UpdateActive, which reads isConnected and may switch the point off
        // again if the variant's other points are still open.
        GetGameObject()->SetActive(true);
        isConnected = true;
    }
    if (variantPart)
        variantPart->UpdateActive();
    if (!socket)
        return;
    target = socket->GetRigidbody();
    slot = socket;

    // With a body, it is the body that must be put in place, since the joint holds the body and
    // not the point.
    const Ref<Transform> moved = _rigidbody ? _rigidbody->GetTransform() : GetTransform();
    if (!ignoreResetPointPositionToSlotPosition)
        moved->SetPosition(slot->GetTransform()->Position());
    if (!ignoreResetPointRotationToSlotRotation)
        moved->SetRotation(slot->GetTransform()->Rotation());
    GetTransform()->SetParent(slot->GetTransform());
    // Worked out after the move, as the joined position seen from the slot's body. For an
    // unrotated, unscaled body at (0, 1, 0) and a position of (0, 1.5, 2) it is (0, 0.5, 2).
    _connectedAnchor = target->GetTransform()->InverseTransformPoint(moved->Position());

    if (_rigidbody) {
        // The joint must be on the body's own object. A point without a body skips this;
        // VehicleConnectionPointWithoutRigidbody follows the slot by the stored anchor instead.
        const auto joint = _rigidbody->GetComponent<Joint>();
        joint->SetConnectedAnchor(_connectedAnchor);
        joint->SetConnectedBody(target);
    }
}

// The point must be joined first, because joining sets the target. The visual leaves its old
// parent, so this list is how the point can hide and destroy it later.
void VehicleConnectionPoint::SetVisualChild(const Ref<GameObject>& visualTarget) {
    visualTarget->GetTransform()->SetParent(target->GetTransform());
    _visualChilds.push_back(visualTarget);
}

void VehicleConnectionPoint::OnDestroy() {
    for (const Ref<GameObject>& child : _visualChilds)
        Destroy(child);
}

void VehicleConnectionPoint::ShowVisualChilds(bool shown) {
    // A visual may already have gone together with the body it hangs under, hence the check on
    // each entry.
    for (const Ref<GameObject>& child : std::vector(_visualChilds)) {
        if (child)
            child->SetActive(shown);
    }
}

} // namespace Karvo::Vehicle
