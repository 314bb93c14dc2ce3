/*
 * Steers the gaze of a rider by moving a head IK point a little in each physics step. The goal is
 * chosen anew each time from the motion and tilt of the body and from a scream flag, which a racer
 * event raises for one second through a coroutine. The point eases toward its goal, so a change of
 * goal does not make the gaze jump.
 */
#include "engine/camera/camera.h"
#include "engine/physics/rigidbody.h"
#include "race/racer/racer.h"
#include "race/track/track.h"
#include "shell/cameras/active_camera.h"
#include "vehicle/racer_events.h"
#include "vehicle/raised_flag.h"

namespace Karvo::Vehicle {
namespace {

constexpr float screamSeconds = 1;
constexpr float rollingBackSpeed = -2;
/// The height of the body's up axis below which it counts as upside down.
constexpr float upsideDownHeight = -0.3f;

// How much of the way the gaze goes in a second.
constexpr float screamRate = 10;
constexpr float glanceRate = 2;
constexpr float aheadRate = 3;

/// Moves the point that the rider looks at: ahead, back, at the ground when upside down, or at the camera in a scream.
class Attraction final : public Scriptlet, public Code::IRacerEventListener {
    static const Registration registered;

    void Awake() override { _rigidbody = GetComponentInParent<Rigidbody>(); }

    // The order of the tests is their rank: a scream beats rolling back, which beats lying upside
    // down. Speed is measured along the body's own forward axis, so at -1.5 an upright rider still
    // looks ahead and at -2.5 back. An up height of -0.3 means a tilt of about 107 degrees, so a
    // bike on its side does not count yet.
    void FixedUpdate() override {
        if (!_rigidbody || !_headIKPoint)
            return;
        const Transform& body = *_rigidbody->GetTransform();
        // GetCamera runs only during a scream and fills _camera for the next line. Without a
        // camera the scream gives way to the other goals.
        if (_scream && GetCamera())
            MoveToward(_camera->GetTransform(), screamRate);
        else if (body.InverseTransformDirection(_rigidbody->Velocity()).z < rollingBackSpeed)
            MoveToward(_backwardPoint, glanceRate);
        else if (body.Up().y < upsideDownHeight)
            MoveToward(_turnoverPoint, glanceRate);
        else
            MoveToward(_forwardPoint, aheadRate);
    }

    // The share is of the distance still left: with a step of 0.02 seconds, rate 10 covers a fifth
    // of it and rate 2 a twenty-fifth. A missing goal leaves the point where it is.
    void MoveToward(const Ref<Transform>& goal, float rate) {
        if (goal)
            _headIKPoint->SetPosition(
                Vector3::Lerp(_headIKPoint->Position(), goal->Position(), rate * Time::DeltaTime()));
    }

    const Ref<Camera>& GetCamera() {
        if (!_camera)
            _camera = Packages::Quarnel::UI::ActiveCamera3D::GetCameraInActiveCamera3D();
        return _camera;
    }

    void OnRacerEvent(const Ref<Track::Track>& /*track*/, const Ref<Track::Racer>& /*racer*/,
                      Code::RacerEvents event) override {
        // A second Scream during the first is ignored and does not lengthen it.
        if (event == Code::RacerEvents::Scream && !_scream)
            StartCoroutine(Scream());
    }

    Routine Scream() {
        const RaisedFlag screaming(_scream);
        co_await WaitForSeconds(screamSeconds);
    }

    Ref<Rigidbody> _rigidbody;
    Ref<Transform> _headIKPoint;
    Ref<Transform> _forwardPoint;
    Ref<Transform> _backwardPoint;
    Ref<Transform> _turnoverPoint;
    bool _scream = false;
    Ref<Camera> _camera;
};

const Registration Attraction::registered = Class<Attraction>("Karvo.Vehicle.Attraction")
                                                .State("_rigidbody", &Attraction::_rigidbody)
                                                .Field("_headIKPoint", &Attraction::_headIKPoint)
                                                .Field("_forwardPoint", &Attraction::_forwardPoint)
                                                .Field("_backwardPoint", &Attraction::_backwardPoint)
                                                .Field("_turnoverPoint", &Attraction::_turnoverPoint)
                                                .State("_scream", &Attraction::_scream)
                                                .State("_camera", &Attraction::_camera)
                                                .Property("camera", &Attraction::GetCamera)
                                                .Method("OnRacerEvent", &Attraction::OnRacerEvent);

} // namespace
} // namespace Karvo::Vehicle
