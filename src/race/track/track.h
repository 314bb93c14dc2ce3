#pragma once

#include "engine/scene/scene.h"
#include "foundation/prelude.h"

namespace Karvo::Track {

class Racer;
class TrackCheckPoint;
class TrackLoadCharacter;
class TrackLoadVehicle;
class TrackRail;

/// The race controller, on the root of a track scene: it holds the racers, the checkpoints, the resettable obstacles
/// and the race clock.
class Track final : public Scriptlet {
public:
    struct RacerShapshot final : Object {
        /// The ghost record as Base64 text.
        std::string record;
        int recordVersion = 0;
        float recordElapsedTime = 0;
    };

    /// The track that woke last.
    static Ref<Track> Instance();
    /// Whether a track scene sets up a test race by itself when it starts, rather than waiting for the game's graphs.
    static bool AutoLoad();
    static void SetAutoLoad(bool autoLoad);
    static void DisableAutoStart() { SetAutoLoad(false); }

    static void SetKinematicToAllRigidBodies(const Ref<Transform>& root, bool isKinematic);

    /// Loads the track's systems and adds its recorder. A failure is logged, and the task still completes.
    Task<> Init2();
    /// Destroys the plain objects that `Init2` made.
    Task<> Unload2();
    Task<> Unload();

    /// The first is the player; the others are ghosts.
    const std::vector<Ref<Racer>>& Racers() const { return _racers; }
    /// An error while there is no racer.
    Ref<Racer> Player() const;
    Task<> AddRacer(Ref<Racer> racer);

    /// Zeroes the clock and places the player. Unless `fromCheckPoint`, the whole race goes back to before its start.
    Task<> Spawn(bool fromCheckPoint);
    /// Goes on from the last checkpoint. Before the second one it only resets the race, which then awaits `Run`.
    Task<> SpawnAndRun(bool fromCheckPoint, bool withResetTime, bool spawnToFinish);
    Task<> Run();
    void Restart(bool fromCheckPoint);
    void SpawnToFinish();
    /// A development shortcut, on the keys F and N held together.
    void AutoFinish();
    bool TrackIsStartedAndIsNotFinishedAndRacerIsAlive() const;

    /// The race clock, in scaled seconds.
    float ElapsedTime() const { return _elapsedTime; }
    void SetElapsedTime(float seconds) { _elapsedTime = seconds; }
    /// Makes every reader and recorder jump to the race clock.
    void SetElapsedTime();
    void SetPause(bool pause);
    /// Freezes one racer in place until the next resume.
    void Pause(const Ref<Racer>& racer);

    /// Takes the frames recorded so far out of the player's recorder.
    Ref<RacerShapshot> GetRacerShapshot();
    /// Replaces the live obstacles by a fresh copy of `dynamic`.
    void ReloadDynamic();
    void RunBoost();

    void TransitionToGame();
    void WaitUntilLoadedUIManager(Task<> task);
    /// Does nothing in a race that started by itself.
    void DisableGameObjectByPlayerFinishedEvent(const Ref<GameObject>& object);

    /// May be absent.
    const Ref<TrackRail>& GetTrackRail() const { return _trackRail; }
    void SetTrackRail(const Ref<TrackRail>& rail) { _trackRail = rail; }

    /// In race order, which is settled by the first call that finds any.
    std::vector<Ref<TrackCheckPoint>> GetCheckPoints();
    Ref<TrackCheckPoint> StartPoint();
    void SavePointOnTrigger(const Ref<TrackCheckPoint>& checkPoint, const Ref<GameObject>& object);
    /// The end of the leading run of active checkpoints, or the first checkpoint.
    Ref<TrackCheckPoint> GetLastActiveCheckPoints();
    int GetLastActiveCheckPointIndex();
    void SetLastActiveCheckPointIndex(int newIndex);

    // The racers of a race that starts by itself.
    Task<> CreateEditorRacers();
    Task<> CreateEditorRacers2();
    Task<> CreateDefaultRacer();
    Task<> CreateDefaultRacer2();
    Task<> CreateGhostRacer();
    void GetOrCreateLoadComponents();

    Callback<> OnRestart;
    Callback<Ref<Racer>> OnAddedRacer;
    Callback<> OnPause;
    Callback<> OnResume;
    /// The template of the resettable obstacles; kept inactive.
    Ref<GameObject> dynamic;
    /// The race clock at its last tick, which a spawn does not reset.
    float ElapsedTimeMax = 0;
    bool IsPause = false;

private:
    static const Registration registered;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Task<> LoadSystems();
    void BindPlayer(const Ref<Racer>& player);
    void OnPlayerSpawned();
    void ResetCheckPoints();
    bool HasPassedSecondCheckPoint();
    void MovePlayerIndexToFinish();
    void RunRecorderAndReaders();

    Ref<GameObject> _dynamicRuntime;
    bool _isTrackStarted = false;
    bool _isTrackFinished = false;
    Ref<Scene> _loadedSceneInstance;
    std::vector<Ref<TrackCheckPoint>> _savePoints;
    Ref<TrackLoadCharacter> _trackLoadCharacter;
    Ref<TrackLoadVehicle> _trackLoadVehicle;
    std::vector<Ref<Racer>> _racers;
    float _elapsedTime = 0;
    Ref<TrackRail> _trackRail;
    /// Undoes each `Pause` since the last resume.
    Callback<> _releaseFrozen;
    float _timeInLastCheckPoint = 0;
    std::vector<Ref<GameObject>> _instanceObjects;
    /// The player crashed and has not been spawned since.
    bool _playerCrashed = false;
};

} // namespace Karvo::Track
