#pragma once

#include "engine/physics/joint.h"
#include "net/data/data_item_initialization.h"
#include "net/data/vehicle_stats.h"
#include "vehicle/input/vehicle_input.h"

namespace Karvo::Track {
class TrackRailFollow;
}

namespace Karvo::Vehicle {

class CharacterCollider;
class Wheel;

/// The driving model of one bike with its rider: it turns input into forces on the two, and passes it on to the wheels.
class Dynamic final : public Scriptlet, public IVehicleInputListener, public Data::IDataItemInitialization {
public:
    /// The rider made a deadly contact. One crash may raise it many times.
    Callback<> died;
    /// The last record applied; absent until the first.
    Ref<VehicleInputData> vehicleInputData;

    const Ref<CharacterCollider>& GetCharacterCollider() const { return _characterCollider; }
    void SetCharacterCollider(const Ref<CharacterCollider>& collider) { _characterCollider = collider; }
    /// The body on its own object.
    const Ref<Rigidbody>& GetRigidbody();
    const Ref<Track::TrackRailFollow>& GetTrackRailFollow();
    const std::vector<Ref<Wheel>>& Wheels() const { return _wheels; }
    void SetWheels(std::vector<Ref<Wheel>> wheels) { _wheels = std::move(wheels); }
    const std::vector<Ref<Rigidbody>>& Forks() const { return _forks; }
    void SetForks(std::vector<Ref<Rigidbody>> forks) { _forks = std::move(forks); }
    const Ref<Wheel>& RearWheel() const { return _rearWheel; }
    void SetRearWheel(const Ref<Wheel>& wheel) { _rearWheel = wheel; }
    /// The rider's body.
    const Ref<Rigidbody>& GetCharacter() const { return _character; }
    /// The frame's body.
    const Ref<Rigidbody>& GetVehicle() const { return _bike; }
    void SetStats(const Ref<Data::VehicleStats>& stats) { _stats = stats; }

    /// Prepares the bodies and finds the listeners. Without a frame and two wheels it disables the component.
    void Init();
    void CharacterInit();
    void ApplyVehicleInput(const Ref<VehicleInputData>& inputData) override;
    /// Takes the "stats" of `data`, if it has any.
    Task<> DataItemInitialize(JsonNode data) override;

    /// The rider stops colliding until `Alive`.
    void Kill();
    void Alive();
    void OnDied();

private:
    static const Registration registered;

    static Ref<Data::VehicleStats> DefaultStats();

    void Start() override;
    void FixedUpdate() override;

    void PushWithThrottle(float tilt);
    Routine Jump();
    void AddJumpImpulses(Vector3 onRider, Vector3 onBike);

    /// Its forward axis is the direction of the tilt forces.
    Ref<Transform> _tiltDirection;
    Ref<Rigidbody> _bike;
    Ref<CharacterCollider> _characterCollider;
    Ref<Rigidbody> _rigidbody;
    Ref<Track::TrackRailFollow> _trackRailFollow;
    Ref<Rigidbody> _character;
    Ref<ConfigurableJoint> _characterJoint;
    Ref<Wheel> _rearWheel;
    std::vector<Ref<Wheel>> _wheels;
    std::vector<Ref<Rigidbody>> _forks;
    std::vector<Ref<IVehicleInputListener>> _listeners;
    Ref<Track::TrackRailFollow> _rail;
    bool _jumping = false;
    /// The frame's acceleration over the last step.
    Vector3 _acc;
    Vector3 _previousVelocity;
    std::vector<Ref<GameObject>> _runtimeObjects;
    Ref<Data::VehicleStats> _stats = DefaultStats();
    /// Steps run with a frame and a rear wheel.
    int _count = 0;
};

} // namespace Karvo::Vehicle
