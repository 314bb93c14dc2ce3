/*
 * Puts items into slots, loads their templates and clones these into parts. SetDataByScheme stores
 * the keys and loads the templates; ReloadParts then sets the old parts aside, applies the stored
 * keys again and clones new parts, and Rebuild follows. Both rounds count their loads, so a load
 * must call back even when it fails, or the round never ends. _callback and _afterReload let one
 * run go at a time and hold later calls in order.
 */
#include "shell/content/asset_reference_ext.h"
#include "vehicle/assembly/new_vehicle.h"
#include "vehicle/assembly/vehicle_waiter.h"

// Which part each slot of a bike holds, and the loading of those parts. Joining them is in new_vehicle.cpp.
namespace Karvo::Vehicle {
namespace {

/// Reads a VehicleSlotSchemeEntry: the part type, which is also the slot's key.
std::string SlotKeyOf(const JsonNode& schemeEntry) {
    return schemeEntry["key"].AsText();
}

/// Reads a VehicleSlotItemEntry: the content key of the part's template.
std::string ItemKeyOf(const JsonNode& itemEntry) {
    return itemEntry["itemKey"].AsText();
}

/// Runs `done` at the last of `count` calls.
Callback<> Countdown(size_t count, const Callback<>& done) {
    // A count of 0 would wrap round at the first call, so both users count one more than their
    // loads and make the extra call themselves. With no loads, that call runs `done`.
    return [pending = count, done]() mutable {
        if (--pending == 0)
            done();
    };
}

/// Ends the running call, whose first entry empties the line, and starts those that waited in it.
void RunLine(const Callback<>& line, const Ref<Object>& context) {
    // With A running and B and C waiting, the entries are the reset, B and C. The reset frees the
    // line, B starts as the running call, and C waits again unless B has already ended.
    for (const Callback<>& entry : line.Subscribers())
        Log::Guard(context, entry);
}

} // namespace

Ref<GameObject> CloneInactive(const Ref<GameObject>& prefab, const Ref<Transform>& parent) {
    // The clone copies the template's active state, so the template must be off while it is
    // copied. Switching the clone off afterwards would be too late, as its Awake could have run.
    prefab->SetActive(false);
    Ref<GameObject> clone = Instantiate(prefab, parent);
    prefab->SetActive(true);
    return clone;
}

bool NewVehicle::AddressableResourceExists(std::string_view key) const {
    return Content::HasKey(key);
}

Ref<NewVehicle::PartSlot> NewVehicle::FindSlot(std::string_view partType) const {
    const auto found = std::ranges::find_if(_scheme, [&](const auto& slot) { return slot->info.partType == partType; });
    return found == _scheme.end() ? nullptr : *found;
}

const NewVehicle::VoidPartData* NewVehicle::FindVoidPart(std::string_view slotKey) const {
    const auto found = std::ranges::find(_voidParts, slotKey, &VoidPartData::slotKey);
    return found == _voidParts.end() ? nullptr : &*found;
}

Ref<VehiclePart> NewVehicle::GetVehiclePartByType(std::string_view partType) const {
    const Ref<PartSlot> slot = FindSlot(partType);
    return slot ? slot->data.part : nullptr;
}

// Slots that stay keep their order and new ones go to the end. A key that comes twice makes one
// slot: slots A and B with the keys C, B, C become B, C.
void NewVehicle::SetScheme(const std::vector<JsonNode>& slotsSchemeJsonNodeArray) {
    std::vector<std::string> types;
    std::ranges::transform(slotsSchemeJsonNodeArray, std::back_inserter(types), SlotKeyOf);
    std::erase_if(_scheme,
                  [&](const auto& slot) { return std::ranges::find(types, slot->info.partType) == types.end(); });
    for (const std::string& type : types) {
        if (!FindSlot(type))
            _scheme.emplace_back(New<PartSlot>())->info.partType = type;
    }
}

// A slot that no entry names makes this false. A failed load leaves an empty key, so asking for
// the same item again counts as a change and loads anew. `items` is indexed unchecked, which
// relies on the caller having read an item for each entry.
bool NewVehicle::HasItems(const std::vector<JsonNode>& items, const std::vector<JsonNode>& entries) const {
    return std::ranges::all_of(_scheme, [&](const Ref<PartSlot>& slot) {
        const auto& [partKey, partType] = slot->info;
        // An empty item asks for the void part, which an empty slot does not have yet.
        if (partKey.empty() && FindVoidPart(partType))
            return false;
        for (size_t index = 0; index < entries.size(); ++index) {
            if (SlotKeyOf(entries[index]) == partType && ItemKeyOf(items[index]) == partKey)
                return true;
        }
        return false;
    });
}

void NewVehicle::SetDataByScheme(const std::vector<JsonNode>& vehicleItemsDataJsonNodeArray,
                                 const std::vector<JsonNode>& slotsSchemeJsonNodeArray, const Callback<>& callback) {
    const std::vector<JsonNode>& items = vehicleItemsDataJsonNodeArray;
    const std::vector<JsonNode>& entries = slotsSchemeJsonNodeArray;
    // Bad input fails here, before it can hold up the calls after it.
    callback.Required();
    std::vector<std::pair<std::string, std::string>> wanted;
    wanted.reserve(entries.size());
    for (int index = 0; const JsonNode& entry : entries)
        wanted.emplace_back(SlotKeyOf(entry), ItemKeyOf(At(items, index++)));

    // A waiting call starts again from the top and compares its items with what the bike holds by
    // then. The capture copies both arrays, though they are references here, so the caller's own
    // need not last.
    if (_callback) {
        _callback += {this, [=, this] { SetDataByScheme(items, entries, callback); }};
        return;
    }
    const bool unchanged = HasItems(items, entries);
    _callback = {this, [this] { _callback = nullptr; }};
    // NOLINTBEGIN(clang-analyzer-core.NonNullParamChecker): the analyzer supposes the captured `this` null
    const Callback<bool> finish = {this, [=, this](bool succeeded) {
                                       // The line is still taken while the caller's callback runs,
                                       // so a SetDataByScheme call made inside it waits its turn.
                                       // A failure skips the callback but lets the waiting calls
                                       // go on.
                                       if (succeeded)
                                           Log::Guard(this, callback);
                                       RunLine(_callback, this);
                                   }};
    // NOLINTEND(clang-analyzer-core.NonNullParamChecker)
    if (unchanged)
        return finish(true);

    const Callback<> loaded = Countdown(wanted.size() + 1, {this, [=, this] { ReloadAndRebuild(finish); }});
    for (const auto& [slotKey, itemKey] : wanted)
        SetItemDataToSlot(itemKey, slotKey, loaded, false, false);
    loaded();
}

bool NewVehicle::SetItemDataToSlot(std::string itemKey, std::string_view slotKey, const Callback<>& callback,
                                   bool withRebuild, bool withReloadPrefab) {
    // The replacement comes before the comparison, so a slot that already holds its void part
    // counts as unchanged.
    if (const VoidPartData* voidPart = itemKey.empty() ? FindVoidPart(slotKey) : nullptr)
        itemKey = voidPart->partPrefabAssetKey;
    const Ref<PartSlot> slot = FindSlot(slotKey);
    if (!slot || slot->info.partKey == itemKey) {
        callback();
        return false;
    }

    PartSlotData& data = slot->data;
    slot->info.partKey = itemKey;
    if (!data.partPrefabAssetKey.empty() && data.partPrefabAssetKey != itemKey && data.partPrefabAssetReference)
        data.partPrefabAssetReference->ReleaseAsset();
    data.partPrefabAssetKey = itemKey;
    // Made anew even for the same key, because LoadTemplate tells a late load from the current one
    // by this object.
    data.partPrefabAssetReference = itemKey.empty() ? nullptr : New<AssetReference>(itemKey);

    if (withRebuild) {
        ReloadAndRebuild([callback](bool succeeded) {
            if (succeeded)
                callback();
        });
    } else {
        LoadTemplate(slot, callback, withReloadPrefab);
    }
    return true;
}

void NewVehicle::LoadTemplate(const Ref<PartSlot>& slot, const Callback<>& callback, bool withReloadPrefab) {
    const Ref<AssetReference> reference = slot->data.partPrefabAssetReference;
    const Callback<> createPart = {this, [=, this] {
                                       // The callback runs even if no part can be made, since the
                                       // countdown behind it needs every call.
                                       if (!_isDestroyed)
                                           Log::Guard(this, [&] { CreatePart(*slot); });
                                       callback();
                                   }};
    const auto arrive = [=, this](const Ref<GameObject>& prefab) {
        // The slot may have been given another item meanwhile.
        if (slot->data.partPrefabAssetReference == reference) {
            // If item A is asked for and then B, A's template arrives with an old reference and is
            // dropped, but its callback still runs. A failed load clears partKey and not
            // partPrefabAssetKey, so the next reload tries that key again.
            slot->data.partPrefab = prefab;
            if (!prefab)
                slot->info.partKey.clear();
        }
        if (!withReloadPrefab || _isDestroyed)
            callback();
        else
            VehicleWaiter::Instance()->AddUpdateAction(createPart);
    };
    if (reference)
        Quarnel::AssetReferenceExt::PerfectLoadAssetAsync<GameObject>(reference, {this, arrive});
    else
        arrive(nullptr);
}

void NewVehicle::CreatePart(PartSlot& slot) {
    const Ref<GameObject> prefab = slot.data.partPrefab;
    if (!prefab || (slot.data.part && slot.data.part->Name() == prefab->Name()))
        return;
    if (!prefab->GetComponent<VehiclePart>())
        throw InvalidOperationError(Format("The template \"{0}\" is not a vehicle part.", prefab->Name()));
    const Ref<VehiclePart> part = CloneInactive(prefab, GetTransform())->GetComponent<VehiclePart>();
    slot.data.part = part;
    if (!part->Points().empty() && part->Points().front()->connectWithSlotKey.empty())
        part->Points().front()->connectWithSlotKey = slot.info.partType;
}

void NewVehicle::ReloadParts(const Callback<>& callback) {
    if (_isDestroyed)
        return callback();
    if (_afterReload) {
        _afterReload += {this, [=, this] { ReloadParts(callback); }};
        return;
    }
    _afterReload = {this, [this] { _afterReload = nullptr; }};

    const Ref<GameObject> holder = GameObject::Create(Format("VehicleTemporaryGo_{0}", GetGameObject()->InstanceId()));
    _vehicleTemporaryTr = holder->GetTransform();
    const std::vector<Ref<PartSlot>> slots = _scheme;
    for (const Ref<PartSlot>& slot : slots) {
        // The slot must be emptied, or CreatePart could find a part with the template's name and
        // make no new one.
        if (const Ref<VehiclePart> part = std::exchange(slot->data.part, nullptr))
            part->GetTransform()->SetParent(_vehicleTemporaryTr);
    }

    // NOLINTBEGIN(clang-analyzer-core.NonNullParamChecker): the analyzer supposes the captured `this` null
    const Callback<> created = Countdown(slots.size() + 1, {this, [=, this] {
                                                                // The callback comes before the waiting reloads, so
                                                                // a Rebuild in it works on these parts before the
                                                                // next reload takes them away.
                                                                Zendra::Destroy(holder);
                                                                Log::Guard(this, callback);
                                                                RunLine(_afterReload, this);
                                                            }});
    // NOLINTEND(clang-analyzer-core.NonNullParamChecker)
    for (const Ref<PartSlot>& slot : slots) {
        // Otherwise the slot would seem to have the item already, and SetItemDataToSlot would load
        // nothing.
        slot->info.partKey.clear();
        SetItemDataToSlot(slot->data.partPrefabAssetKey, slot->info.partType, created, false, true);
    }
    created();
}

// A bike destroyed meanwhile is not rebuilt but counts as a success, so the caller's callback
// still runs.
void NewVehicle::ReloadAndRebuild(const Callback<bool>& done) {
    ReloadParts({this, [=, this] { done(_isDestroyed || Log::Guard(this, [this] { Rebuild(); })); }});
}

} // namespace Karvo::Vehicle
