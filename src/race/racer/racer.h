#pragma once

#include "foundation/prelude.h"
#include "vehicle/racer_events.h"

namespace Karvo::Character {
class Character;
}

namespace Karvo::Vehicle {
class Vehicle;
}

namespace Karvo::Track {

/// One participant of a race. Its object is the parent of a rider and a vehicle, which it joins, places, crashes and
/// brings back.
class Racer final : public Scriptlet {
public:
    static Task<Ref<Racer>> Create(JsonNode characterData, JsonNode vehicleData);
    static Task<Ref<Racer>> Create(std::string characterId, std::string characterStyle, std::string vehicleId);
    /// An empty name gives "Default Racer".
    static Ref<Racer> CreateFrom(const Ref<Character::Character>& character, const Ref<Vehicle::Vehicle>& vehicle,
                                 std::string name = {});
    /// On a modular vehicle the rider stays hidden until the next rebuild. A failure is also logged.
    static Task<Ref<Racer>> CreateFrom(std::string characterId, std::string characterStyle,
                                       Ref<Vehicle::Vehicle> vehicle, std::string name,
                                       std::string countryFlagIconAssetKey);
    static Task<Ref<Racer>> CreateAndSpawn(std::string characterId, std::string vehicleId, Ref<Transform> container);

    /// Takes away its physics, sound and collisions, gives it a name tag, and hides it until it runs. A failure is
    /// logged and gives none.
    static Task<Ref<Racer>> ConvertToGhost(Ref<Racer> racer, std::string racerName, std::string racerIconUrl);
    /// A ghost on a vehicle that is loaded whole, without a replay. An empty `characterId` gives none.
    static Task<Ref<Racer>> CreateGhost(std::string characterId, std::string vehicleId, std::string racerName,
                                        std::string racerIconUrl, std::string countryFlagIconAssetKey);
    /// Visits all below `transform`, depth first.
    static void ForEachCyclic(const Ref<Transform>& transform, const Callback<Ref<Transform>>& callback);

    const Ref<Track>& GetTrack() const { return _track; }
    const Ref<Vehicle::Vehicle>& GetVehicle() const { return _vehicle; }
    const Ref<Character::Character>& GetCharacter() const { return _character; }
    /// Only a replay moves it, or it stands in the showroom.
    bool IsGhostRacer() const { return _isGhostRacer; }
    bool IsRun() const { return isTrackStarted && !finished; }
    /// Only a modular vehicle can have one.
    const Ref<GameObject>& BoostEffect();

    void SetTrack(const Ref<Track>& track) { _track = track; }
    void SetCheckPointIndex(int index) { checkPointIndex = index; }
    /// Outside the showroom, the key of the present rider only mounts it again.
    Task<> LoadCharacter(std::string characterId);
    // Each destroys the one that it replaces.
    void SetCharacter(Ref<Character::Character> character);
    void SetVehicle(Ref<Vehicle::Vehicle> vehicle);
    /// Has its track replay `record`, which is Base64 text, on it.
    void SetRecord(std::string_view record, int recordVersion);

    /// Puts the vehicle one unit above `point`.
    void Spawn(const Ref<Transform>& point, bool withResurrection);
    /// At the checkpoint `checkPointIndex`.
    void Spawn(bool withResurrection);
    void SetToStart();
    void Run();
    void Finish();
    /// Throws the rider off, if it races. `withRespawn` restarts the track from the last checkpoint 4 seconds later,
    /// unless the racer is spawned before. A failure is logged.
    void Kill(bool withRespawn);
    /// Does nothing until the rider is prepared.
    void Resurrect();

    Task<> TeleportCamera();
    void ShowForCamera() const;
    void HideForCamera() const;
    /// Tells the listeners on its active objects; the failure of one stops the rest and reaches the caller.
    void SendRacerEvent(Vehicle::Code::RacerEvents e);
    void Destroy() const;

    Callback<> OnDestroyed;
    bool isTrackStarted = false;
    bool crashed = false;
    /// From `Finish` until the next `Run`.
    bool finished = false;
    /// In race order.
    int checkPointIndex = 0;
    int crashes = 0;
    Callback<> playerCrashed;
    Callback<> playerSpawned;
    Callback<> playerFinished;
    /// A second after `Finish`.
    Callback<> onRecordFinished;
    Callback<> onRun;
    Callback<> onSetToStart;
    Delegate<Task<>()> requestTeleportCamera;
    Callback<> OnRessurected;

private:
    static const Registration registered;

    static Ref<Racer> CreateEmpty(std::string name);
    static Task<Ref<Racer>> CreateWhenLoaded(Task<Ref<Character::Character>> character,
                                             Task<Ref<Vehicle::Vehicle>> vehicle);

    void Start() override;
    void Update() override;
    void OnDestroy() override { OnDestroyed(); }

    Task<> LoadForTest();
    void ReplaceCharacter(const Ref<Character::Character>& character);
    void ReplaceVehicle(const Ref<Vehicle::Vehicle>& vehicle);
    void OnVehicleDied() { Kill(true); }
    void OnVehicleRebuilt();
    bool IsInShowroom() const;
    void SilenceIfGhost();
    /// The vehicle's physics object, or its view when it has none.
    Ref<GameObject> MovingObject() const;
    void ThrowRider() const;
    Routine RestartLater();
    Routine EndRecordLater();

    Task<> BecomeGhost(std::string racerName, std::string racerIconUrl);
    Task<> AddNameTag(Ref<Transform> target, std::string racerName, std::string racerIconUrl);

    /// A racer placed by hand in a scene prepares its own rider and vehicle when it starts.
    bool _autoLoad_Test = false;
    bool _isGhostRacer = false;
    Ref<Track> _track;
    Ref<GameObject> _boostEffect;
    Ref<Vehicle::Vehicle> _vehicle;
    Ref<Character::Character> _character;
    std::string _currentCharacterKey;
    /// A pending restart is void once this has changed.
    unsigned _spawnCount = 0;
    /// From `Finish` until it is resurrected.
    bool _isRollingOut = false;
};

} // namespace Karvo::Track
