#pragma once

#include "vehicle/assembly/vehicle.h"
#include "vehicle/assembly/vehicle_part.h"

namespace Zendra {
class AssetReference;
}

namespace Karvo::Vehicle {

/// A bike that is assembled from part templates, one for each slot of a scheme. Its physics is on its own object.
class NewVehicle : public Vehicle {
public:
    struct PartSlotInfo {
        /// The item last applied; empty after a failed load.
        std::string partKey;
        /// Also the slot's key.
        std::string partType;
    };

    struct PartSlotData {
        Ref<GameObject> partPrefab;
        Ref<VehiclePart> part;
        std::string partPrefabAssetKey;
        Ref<AssetReference> partPrefabAssetReference;
    };

    struct PartSlot final : Object {
        PartSlotInfo info;
        PartSlotData data;
    };

    /// The part that a slot gets for an empty item key.
    struct VoidPartData {
        std::string slotKey;
        std::string partPrefabAssetKey;
    };

    /// Raised near the end of every rebuild.
    Callback<> OnRebuild;

    Ref<Dynamic> GetDynamic() override;
    /// Does nothing: an assembled bike lives as long as its parent.
    void Destroy() override {}

    bool IsBuilt() const { return _isBuilt; }
    bool InLobby() const { return _inLobby; }
    const Ref<Rigidbody>& GetRigidbody();
    /// Absent when it has none.
    const Ref<GameObject>& BoostEffect();
    Ref<VehiclePart> GetVehiclePartByType(std::string_view partType) const;
    bool AddressableResourceExists(std::string_view key) const;

    /// Makes the slots those that the entries' "key"s name. The slots that stay keep their parts.
    void SetScheme(const std::vector<JsonNode>& slotsSchemeJsonNodeArray);
    /// Gives each entry's slot the "itemKey" of the item at the same index. `callback` runs when the bike is rebuilt,
    /// at once if nothing changes, and not at all if the rebuild fails. Calls take turns.
    void SetDataByScheme(const std::vector<JsonNode>& vehicleItemsDataJsonNodeArray,
                         const std::vector<JsonNode>& slotsSchemeJsonNodeArray, const Callback<>& callback);
    /// False, after calling back at once, when there is no such slot or it has that item already.
    bool SetItemDataToSlot(std::string itemKey, std::string_view slotKey, const Callback<>& callback, bool withRebuild,
                           bool withReloadPrefab);
    void SetStats(const JsonNode& stats);

    /// Makes every part anew, unjoined. A reload waits for one that is running.
    void ReloadParts(const Callback<>& callback);
    void Rebuild();
    void RebuildParts();
    void InitDynamic();
    void ReconnectCharacter();

    // These two take effect at the next rebuild.
    void MakeForLobby() { _inLobby = true; }
    void SetUILayer() { _needSetUILayer = true; }
    /// Silences it and takes away its drive; from then on it can only rise, fall and pitch.
    void PrepareForLobby();
    void SetIsGhost();
    virtual void InitGhost();

private:
    static const Registration registered;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void ReleaseReferences() override;

    Ref<PartSlot> FindSlot(std::string_view partType) const;
    const VoidPartData* FindVoidPart(std::string_view slotKey) const;
    bool HasItems(const std::vector<JsonNode>& items, const std::vector<JsonNode>& entries) const;
    void LoadTemplate(const Ref<PartSlot>& slot, const Callback<>& callback, bool withReloadPrefab);
    void CreatePart(PartSlot& slot);
    /// `done` hears whether the rebuild succeeded.
    void ReloadAndRebuild(const Callback<bool>& done);

    std::vector<Ref<VehiclePart>> Parts() const;
    Ref<VehiclePart> RequirePart(std::string_view partType) const;
    Ref<VehicleConnectionPoint> MainPoint(std::string_view partType) const;
    void Join(VehicleConnectionPoint& point) const;
    float GroundHeight() const;

    Ref<GameObject> _boostEffect;
    std::vector<Ref<PartSlot>> _scheme;
    std::vector<VoidPartData> _voidParts;
    bool _isBuilt = false;
    bool _inLobby = false;
    bool _isGhost = false;
    /// While a `SetDataByScheme` runs: its end, and then the calls that wait for it.
    Callback<> _callback;
    /// The same for `ReloadParts`.
    Callback<> _afterReload;
    std::vector<Ref<Wheel>> _wheels;
    bool _wasFirstOnEnable = false;
    Ref<Dynamic> _dynamic;
    Ref<Rigidbody> _rigidbody;
    /// Joined before the frame is placed.
    std::vector<std::string> _preQueueInitPartTypes = {"Swingarm", "Fork", "RearWheel", "FrontWheel"};
    /// Holds the old parts during a reload.
    Ref<Transform> _vehicleTemporaryTr;
    bool _isDestroyed = false;
    bool _needSetUILayer = false;
};

/// A copy of a template that has not woken, so that it can be set up first.
Ref<GameObject> CloneInactive(const Ref<GameObject>& prefab, const Ref<Transform>& parent = nullptr);

} // namespace Karvo::Vehicle
