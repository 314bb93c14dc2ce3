/*
 * Runs a track from loading to unloading: it brings up the systems, holds the racers and the
 * clock, and handles spawning, pausing and finishing. Init2 loads the systems and, with AutoLoad
 * on, also makes the racers and spawns them; otherwise those steps are left to callers. The first
 * racer added is the player, whose events set the crashed and finished flags that other steps
 * read. _elapsedTime is the master clock, pushed into the readers and recorders when it jumps or
 * the pause changes. Several tasks start through Catch and are not awaited, so their callers go on
 * before they end.
 */
#include "race/track/track.h"

#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "foundation/components/list_game_objects.h"
#include "race/camera/track_camera_system.h"
#include "race/hud/track_racer_input.h"
#include "race/racer/racer.h"
#include "race/racer/racer_boost_component.h"
#include "race/racer/track_recording.h"
#include "race/track/check_point.h"
#include "race/volumes/track_test_racer.h"
#include "shell/app/app.h"
#include "shell/content/asset_reference_ext.h"
#include "shell/tasks/task_ex.h"
#include "shell/windows/ui_manager.h"
#include "vehicle/assembly/vehicle.h"

namespace Karvo::Track {
namespace {

using Quarnel::AssetReferenceExt::PerfectLoadAssetAsync;
using Quarnel::TaskEx::Catch;

PerBoot<Ref<Track>> instance;
PerBoot<bool> autoStartDisabled;

/// Visits the readers under the track, and then the recorders.
void ForEachController(const Track& track, const auto& visit) {
    for (const auto& reader : track.GetComponentsInChildren<TrackReadingRacer>()) {
        if (const auto controller = reader->Reading())
            visit(*controller);
    }
    for (const auto& recorder : track.GetComponentsInChildren<TrackRecordingRacer>()) {
        if (const auto controller = recorder->Recording())
            visit(*controller);
    }
}

/// Runs `action`, and then puts all under `root` back where it was.
void KeepingPose(const Ref<Transform>& root, const auto& action) {
    std::vector<std::tuple<Ref<Transform>, Vector3, Quaternion>> poses;
    // Local values do not depend on the parents, so the parts can be restored in any order. Scale
    // is not kept.
    for (const Ref<Transform>& part : root->GetComponentsInChildren<Transform>(true))
        poses.emplace_back(part, part->LocalPosition(), part->LocalRotation());
    action();
    for (const auto& [part, position, rotation] : poses) {
        part->SetLocalPosition(position);
        part->SetLocalRotation(rotation);
    }
}

void ShowLayer(std::string_view name, bool shown) {
    Quarnel::UIManager::GetLayer(name)->GetGameObject()->SetActive(shown);
}

void LeaveLobby() {
    ShowLayer("Lobby", false);
    ShowLayer("Game", true);
}

// The task is taken by value, so this coroutine owns it while it waits. If it throws, the lobby
// stays as it is.
Task<> LeaveLobbyAfter(Task<> task) {
    co_await task;
    LeaveLobby();
}

void HideOnFinish(const Ref<Racer>& player, const Ref<GameObject>& object) {
    player->playerFinished += [object] {
        // The object may be destroyed before the finish, so it is tested then and not now.
        if (object)
            object->SetActive(false);
    };
}

const auto snapshot = Class<Track::RacerShapshot>("Karvo.Track.Track.RacerShapshot")
                          .Field("record", &Track::RacerShapshot::record)
                          .Field("recordVersion", &Track::RacerShapshot::recordVersion)
                          .Field("recordElapsedTime", &Track::RacerShapshot::recordElapsedTime);

constexpr auto setClock = static_cast<void (Track::*)(float)>(&Track::SetElapsedTime);
constexpr auto pushClock = static_cast<void (Track::*)()>(&Track::SetElapsedTime);

} // namespace

const Registration Track::registered =
    Class<Track>("Karvo.Track.Track")
        .Property("instance", &Track::Instance)
        .Property("AutoLoad", &Track::AutoLoad, &Track::SetAutoLoad)
        .State("OnRestart", &Track::OnRestart)
        .Field("dynamic", &Track::dynamic)
        .State("_dynamicRuntime", &Track::_dynamicRuntime)
        .State("_isTrackStarted", &Track::_isTrackStarted)
        .State("_isTrackFinished", &Track::_isTrackFinished)
        .State("_loadedSceneInstance", &Track::_loadedSceneInstance)
        .State("_savePoints", &Track::_savePoints)
        .Field("_trackLoadCharacter", &Track::_trackLoadCharacter)
        .Field("_trackLoadVehicle", &Track::_trackLoadVehicle)
        .State("OnAddedRacer", &Track::OnAddedRacer)
        .State("_racers", &Track::_racers)
        .State("_elapsedTime", &Track::_elapsedTime)
        .State("ElapsedTimeMax", &Track::ElapsedTimeMax)
        .State("IsPause", &Track::IsPause)
        .Field("_trackRail", &Track::_trackRail)
        .State("OnPause", &Track::OnPause)
        .State("OnResume", &Track::OnResume)
        .State("_releaseFrozen", &Track::_releaseFrozen)
        .State("_timeInLastCheckPoint", &Track::_timeInLastCheckPoint)
        .State("_instanceObjects", &Track::_instanceObjects)
        .State("_playerCrashed", &Track::_playerCrashed)
        .Property("Racers", &Track::Racers)
        .Property("ElapsedTime", &Track::ElapsedTime, setClock)
        .Property("TrackRail", &Track::GetTrackRail)
        .Property("StartPoint", &Track::StartPoint)
        .Property("TrackIsStartedAndIsNotFinishedAndRacerIsAlive",
                  &Track::TrackIsStartedAndIsNotFinishedAndRacerIsAlive)
        .Method("SetElapsedTime", setClock)
        .Method("SetElapsedTime", pushClock)
        .Method("DisableAutoStart", &Track::DisableAutoStart)
        .Method("SetKinematicToAllRigidBodies", &Track::SetKinematicToAllRigidBodies)
        .Method("Init2", &Track::Init2)
        .Method("Unload2", &Track::Unload2)
        .Method("Unload", &Track::Unload)
        .Method("AddRacer", &Track::AddRacer)
        .Method("Spawn", &Track::Spawn)
        .Method("SpawnAndRun", &Track::SpawnAndRun)
        .Method("Run", &Track::Run)
        .Method("Restart", &Track::Restart)
        .Method("SpawnToFinish", &Track::SpawnToFinish)
        .Method("AutoFinish", &Track::AutoFinish)
        .Method("SetPause", &Track::SetPause)
        .Method("Pause", &Track::Pause)
        .Method("GetRacerShapshot", &Track::GetRacerShapshot)
        .Method("ReloadDynamic", &Track::ReloadDynamic)
        .Method("RunBoost", &Track::RunBoost)
        .Method("TransitionToGame", &Track::TransitionToGame)
        .Method("WaitUntilLoadedUIManager", &Track::WaitUntilLoadedUIManager)
        .Method("DisableGameObjectByPlayerFinishedEvent", &Track::DisableGameObjectByPlayerFinishedEvent)
        .Method("SetTrackRail", &Track::SetTrackRail)
        .Method("GetCheckPoints", &Track::GetCheckPoints)
        .Method("SavePointOnTrigger", &Track::SavePointOnTrigger)
        .Method("GetLastActiveCheckPoints", &Track::GetLastActiveCheckPoints)
        .Method("GetLastActiveCheckPointIndex", &Track::GetLastActiveCheckPointIndex)
        .Method("SetLastActiveCheckPointIndex", &Track::SetLastActiveCheckPointIndex)
        .Method("CreateEditorRacers", &Track::CreateEditorRacers)
        .Method("CreateEditorRacers2", &Track::CreateEditorRacers2)
        .Method("CreateDefaultRacer", &Track::CreateDefaultRacer)
        .Method("CreateDefaultRacer2", &Track::CreateDefaultRacer2)
        .Method("CreateGhostRacer", &Track::CreateGhostRacer)
        .Method("GetOrCreateLoadComponents", &Track::GetOrCreateLoadComponents);

Ref<Track> Track::Instance() {
    return *instance;
}

bool Track::AutoLoad() {
    return !*autoStartDisabled;
}

void Track::SetAutoLoad(bool autoLoad) {
    *autoStartDisabled = !autoLoad;
}

void Track::SetKinematicToAllRigidBodies(const Ref<Transform>& root, bool isKinematic) {
    for (const Ref<Rigidbody>& body : root->GetComponentsInChildren<Rigidbody>())
        body->SetKinematic(isKinematic);
}

void Track::Awake() {
    *instance = this;
    // Serves as a template: it is switched off, and ReloadDynamic makes live copies of it.
    if (dynamic)
        dynamic->SetActive(false);
}

void Track::Start() {
    if (AutoLoad())
        Catch(Init2());
}

void Track::Update() {
    if (_isTrackStarted && !IsPause && !_isTrackFinished) {
        _elapsedTime += Time::DeltaTime();
        ElapsedTimeMax = _elapsedTime;
    }
    if (Input::IsHeld(Key::F) && Input::IsHeld(Key::N))
        AutoFinish();
}

void Track::OnDestroy() {
    // Another track may have woken and taken the slot since, and it must keep it.
    if (*instance == this)
        *instance = nullptr;
}

Task<> Track::Init2() {
    const Ref<GameObject> object = GetGameObject();
    try {
        co_await LoadSystems();
        if (AutoLoad()) {
            co_await CreateEditorRacers();
            // With these arguments SpawnAndRun hands over to Spawn, which leaves the track not
            // started, so the racers do not run yet.
            co_await SpawnAndRun(false, false, false);
            TransitionToGame();
        }
        object->AddComponent<TrackRecordingRacer>();
    } catch (...) {
        // Unloading the track's scene while it starts up is no failure.
        if (!IsDestroyed())
            Log::Exception(std::current_exception(), object);
    }
}

Task<> Track::LoadSystems() {
    if (AutoLoad()) {
        const auto catalogs = co_await PerfectLoadAssetAsync<GameObject>(New<AssetReference>("LoadCatalogsSystem"));
        co_await Instantiate(catalogs)->GetComponent<Quarnel::SystemBase>()->Initialize();
    }
    const auto list =
        co_await PerfectLoadAssetAsync<Quarnel::Utils::ListGameObjects>(New<AssetReference>("TrackSystems"));
    Quarnel::App::Systems systems;
    for (const Ref<GameObject>& item : std::vector(list->items)) {
        // Systems go together to CreateSystems below; anything else is instantiated under the
        // track at once and remembered for Unload2 to destroy.
        if (const auto system = item->GetComponent<Quarnel::SystemBase>())
            systems.push_back(system);
        else
            _instanceObjects.push_back(Instantiate(item, GetTransform()));
    }
    co_await Quarnel::App::CreateSystems(GetGameObject(), std::move(systems));
}

Task<> Track::Unload2() {
    // The list is emptied before the loop, so a second call finds nothing to destroy twice.
    for (const Ref<GameObject>& object : std::exchange(_instanceObjects, {}))
        Destroy(object);
    if (_loadedSceneInstance)
        co_await Quarnel::AddressablesExt::UnloadSceneAsync(_loadedSceneInstance);
}

Task<> Track::Unload() {
    const auto scenes = SceneManager::Scenes();
    SceneManager::SetActiveScene(At(scenes, 0));
    co_await Quarnel::AddressablesExt::UnloadSceneAsync(_loadedSceneInstance);
}

Ref<Racer> Track::Player() const {
    return At(_racers, 0);
}

Task<> Track::AddRacer(Ref<Racer> racer) {
    const Ref<Transform> transform = racer->GetTransform();
    // Added before OnAddedRacer fires, since the listener in
    // DisableGameObjectByPlayerFinishedEvent knows the player by a list size of 1.
    _racers.push_back(racer);
    transform->SetParent(GetTransform(), false);
    transform->SetRotation({});
    racer->SetTrack(this);
    OnAddedRacer(racer);
    if (_racers.size() == 1)
        BindPlayer(racer);
    // A racer that joins a started track would otherwise miss the loop in Run.
    if (_isTrackStarted)
        racer->Run();
    co_return;
}

void Track::BindPlayer(const Ref<Racer>& player) {
    if (const auto cameras = TrackCameraSystem::instance())
        cameras->SetRacer(player);
    if (const auto input = TrackRacerInputSystem::Instance())
        input->SetRacer(player);
    // The crash is only noted here; OnPlayerSpawned acts on it at the next spawn.
    player->playerCrashed += {this, [this] { _playerCrashed = true; }};
    player->playerSpawned += {this, &Track::OnPlayerSpawned};
    player->playerFinished += {this, [this] { _isTrackFinished = true; }};
}

void Track::OnPlayerSpawned() {
    // The flag is cleared as it is read, so a crash causes one reload here, and a spawn without a
    // crash causes none.
    if (std::exchange(_playerCrashed, false))
        ReloadDynamic();
}

void Track::ReloadDynamic() {
    if (!dynamic)
        return;
    Destroy(_dynamicRuntime);
    // The template has been inactive since Awake, so the copy has to be switched on. Each reload
    // drops whatever happened to the old copy.
    _dynamicRuntime = Instantiate(dynamic, GetTransform(), true);
    _dynamicRuntime->SetActive(true);
}

Task<> Track::Spawn(bool fromCheckPoint) {
    ReloadDynamic();
    _isTrackFinished = false;
    _elapsedTime = 0;
    // From a checkpoint, the checkpoints, racer indexes and readers are not reset, but the clock
    // above is zeroed either way.
    if (!fromCheckPoint) {
        _isTrackStarted = false;
        ResetCheckPoints();
        // Walks a copy, so a racer added or removed by these calls cannot upset the loop.
        for (const Ref<Racer>& racer : std::vector(_racers)) {
            racer->SetCheckPointIndex(0);
            racer->SetToStart();
            if (racer->IsGhostRacer())
                racer->HideForCamera();
        }
        for (const auto& reader : GetComponents<TrackReadingRacer>()) {
            if (reader->Reading())
                reader->SetToStart();
        }
    }
    Player()->Spawn(true);
    co_await Player()->TeleportCamera();
    SetElapsedTime();
}

Task<> Track::SpawnAndRun(bool fromCheckPoint, bool /*withResetTime*/, bool spawnToFinish) {
    // With AutoLoad on, a finished track can start afresh; with it off, the flag stands and the
    // call ends just below.
    if (AutoLoad())
        _isTrackFinished = false;
    if (_isTrackFinished)
        co_return;
    ReloadDynamic();
    if (!spawnToFinish) {
        // A plain start, or a checkpoint restart while HasPassedSecondCheckPoint is false, becomes
        // a full Spawn and goes no further.
        if (!fromCheckPoint || !HasPassedSecondCheckPoint()) {
            Catch(Spawn(false));
            co_return;
        }
        // Takes back the time since the checkpoint: after a crash at 42 seconds with 30 stored,
        // the clock resumes at 30.
        _elapsedTime = _timeInLastCheckPoint;
    }
    // Only a spawn to the finish can get here with fromCheckPoint false, as a plain start has left
    // through Spawn.
    if (!fromCheckPoint)
        ResetCheckPoints();
    SetElapsedTime();
    co_await NextFrame();

    if (spawnToFinish)
        MovePlayerIndexToFinish();
    _isTrackStarted = true;
    const bool isSelfStarted = AutoLoad();
    // With AutoLoad off, only the player is spawned and run here; the other racers, the recorder
    // and the readers are not.
    for (const Ref<Racer>& racer : isSelfStarted ? std::vector(_racers) : std::vector{Player()}) {
        racer->Spawn(true);
        racer->Run();
    }
    if (isSelfStarted) {
        RunRecorderAndReaders();
        co_await NextFrame();
    }
}

Task<> Track::Run() {
    // Set first, so a racer that is added from here on is run by AddRacer.
    _isTrackStarted = true;
    for (const Ref<Racer>& racer : std::vector(_racers))
        racer->Run();
    RunRecorderAndReaders();
    co_await NextFrame();
}

void Track::RunRecorderAndReaders() {
    // Looks at the track's own object, while ForEachController also goes through the children.
    if (const auto recorder = GetComponent<TrackRecordingRacer>())
        recorder->Run();
    for (const auto& reader : GetComponents<TrackReadingRacer>())
        reader->Run();
}

void Track::Restart(bool fromCheckPoint) {
    // Not awaited, so OnRestart fires without waiting for the spawn to end.
    Catch(SpawnAndRun(fromCheckPoint, false, false));
    OnRestart();
}

void Track::SpawnToFinish() {
    // The first flag keeps the checkpoints from being reset, and the last leaves _elapsedTime as
    // it stands.
    Catch(SpawnAndRun(true, false, true));
}

void Track::AutoFinish() {
    // Must precede the restart, so that the player is spawned with the moved index. Unlike
    // SpawnToFinish, this takes the way of a checkpoint restart, clock and OnRestart included.
    MovePlayerIndexToFinish();
    Restart(true);
}

bool Track::TrackIsStartedAndIsNotFinishedAndRacerIsAlive() const {
    return !_racers.empty() && _isTrackStarted && !_isTrackFinished && !Player()->crashed;
}

void Track::SetElapsedTime() {
    ForEachController(*this, [this](auto& controller) { controller.ResetElapsedTimeTo(_elapsedTime); });
}

void Track::SetPause(bool pause) {
    // A repeated pause or resume returns here, so the callbacks fire only on a real change.
    if (std::exchange(IsPause, pause) == pause)
        return;
    ForEachController(*this, [&](auto& controller) {
        // The clock is set before the pause flag, so each controller stops or goes on at the
        // track's time.
        controller.SetElapsedTime(_elapsedTime);
        controller.SetPause(pause);
    });
    if (pause)
        return OnPause();
    // Emptied before the call, so each release runs once, and frozen racers are freed before the
    // OnResume listeners hear of it.
    std::exchange(_releaseFrozen, {})();
    OnResume();
}

// Freezes one racer: a paused reader holds it at the track's clock and its bodies turn kinematic.
// The release is stored in _releaseFrozen and runs when SetPause goes from true to false; this
// method does not pause the track itself.
void Track::Pause(const Ref<Racer>& racer) {
    const Ref<Transform> body = racer->GetVehicle()->GetDynamic()->GetTransform();
    const auto readers = GetComponents<TrackReadingRacer>();
    // A reader that already has this racer is used again, so that a second one is not added for
    // it.
    const auto found = std::ranges::find(readers, racer, &TrackReadingRacer::GetRacer);
    const auto reader = found != readers.end() ? *found : GetGameObject()->AddComponent<TrackReadingRacer>();
    reader->SetRacer(racer, true);
    // Starting the reader can move the vehicle's parts, so the pose from before is put back.
    KeepingPose(body, [&] {
        reader->Run();
        reader->Reading()->ResetElapsedTimeTo(_elapsedTime);
    });
    reader->Reading()->SetPause(true);
    SetKinematicToAllRigidBodies(body, true);
    _releaseFrozen += [body, reader] {
        if (body)
            SetKinematicToAllRigidBodies(body, false);
        if (reader)
            reader->Dispose();
    };
}

Ref<Track::RacerShapshot> Track::GetRacerShapshot() {
    // Needs a recorder on the track's object, which Init2 adds as its last step.
    const auto recording = GetComponent<TrackRecordingRacer>()->Recording();
    const auto result = New<RacerShapshot>();
    result->record = recording->Save(true);
    result->recordVersion = Quarnel::Recording::RecordData::Version;
    result->recordElapsedTime = recording->ElapsedTime();
    return result;
}

void Track::RunBoost() {
    Instance()->Player()->GetVehicle()->GetComponent<RacerBoostComponent>()->Run();
}

void Track::TransitionToGame() {
    if (!Quarnel::UIManager::Instance())
        return;
    LeaveLobby();
    // The loading screen goes last, so it covers the switch from lobby to game.
    ShowLayer("LoadingScreen", false);
}

void Track::WaitUntilLoadedUIManager(Task<> task) {
    // Waits for whatever task it is given, not for the UI manager as such, and the caller goes on
    // meanwhile. The loading screen is left alone.
    Catch(LeaveLobbyAfter(std::move(task)));
}

void Track::DisableGameObjectByPlayerFinishedEvent(const Ref<GameObject>& object) {
    if (AutoLoad())
        return;
    // With a player present the handler is hooked up now; otherwise it waits for the racer that
    // makes the list one long.
    if (!_racers.empty())
        return HideOnFinish(Player(), object);
    OnAddedRacer += {this, [this, object](const Ref<Racer>& racer) {
                         if (_racers.size() == 1)
                             HideOnFinish(racer, object);
                     }};
}

} // namespace Karvo::Track
