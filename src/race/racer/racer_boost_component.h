#pragma once

#include "engine/physics/rigidbody.h"
#include "foundation/prelude.h"

namespace Karvo::Vehicle {
class NewVehicle;
}

namespace Karvo::Track {

/// Marks the object of a bike that shows during a boost.
class RacerBoostEffectComponent final : public Scriptlet {};

/// Pushes the bike on its object forward, and again at half the strength half a second later, and shows its boost
/// effect meanwhile.
class RacerBoostComponent final : public Scriptlet {
public:
    /// Does nothing during a boost.
    void Run();

private:
    static const Registration registered;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

    Routine Boost();
    void PlaceMarker() const;
    void Push(Vector3 force, Vector3 point);
    void EndBoost();

    ForceMode _forceMode = ForceMode::Force;
    /// Seconds for which the effect shows.
    float _duration = 0;
    /// The strength of the first push.
    float _speed = 0;
    /// Marks the direction of the last boost.
    Ref<GameObject> _testObj;
    float _angleX = 0;
    Vector3 _forward;
    Ref<Vehicle::NewVehicle> _vehicle;
    Ref<Rigidbody> _rb;
    Routine _coroutine;
    /// The second push is still to come.
    bool _isRunning = false;
    double _runStartTime = 0;
    Callback<> _secondAddForce;
};

} // namespace Karvo::Track
