/*
 * Assembles a bike from the parts in its scheme and prepares it for riding, the lobby or a ghost.
 * Rebuild runs the stages in a fixed order: the parts are placed and joined, their bodies and
 * wheels are handed to Dynamic, the rider is connected, and what the lobby or a ghost does not
 * need is removed. Outside the lobby Awake starts this; in the lobby OnEnable does so for a bike
 * that is already built. The _isBuilt flag, set once the parts are joined, is what OnEnable and
 * InitGhost go by.
 */
#include "vehicle/assembly/new_vehicle.h"

#include "appcore/audio/add_audio_source_and_set_audio_clip_from_audio_asset.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "foundation/scene/game_object_utils.h"
#include "race/racer/racer_boost_component.h"
#include "race/racer/track_rail_follow.h"
#include "vehicle/driving/character_collider.h"
#include "vehicle/driving/engine.h"
#include "vehicle/driving/wheel.h"
#include "vehicle/rig/center_of_mass.h"

namespace Karvo::Vehicle {
namespace {

// These names are matched against the part types in the scheme, so they must agree with the
// content. The rear wheel's name is also compared with a slot key in InitDynamic.
constexpr std::string_view frameType = "Frame";
constexpr std::string_view swingarmType = "Swingarm";
constexpr std::string_view forkType = "Fork";
constexpr std::string_view rearWheelType = "RearWheel";
constexpr std::string_view frontWheelType = "FrontWheel";

/// Where the frame's origin goes along the bike's forward axis.
constexpr float frameOffsetMetres = -0.41f;
// Leaves free the movement along y and the rotation about x.
constexpr BodyConstraints lobbyConstraints = BodyConstraints::FreezePositionX | BodyConstraints::FreezePositionZ |
                                             BodyConstraints::FreezeRotationY | BodyConstraints::FreezeRotationZ;

// Destroys the components of the given kinds, one kind after another, on the root and below it,
// inactive objects included. The objects themselves stay.
template <class... Kinds>
void DestroyComponentsUnder(const Component& root) {
    const auto destroy = [](const auto& components) {
        for (const auto& component : components)
            Destroy(component);
    };
    (destroy(root.GetComponentsInChildren<Kinds>(true)), ...);
}

using PartSlot = NewVehicle::PartSlot;
using PartSlotData = NewVehicle::PartSlotData;
using PartSlotInfo = NewVehicle::PartSlotInfo;
using VoidPartData = NewVehicle::VoidPartData;

const Registration records[] = {
    Class<PartSlot>("Karvo.Vehicle.NewVehicle.PartSlot").Field("info", &PartSlot::info).Field("data", &PartSlot::data),
    Class<PartSlotInfo>("Karvo.Vehicle.NewVehicle.PartSlotInfo")
        .Field("partKey", &PartSlotInfo::partKey)
        .Field("partType", &PartSlotInfo::partType),
    Class<PartSlotData>("Karvo.Vehicle.NewVehicle.PartSlotData")
        .Field("partPrefab", &PartSlotData::partPrefab)
        .Field("part", &PartSlotData::part)
        .Field("partPrefabAssetKey", &PartSlotData::partPrefabAssetKey)
        .Field("partPrefabAssetReference", &PartSlotData::partPrefabAssetReference),
    Class<VoidPartData>("Karvo.Vehicle.NewVehicle.VoidPartData")
        .Field("slotKey", &VoidPartData::slotKey)
        .Field("partPrefabAssetKey", &VoidPartData::partPrefabAssetKey),
};

} // namespace

const Registration NewVehicle::registered =
    Class<NewVehicle>("Karvo.Vehicle.NewVehicle")
        .State("_boostEffect", &NewVehicle::_boostEffect)
        .Field("_scheme", &NewVehicle::_scheme)
        .Field("_voidParts", &NewVehicle::_voidParts)
        .State("_isGhost", &NewVehicle::_isGhost)
        .State("_callback", &NewVehicle::_callback)
        .State("_afterReload", &NewVehicle::_afterReload)
        .State("_wheels", &NewVehicle::_wheels)
        .State("_wasFirstOnEnable", &NewVehicle::_wasFirstOnEnable)
        .State("OnRebuild", &NewVehicle::OnRebuild)
        .State("_dynamic", &NewVehicle::_dynamic)
        .State("_rigidbody", &NewVehicle::_rigidbody)
        .Field("_preQueueInitPartTypes", &NewVehicle::_preQueueInitPartTypes)
        .State("_vehicleTemporaryTr", &NewVehicle::_vehicleTemporaryTr)
        .State("_isDestroyed", &NewVehicle::_isDestroyed)
        .State("_needSetUILayer", &NewVehicle::_needSetUILayer)
        .Property("isBuilt", &NewVehicle::IsBuilt)
        .Property("inLobby", &NewVehicle::InLobby)
        .Property("rigidbody", &NewVehicle::GetRigidbody)
        .Property("boostEffect", &NewVehicle::BoostEffect)
        .Method("SetScheme", &NewVehicle::SetScheme)
        .Method("SetDataByScheme", &NewVehicle::SetDataByScheme)
        .Method("SetItemDataToSlot", &NewVehicle::SetItemDataToSlot)
        .Method("SetStats", &NewVehicle::SetStats)
        .Method("GetVehiclePartByType", &NewVehicle::GetVehiclePartByType)
        .Method("AddressableResourceExists", &NewVehicle::AddressableResourceExists)
        .Method("Rebuild", &NewVehicle::Rebuild)
        .Method("RebuildParts", &NewVehicle::RebuildParts)
        .Method("InitDynamic", &NewVehicle::InitDynamic)
        .Method("ReconnectCharacter", &NewVehicle::ReconnectCharacter)
        .Method("ReloadParts", &NewVehicle::ReloadParts)
        .Method("MakeForLobby", &NewVehicle::MakeForLobby)
        .Method("SetUILayer", &NewVehicle::SetUILayer)
        .Method("PrepareForLobby", &NewVehicle::PrepareForLobby)
        .Method("SetIsGhost", &NewVehicle::SetIsGhost)
        .Method("InitGhost", &NewVehicle::InitGhost);

// Looked up on first use and null on a bike without the component, which InitDynamic and
// ReconnectCharacter check for.
Ref<Dynamic> NewVehicle::GetDynamic() {
    if (!_dynamic)
        _dynamic = GetComponent<Dynamic>();
    return _dynamic;
}

const Ref<Rigidbody>& NewVehicle::GetRigidbody() {
    if (!_rigidbody)
        _rigidbody = GetComponent<Rigidbody>();
    return _rigidbody;
}

const Ref<GameObject>& NewVehicle::BoostEffect() {
    // While no effect has been found the search is repeated on each call, so one that arrives with
    // a later part is still picked up.
    if (!_boostEffect) {
        if (const auto effect = GetComponentInChildren<Track::RacerBoostEffectComponent>(true))
            _boostEffect = effect->GetGameObject();
    }
    return _boostEffect;
}

void NewVehicle::SetStats(const JsonNode& stats) {
    // Found, not indexed: a missing key must not be added to the caller's JSON.
    const auto number = [&stats](std::string_view key) {
        const JsonNode value = stats.Find(key);
        // A missing key counts as 0.
        return value.IsNull() ? 0 : value.AsFloat();
    };
    const auto record = New<Data::VehicleStats>();
    record->Power = number("Power");
    record->Agility = number("Agility");
    record->Tilt = number("Tilt");
    record->Velocity = number("Velocity");
    GetDynamic()->SetStats(record);
}

void NewVehicle::Rebuild() {
    _wheels = GetComponentsInChildren<Wheel>(true);
    // Must precede InitDynamic, which reads the joined parts, and that must precede
    // ReconnectCharacter, whose Init call comes after Dynamic has received its forks and wheels.
    RebuildParts();
    InitDynamic();
    ReconnectCharacter();
    if (_inLobby)
        PrepareForLobby();
    // Listeners run after the lobby preparation but before InitGhost removes a ghost's engine.
    OnRebuild();
    InitGhost();
}

void NewVehicle::RebuildParts() {
    const Ref<VehicleConnectionPoint> framePoint = MainPoint(frameType);
    const Ref<Transform> frame = framePoint->GetTransform();
    // The frame and the bike start from a zero pose, so that what the last build left behind does
    // not enter the heights measured below.
    for (const Ref<Transform>& transform : {frame, GetTransform()}) {
        transform->SetLocalPosition(Vector3::Zero);
        transform->SetLocalRotation(Quaternion::Identity);
    }

    // The running gear first: the frame's height follows from where the wheels end up.
    const std::vector<std::string> runningGear = _preQueueInitPartTypes;
    for (const std::string& type : runningGear)
        Join(*MainPoint(type));
    // Lifts the frame by its height above the wheels' lowest points. With the frame at 0 and a
    // ground height of -0.4, its local y becomes 0.4.
    frame->SetLocalPosition({0, frame->Position().y - GroundHeight(), frameOffsetMetres});
    framePoint->PointConnectWithSlot(GetComponent<VehicleConnectionSlot>());
    for (const std::string& type : runningGear) {
        const auto joint = MainPoint(type)->GetRigidbody()->GetComponent<Joint>();
        // The running gear was joined while the frame was still at zero, so its joints get the
        // frame point's anchor added afterwards. The sum builds on the stored anchor: it belongs
        // after the frame point is connected, and once per build.
        joint->SetConnectedAnchor(joint->ConnectedAnchor() + framePoint->ConnectedAnchor());
    }

    const std::vector<Ref<VehiclePart>> parts = Parts();
    for (const Ref<VehiclePart>& part : parts) {
        // Loops over a copy, so the loop stays valid even if joining changes the part's own list.
        // Points joined above are skipped by their isConnected flag.
        for (const Ref<VehicleConnectionPoint>& point : std::vector(part->Points())) {
            if (!point->isConnected)
                Join(*point);
        }
    }
    // Activation waits until all points have been through Join, so no part is switched on here
    // ahead of its connections.
    for (const Ref<VehiclePart>& part : parts)
        part->GetGameObject()->SetActive(true);
    _isBuilt = true;
}

// In scheme order, leaving out slots that hold no part, so callers need no null check.
std::vector<Ref<VehiclePart>> NewVehicle::Parts() const {
    std::vector<Ref<VehiclePart>> parts;
    for (const Ref<PartSlot>& slot : _scheme) {
        if (slot->data.part)
            parts.push_back(slot->data.part);
    }
    return parts;
}

// Never returns null: a missing part, or one without connection points, throws. That is what lets
// MainPoint take the first point unchecked.
Ref<VehiclePart> NewVehicle::RequirePart(std::string_view partType) const {
    Ref<VehiclePart> part = GetVehiclePartByType(partType);
    if (!part || part->Points().empty()) {
        throw InvalidOperationError(Format("The bike \"{0}\" needs a part with a connection point in the slot \"{1}\".",
                                           Name(), std::string(partType)));
    }
    return part;
}

Ref<VehicleConnectionPoint> NewVehicle::MainPoint(std::string_view partType) const {
    return RequirePart(partType)->Points().front();
}

// Looks up the part by the type the point names, then that part's first slot with the matching
// key. If either is missing, the point is still told, with a null slot.
void NewVehicle::Join(VehicleConnectionPoint& point) const {
    Ref<VehicleConnectionSlot> socket;
    if (const Ref<VehiclePart> part = GetVehiclePartByType(point.connectWithVehiclePartType)) {
        const auto found = std::ranges::find_if(
            part->Slots(), [&](const auto& slot) { return slot->slotKey == point.connectWithSlotKey; });
        if (found != part->Slots().end())
            socket = *found;
    }
    point.PointConnectWithSlot(socket);
}

// The mean height of the two wheels' lowest points. A rear wheel centred at -0.2 and a front one
// at 0, both of radius 0.3, reach down to -0.5 and -0.3, which gives -0.4. The wheels must already
// be joined, since their current positions are read.
float NewVehicle::GroundHeight() const {
    const auto bottom = [this](std::string_view type) {
        const Ref<VehiclePart> wheel = RequirePart(type);
        return wheel->GetTransform()->Position().y - wheel->MainRigidbody()->GetComponent<SphereCollider>()->Radius();
    };
    return (bottom(rearWheelType) + bottom(frontWheelType)) / 2;
}

void NewVehicle::InitDynamic() {
    // The marker may sit on an inactive object. Without one the centre of mass is left as it is.
    if (const auto marker = GetComponentInChildren<VehicleCenterOfMass>(true))
        GetComponent<CenterOfMass>()->SetCenter(marker->GetTransform());
    const Ref<Dynamic> dynamic = GetDynamic();
    if (!dynamic)
        return;

    std::vector<Ref<Rigidbody>> forks;
    std::vector<Ref<Wheel>> wheels;
    Ref<Wheel> rearWheel;
    for (const Ref<VehiclePart>& part : Parts()) {
        // Swingarms count as forks here: the bodies of both go into one list.
        if (part->partType == swingarmType || part->partType == forkType)
            forks.push_back(part->MainRigidbody());
        if (part->partType != rearWheelType && part->partType != frontWheelType)
            continue;
        wheels.push_back(part->GetComponent<Wheel>());
        const auto point = part->GetComponent<VehicleConnectionPoint>();
        // The rear wheel is told by the slot its connection point names, not by its part type. The
        // first match wins, and with none Dynamic is given null.
        if (!rearWheel && point && point->connectWithSlotKey == rearWheelType)
            rearWheel = part->GetComponentInChildren<Wheel>(true);
    }
    dynamic->SetForks(std::move(forks));
    dynamic->SetWheels(std::move(wheels));
    dynamic->SetRearWheel(rearWheel);
}

void NewVehicle::ReconnectCharacter() {
    const Ref<Dynamic> dynamic = GetDynamic();
    if (!dynamic)
        return;
    // The joints on the bike's own object, not those of its parts, are tied to the rider's body.
    // This comes before CharacterInit, so the collider is already set when that runs. Without a
    // rider both Init calls are still made.
    if (const auto collider = GetComponentInChildren<CharacterCollider>(true)) {
        dynamic->SetCharacterCollider(collider);
        for (const Ref<Joint>& joint : GetComponents<Joint>())
            joint->SetConnectedBody(collider->GetComponent<Rigidbody>());
    }
    dynamic->CharacterInit();
    dynamic->Init();
}

void NewVehicle::PrepareForLobby() {
    // Removes the driving and sound components but keeps the objects that carry them, so the model
    // stays visible.
    DestroyComponentsUnder<Wheel, Engine, Ostwick::ApplicationCore::AddAudioSourceAndSetAudioClipFromAudioAsset,
                           AudioSource>(*this);
    Zendra::Destroy(GetComponent<Track::TrackRailFollow>());
    ResetForces();
    GetRigidbody()->SetConstraints(lobbyConstraints);
    if (_needSetUILayer)
        Quarnel::GameObjectUtils::SetChildrenLayer(GetGameObject(), LayerMask::RequireLayer("UI"), true);
}

// May be called before or after the build. InitGhost does nothing until the bike is both a ghost
// and built, and Rebuild calls it again at its end.
void NewVehicle::SetIsGhost() {
    _isGhost = true;
    InitGhost();
}

void NewVehicle::InitGhost() {
    if (const auto engine = _isGhost && _isBuilt ? GetComponentInChildren<Engine>(true) : nullptr)
        Zendra::Destroy(engine->GetGameObject());
}

void NewVehicle::Awake() {
    // A lobby bike is not built here; OnEnable takes it up once it has been built.
    if (!_inLobby)
        Rebuild();
}

void NewVehicle::OnEnable() {
    if (!_inLobby || !_isBuilt)
        return;
    // The exchange yields the old value: the first enabling of a built lobby bike just rebuilds
    // it, and later ones reload the parts as well.
    if (std::exchange(_wasFirstOnEnable, true))
        ReloadAndRebuild(nullptr);
    else
        Rebuild();
}

void NewVehicle::FixedUpdate() {
    if (_inLobby) {
        const Vector3 angles = GetTransform()->LocalEulerAngles();
        // Takes out any roll at each physics step in the lobby, while pitch and heading are kept.
        GetTransform()->SetLocalEulerAngles({angles.x, angles.y, 0});
    }
}

void NewVehicle::ReleaseReferences() {
    // Here and not in `OnDestroy`, which a bike that was never active does not get.
    _isDestroyed = true;
    // The field is emptied as it is read, so a repeated call does not destroy the holder twice.
    if (const Ref<Transform> holder = std::exchange(_vehicleTemporaryTr, nullptr))
        Zendra::Destroy(holder->GetGameObject());
}

} // namespace Karvo::Vehicle
