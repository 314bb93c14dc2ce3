/*
 * Joins a rider and a vehicle under one object and takes them through spawning, racing, crashing
 * and finishing. The two may arrive in either order: a rider without a ready vehicle is stored but
 * hidden, and a whole vehicle, or the rebuild of a modular one, mounts it later. `Run` opens the
 * race, `Kill` works only while it is open, and `Finish` closes it. Changes of state go out
 * through the public callbacks and, by `SendRacerEvent`, to listeners below the racer.
 */
#include "race/racer/racer.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/layer_mask.h"
#include "foundation/scene/game_object_utils.h"
#include "race/racer/track_rail_follow.h"
#include "race/track/check_point.h"
#include "race/track/track.h"
#include "vehicle/assembly/new_vehicle.h"
#include "vehicle/driving/character_collider.h"
#include "vehicle/rider/character.h"

namespace Karvo::Track {
namespace {

using Rider = Character::Character;
using Vehicle::Dynamic;
using Vehicle::NewVehicle;
using Vehicle::Code::RacerEvents;
using Creation = Task<Ref<Racer>>;

constexpr float SpawnHeightMetres = 1;
constexpr float RestartDelaySeconds = 4;
constexpr float RecordAfterFinishSeconds = 1;

void MoveToLayer(const Component& root, int layer) {
    Quarnel::GameObjectUtils::SetChildrenLayer(root.GetGameObject(), layer, true, {"Trigger"});
}

} // namespace

// Writing the `Vehicle` or `Character` property goes through `ReplaceVehicle` or
// `ReplaceCharacter`, which drop the old object and store the new reference. Mounting the rider
// and subscribing to the vehicle happen only in `SetVehicle` and `SetCharacter`.
const Registration Racer::registered =
    Class<Racer>("Karvo.Track.Racer")
        .Field("_autoLoad_Test", &Racer::_autoLoad_Test)
        .State("OnDestroyed", &Racer::OnDestroyed)
        .State("isTrackStarted", &Racer::isTrackStarted)
        .State("crashed", &Racer::crashed)
        .State("finished", &Racer::finished)
        .State("checkPointIndex", &Racer::checkPointIndex)
        .State("crashes", &Racer::crashes)
        .State("_isGhostRacer", &Racer::_isGhostRacer)
        .State("_track", &Racer::_track)
        .State("_boostEffect", &Racer::_boostEffect)
        .Field("_vehicle", &Racer::_vehicle)
        .Field("_character", &Racer::_character)
        .State("playerCrashed", &Racer::playerCrashed)
        .State("playerSpawned", &Racer::playerSpawned)
        .State("playerFinished", &Racer::playerFinished)
        .State("onRecordFinished", &Racer::onRecordFinished)
        .State("onRun", &Racer::onRun)
        .State("onSetToStart", &Racer::onSetToStart)
        .State("requestTeleportCamera", &Racer::requestTeleportCamera)
        .State("_currentCharacterKey", &Racer::_currentCharacterKey)
        .State("OnRessurected", &Racer::OnRessurected)
        .Property("isGhostRacer", &Racer::IsGhostRacer)
        .Property("Track", &Racer::GetTrack)
        .Property("boostEffect", &Racer::BoostEffect)
        .Property("Vehicle", &Racer::GetVehicle, &Racer::ReplaceVehicle)
        .Property("Character", &Racer::GetCharacter, &Racer::ReplaceCharacter)
        .Property("IsRun", &Racer::IsRun)
        .Method("Create", static_cast<Creation (*)(JsonNode, JsonNode)>(&Racer::Create))
        .Method("Create", static_cast<Creation (*)(std::string, std::string, std::string)>(&Racer::Create))
        .Method("CreateFrom", static_cast<Ref<Racer> (*)(const Ref<Rider>&, const Ref<Vehicle::Vehicle>&, std::string)>(
                                  &Racer::CreateFrom))
        .Method("CreateFrom",
                static_cast<Creation (*)(std::string, std::string, Ref<Vehicle::Vehicle>, std::string, std::string)>(
                    &Racer::CreateFrom))
        .Method("CreateAndSpawn", &Racer::CreateAndSpawn)
        .Method("ConvertToGhost", &Racer::ConvertToGhost)
        .Method("CreateGhost", &Racer::CreateGhost)
        .Method("ForEachCyclic", &Racer::ForEachCyclic)
        .Method("LoadCharacter", &Racer::LoadCharacter)
        .Method("SetCharacter", &Racer::SetCharacter)
        .Method("SetVehicle", &Racer::SetVehicle)
        .Method("SetTrack", &Racer::SetTrack)
        .Method("SetCheckPointIndex", &Racer::SetCheckPointIndex)
        .Method("SetRecord", &Racer::SetRecord)
        .Method("Spawn", static_cast<void (Racer::*)(const Ref<Transform>&, bool)>(&Racer::Spawn))
        .Method("Spawn", static_cast<void (Racer::*)(bool)>(&Racer::Spawn))
        .Method("SetToStart", &Racer::SetToStart)
        .Method("Run", &Racer::Run)
        .Method("Finish", &Racer::Finish)
        .Method("Kill", &Racer::Kill)
        .Method("Resurrect", &Racer::Resurrect)
        .Method("TeleportCamera", &Racer::TeleportCamera)
        .Method("ShowForCamera", &Racer::ShowForCamera)
        .Method("HideForCamera", &Racer::HideForCamera)
        .Method("SendRacerEvent", &Racer::SendRacerEvent)
        .Method("Destroy", &Racer::Destroy);

Creation Racer::Create(JsonNode characterData, JsonNode vehicleData) {
    const auto character = Rider::Create(std::move(characterData), 1);
    return CreateWhenLoaded(character, Vehicle::Vehicle::Create(std::move(vehicleData), 1));
}

Creation Racer::Create(std::string characterId, std::string characterStyle, std::string vehicleId) {
    const auto character = Rider::Create(std::move(characterId), std::move(characterStyle), {}, 1);
    return CreateWhenLoaded(character, Vehicle::Vehicle::Create(std::move(vehicleId), 1));
}

// The racer's object is made only after both loads are done, so a failed load leaves no empty
// racer behind.
Creation Racer::CreateWhenLoaded(Task<Ref<Rider>> character, Task<Ref<Vehicle::Vehicle>> vehicle) {
    co_await WhenAll({character, vehicle});
    co_return CreateFrom(character.GetResult(), vehicle.GetResult());
}

// With the vehicle set first, `SetVehicle` finds no rider and `SetCharacter` does the mounting.
// Unlike the overload below, this order does not call `Resurrect` for a whole vehicle.
Ref<Racer> Racer::CreateFrom(const Ref<Rider>& character, const Ref<Vehicle::Vehicle>& vehicle, std::string name) {
    const Ref<Racer> racer = CreateEmpty(std::move(name));
    racer->SetVehicle(vehicle);
    racer->SetCharacter(character);
    return racer;
}

// The parameters are values because the coroutine still uses them after the wait, when the
// caller's arguments may be gone. The rider is set first and stays hidden until `SetVehicle`
// mounts it on a whole vehicle and resurrects the racer.
Creation Racer::CreateFrom(std::string characterId, std::string characterStyle, Ref<Vehicle::Vehicle> vehicle,
                           std::string name, std::string countryFlagIconAssetKey) {
    try {
        const Ref<Rider> character = co_await Rider::Create(characterId, characterStyle, countryFlagIconAssetKey, 1);
        const Ref<Racer> racer = CreateEmpty(std::move(name));
        racer->SetCharacter(character);
        racer->SetVehicle(vehicle);
        co_return racer;
    } catch (...) {
        Log::Exception();
        throw;
    }
}

Creation Racer::CreateAndSpawn(std::string characterId, std::string vehicleId, Ref<Transform> container) {
    const Ref<Racer> racer = co_await Create(characterId, std::string(), vehicleId);
    racer->Spawn(container, true);
    co_return racer;
}

Ref<Racer> Racer::CreateEmpty(std::string name) {
    return GameObject::Create(name.empty() ? "Default Racer" : std::move(name))->AddComponent<Racer>();
}

void Racer::Start() {
    if (_autoLoad_Test)
        LoadForTest().LogFaults(this);
}

// A rider and vehicle assigned as fields have not gone through the setters. Setting the vehicle to
// itself subscribes to its events without destroying it. `Rebuild` has to come after that, because
// a modular vehicle gets its rider from the rebuild event.
Task<> Racer::LoadForTest() {
    co_await _character->InitTest();
    SetVehicle(_vehicle);
    if (const auto modular = _vehicle.As<NewVehicle>(); modular && !modular->InLobby())
        modular->Rebuild();
}

// Looked up on demand and kept until `ReplaceVehicle` clears it. While the vehicle has none, each
// call asks again and may return null.
const Ref<GameObject>& Racer::BoostEffect() {
    if (const auto modular = _vehicle.As<NewVehicle>(); modular && !_boostEffect)
        _boostEffect = modular->BoostEffect();
    return _boostEffect;
}

Task<> Racer::LoadCharacter(std::string characterId) {
    if (_currentCharacterKey == characterId && !IsInShowroom())
        SetCharacter(_character);
    else
        SetCharacter(co_await Rider::Create(characterId, std::string(), std::string(), 1));
}

// A null rider clears only the key: `_character` stays, and the next `LoadCharacter` with a
// non-empty id loads a rider instead of mounting the present one.
void Racer::SetCharacter(Ref<Rider> character) {
    if (!character)
        return _currentCharacterKey.clear();
    MoveToLayer(*character, GetGameObject()->Layer());
    ReplaceCharacter(character);
    _currentCharacterKey = character->Name();

    // A rider can't be seated before its vehicle is there and, if modular, built. It is already
    // stored by now, so `SetVehicle` or `OnVehicleRebuilt` can pass it in again.
    const auto modular = _vehicle.As<NewVehicle>();
    if (!_vehicle || (modular && !modular->IsBuilt()))
        return character->GetGameObject()->SetActive(false);

    character->GetTransform()->SetParent(GetTransform(), false);
    const Ref<GameObject> seat = MovingObject();
    character->GetGameObject()->SetActive(true);
    character->Prepare();
    character->ToVehicle(seat->GetTransform());
    // Has to follow the parenting, because it looks for audio sources only below the racer.
    SilenceIfGhost();
}

// `ReplaceVehicle` first removes the old handlers, so setting the present vehicle again does not
// subscribe twice.
void Racer::SetVehicle(Ref<Vehicle::Vehicle> vehicle) {
    ReplaceVehicle(vehicle);
    if (!vehicle)
        return;
    vehicle->GetTransform()->SetParent(GetTransform(), false);
    if (const Ref<Dynamic> body = vehicle->GetDynamic())
        body->died += {this, &Racer::OnVehicleDied};

    if (const auto modular = vehicle.As<NewVehicle>()) {
        modular->OnRebuild += {this, &Racer::OnVehicleRebuilt};
    } else if (_character) {
        SetCharacter(_character);
        Resurrect();
    }
    SilenceIfGhost();
}

// The comparison lets the same rider be mounted again, after a rebuild for instance, without being
// destroyed.
void Racer::ReplaceCharacter(const Ref<Rider>& character) {
    if (_character && _character != character)
        _character->Destroy();
    _character = character;
}

void Racer::ReplaceVehicle(const Ref<Vehicle::Vehicle>& vehicle) {
    if (_vehicle) {
        // A modular vehicle outlives its `Destroy`, and the same vehicle may be set again.
        if (const Ref<Dynamic> body = _vehicle->GetDynamic())
            body->died -= {this, &Racer::OnVehicleDied};
        if (const auto modular = _vehicle.As<NewVehicle>())
            modular->OnRebuild -= {this, &Racer::OnVehicleRebuilt};
        if (_vehicle != vehicle)
            _vehicle->Destroy();
    }
    _vehicle = vehicle;
    _boostEffect = nullptr;
}

// The handler sits only on a modular vehicle and goes when that is replaced, which is what the
// unchecked cast relies on. The rider is seated before `Resurrect`, since that skips a rider that
// is not prepared.
void Racer::OnVehicleRebuilt() {
    if (!_character)
        return;
    if (!_vehicle.As<NewVehicle>()->IsBuilt())
        return _character->GetGameObject()->SetActive(false);
    SetCharacter(_character);
    Resurrect();
}

bool Racer::IsInShowroom() const {
    const auto modular = _vehicle.As<NewVehicle>();
    return modular && modular->InLobby();
}

// The flag is only raised here, not lowered: a racer once silenced in the showroom stays a ghost,
// and `Run` then leaves its rigidbody alone.
void Racer::SilenceIfGhost() {
    _isGhostRacer = _isGhostRacer || IsInShowroom();
    if (!_isGhostRacer)
        return;
    for (const Ref<AudioSource>& source : GetComponentsInChildren<AudioSource>())
        source->SetEnabled(false);
}

// Needs a vehicle. The rider is seated on this object, and `Spawn` moves it rather than the
// racer's own object.
Ref<GameObject> Racer::MovingObject() const {
    const Ref<GameObject> body = _vehicle->DynamicObject();
    return body ? body : _vehicle->View();
}

// The vehicle is placed before it is resurrected, so it comes alive at the new spot; a point at
// height 2 puts it at 3. The counter rises with or without resurrection and voids a restart still
// pending from an earlier crash.
void Racer::Spawn(const Ref<Transform>& point, bool withResurrection) {
    try {
        MovingObject()->GetTransform()->SetPositionAndRotation(point->Position() + Vector3::Up * SpawnHeightMetres,
                                                               point->Rotation());
        if (withResurrection)
            Resurrect();
        ++_spawnCount;
        playerSpawned();
    } catch (...) {
        Log::Error(DescribeError());
        throw;
    }
}

void Racer::Spawn(bool withResurrection) {
    const auto checkPoints = _track->GetCheckPoints();
    Spawn(At(checkPoints, checkPointIndex)->GetTransform(), withResurrection);
}

void Racer::SetToStart() {
    isTrackStarted = false;
    onSetToStart();
}

// Clearing `finished` ends the hold in `Update` and keeps a pending `EndRecordLater` from freezing
// the body. Turning kinematic off undoes a freeze from the last finish. `crashed` and `crashes`
// keep their values.
void Racer::Run() {
    isTrackStarted = true;
    finished = false;
    if (!_isGhostRacer)
        _vehicle->GetDynamic()->GetRigidbody()->SetKinematic(false);
    onRun();
    if (_isGhostRacer)
        ShowForCamera();
}

void Racer::Kill(bool withRespawn) {
    if (!isTrackStarted || crashed)
        return;
    Log::Guard(GetGameObject(), [&] {
        // Set before the rest, so that if `body->Kill()` in `ThrowRider` raises `died`, the nested
        // `Kill` returns at the check above instead of counting a second crash.
        crashed = true;
        ++crashes;
        ThrowRider();
        SendRacerEvent(RacerEvents::Die);
        playerCrashed();
        // Must be active before `Hurt` goes out, because `SendRacerEvent` reaches only active
        // objects.
        _character->Ragdoll()->GetGameObject()->SetActive(true);
        SendRacerEvent(RacerEvents::Hurt);
        // A listener called above may have finished the race meanwhile; then no restart is due.
        if (withRespawn && !finished)
            StartCoroutine(RestartLater());
    });
}

// The ragdoll is given the rig while that is still active, and the rider's body before the vehicle
// is killed. `Resurrect` switches back from ragdoll to rig.
void Racer::ThrowRider() const {
    const auto ragdoll = _character->Ragdoll();
    const Ref<GameObject> rig = _character->GetRiderIK()->GetGameObject();
    ragdoll->ResetRagdoll();
    ragdoll->Init(rig);
    rig->SetActive(false);
    if (const Ref<Dynamic> body = _vehicle->GetDynamic()) {
        // A bike loaded whole takes its rider's body when its own start runs, which may not have happened yet.
        body->CharacterInit();
        if (const Ref<Rigidbody> riderBody = body->GetCharacter())
            ragdoll->InitDynamic(riderBody);
        body->Kill();
    }
}

// A crash at count 3 restarts the track only if the count is still 3 after the wait. If the racer
// was spawned two seconds in, the count is 4 and nothing happens.
Routine Racer::RestartLater() {
    const unsigned spawnsAtCrash = _spawnCount;
    co_await WaitForSeconds(RestartDelaySeconds);
    if (_spawnCount == spawnsAtCrash)
        _track->Restart(true);
}

void Racer::Resurrect() {
    if (!_character->prepared())
        return;
    crashed = false;
    // Releases the hold in `Update`, although `finished` stays true until `Run`.
    _isRollingOut = false;
    _character->Ragdoll()->GetGameObject()->SetActive(false);
    _character->GetRiderIK()->GetGameObject()->SetActive(true);
    MovingObject()->SetActive(true);
    if (const Ref<Dynamic> body = _vehicle->GetDynamic()) {
        _vehicle->ResetForces();
        // A ghost that has lost its physics has no rigidbody to revive.
        if (body->GetComponent<Rigidbody>())
            body->Alive();
        // A replayed ghost must not get its rider's collider back.
        if (_isGhostRacer && !IsInShowroom())
            body->GetCharacterCollider()->Kill();
    }
    OnRessurected();
    SendRacerEvent(RacerEvents::Alive);
}

// The flags change before the callbacks, so listeners already see `IsRun()` as false and `Kill`
// ignores a crash during the roll-out.
void Racer::Finish() {
    finished = true;
    isTrackStarted = false;
    _isRollingOut = true;
    playerFinished();
    SendRacerEvent(RacerEvents::Finish);
    StartCoroutine(EndRecordLater());
}

// The vehicle is read after the wait, as it may have been replaced. `finished` is checked after
// the callback, so a `Run` within that second or from a listener leaves the body free. A mere
// spawn does not clear `finished`, so the freeze still comes.
Routine Racer::EndRecordLater() {
    co_await WaitForSeconds(RecordAfterFinishSeconds);
    onRecordFinished();
    if (const Ref<Dynamic> body = _vehicle->GetDynamic(); body && finished)
        body->GetRigidbody()->SetKinematic(true);
}

// After the finish the bike rolls on without turning: its spin is zeroed each frame while its
// linear velocity is left alone. `Resurrect` or `Run` ends this.
void Racer::Update() {
    if (!finished || !_isRollingOut || _isGhostRacer)
        return;
    const Ref<Dynamic> body = _vehicle->GetDynamic();
    body->GetRigidbody()->SetAngularVelocity(Vector3::Zero);
    if (const auto follower = body->GetTrackRailFollow()) {
        follower->SetEnabled(false);
        follower->lean = Vector3::Zero;
        follower->curve = Vector3::Zero;
    }
}

Task<> Racer::TeleportCamera() {
    if (requestTeleportCamera)
        co_await requestTeleportCamera();
}

// Works by layer alone: the objects stay active and their scripts go on, so what is seen depends
// on the layers that a camera draws.
void Racer::ShowForCamera() const {
    MoveToLayer(*this, LayerMask::RequireLayer("RacerGhost"));
}

void Racer::HideForCamera() const {
    MoveToLayer(*this, LayerMask::RequireLayer("TransparentFX"));
}

void Racer::SendRacerEvent(RacerEvents e) {
    for (const auto& listener : GetComponentsInChildren<Vehicle::Code::IRacerEventListener>())
        listener->OnRacerEvent(_track, this, e);
}

// Rider and vehicle end through their own `Destroy` before the parent object goes; `OnDestroyed`
// is raised later from `OnDestroy`.
void Racer::Destroy() const {
    if (_character)
        _character->Destroy();
    if (_vehicle)
        _vehicle->Destroy();
    Zendra::Destroy(GetGameObject());
}

} // namespace Karvo::Track
