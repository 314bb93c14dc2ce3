#pragma once

#include "race/hud/track_system_base.h"
#include "vehicle/input/vehicle_input.h"

namespace Karvo::Track {

/// On the player's racer: lets the player's sources drive while it races, and brakes it before and after.
class TrackRacerInput final : public Scriptlet {
public:
    class StopInput final : public Object, public Vehicle::IVehicleInputSource {
    public:
        const std::string& SourceTag() const override;
        void UpdateInput(const Ref<Vehicle::VehicleInputData>& inputData) override;
    };

    void SetInitData(Ref<Racer> racer);
    /// Routes the input as the racer's present state asks.
    void UpdateInput();

    /// Of the player's own sources.
    std::string sourceTag;

private:
    static const Registration registered;

    void OnEnable() override;
    void Start() override { UpdateInput(); }
    void OnDisable() override;
    void OnDestroy() override;
    void OnPlayerStateChanged() { UpdateInput(); }

    Ref<Racer> _racer;
    Ref<StopInput> _stopInput = New<StopInput>();
};

class TrackRacerInputSystem final : public TrackSystemBase {
public:
    /// The one that woke last.
    static Ref<TrackRacerInputSystem> Instance();

    /// Makes that racer the one that the player drives.
    void SetRacer(Ref<Racer> racer);

    Ref<Racer> racerTest;

private:
    void Awake() override;
};

} // namespace Karvo::Track
