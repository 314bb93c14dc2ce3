#pragma once

#include "engine/physics/rigidbody.h"
#include "foundation/prelude.h"

namespace Karvo::Vehicle {

class VehicleConnectionPoint;
class VehicleConnectionSlot;

/// An optional piece of a part, shown only while all of its points are connected.
class VehiclePart_VariantPart final : public Scriptlet {
public:
    const std::vector<Ref<VehicleConnectionPoint>>& Points() const { return _points; }
    void SetPoints(std::vector<Ref<VehicleConnectionPoint>> points) { _points = std::move(points); }

    void UpdateActive();
    void Enable() { Show(true); }
    void Disable() { Show(false); }

private:
    static const Registration registered;

    void OnEnable() override { Enable(); }
    void Show(bool shown);

    std::vector<Ref<VehicleConnectionPoint>> _points;
};

/// A stored local pose, for authors.
class NewVehicle_RigidBodyResetTransform final : public Scriptlet {
public:
    void Reset();

private:
    static const Registration registered;

    Vector3 _localPosition;
    Vector3 _localEulerAngles;
    Vector3 _localScale = Vector3::One;
};

/// The root of a part template. Its points plug into the slots of other parts; the first is its main one.
class VehiclePart final : public Scriptlet {
public:
    std::string partType;

    const std::vector<Ref<VehicleConnectionSlot>>& Slots() const { return _slots; }
    const std::vector<Ref<VehicleConnectionPoint>>& Points() const { return _points; }
    const std::vector<Ref<NewVehicle_RigidBodyResetTransform>>& ResetTransforms() const { return _resetTransforms; }
    const Ref<Rigidbody>& MainRigidbody() const { return _mainRigidbody; }

private:
    static const Registration registered;

    void OnDestroy() override;

    std::string _name;
    std::vector<Ref<VehicleConnectionSlot>> _slots;
    std::vector<Ref<VehicleConnectionPoint>> _points;
    std::vector<Ref<NewVehicle_RigidBodyResetTransform>> _resetTransforms;
    Ref<Rigidbody> _mainRigidbody;
    std::vector<Ref<VehiclePart_VariantPart>> _variantParts;
};

/// A socket of a part, which the points of other parts plug into.
class VehicleConnectionSlot final : public Scriptlet {
public:
    /// The type of the part meant to plug in.
    std::string connectWithVehiclePartType;
    std::string slotKey;

    /// Unless one is set, the nearest on its object or above it.
    const Ref<Rigidbody>& GetRigidbody();
    /// The part on its object or above it when this is first asked.
    const Ref<VehiclePart>& GetVehiclePart();
    const std::string& VehiclePartType() { return GetVehiclePart()->partType; }

private:
    static const Registration registered;

    Ref<Rigidbody> _rigidbody;
    Ref<VehiclePart> _vehiclePart;
};

/// A plug of a part, which goes into a slot of another.
class VehicleConnectionPoint : public Scriptlet {
public:
    /// The type of the part that holds the target slot.
    std::string connectWithVehiclePartType;
    std::string connectWithSlotKey;
    bool ignoreResetPointPositionToSlotPosition = false;
    bool ignoreResetPointRotationToSlotRotation = false;
    bool isConnected = false;
    /// The slot's body.
    Ref<Rigidbody> target;
    Ref<VehicleConnectionSlot> slot;
    Ref<VehiclePart_VariantPart> variantPart;

    /// The body that it moves and whose joint it wires; it may have none.
    const Ref<Rigidbody>& GetRigidbody() const { return _rigidbody; }
    /// Where it was joined, in the space of the slot's body.
    Vector3 ConnectedAnchor() const { return _connectedAnchor; }
    /// The part on its object or above it when this is first asked.
    const Ref<VehiclePart>& GetVehiclePart();
    const std::string& VehiclePartType() { return GetVehiclePart()->partType; }

    /// Moves onto the slot and under it, and wires its joint. Without a slot it only refreshes its variant part.
    void PointConnectWithSlot(const Ref<VehicleConnectionSlot>& socket);
    /// Hangs an object on the slot's body; it is still shown, hidden and destroyed with this point.
    void SetVisualChild(const Ref<GameObject>& visualTarget);

private:
    static const Registration registered;

    void OnEnable() override { ShowVisualChilds(true); }
    void OnDisable() override { ShowVisualChilds(false); }
    void OnDestroy() override;
    void ShowVisualChilds(bool shown);

    Ref<Rigidbody> _rigidbody;
    Vector3 _connectedAnchor;
    Ref<VehiclePart> _vehiclePart;
    std::vector<Ref<GameObject>> _visualChilds;
};

} // namespace Karvo::Vehicle
