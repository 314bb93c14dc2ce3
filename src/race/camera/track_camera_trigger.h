#pragma once

#include "engine/camera/virtual_camera.h"
#include "engine/physics/contact.h"
#include "foundation/prelude.h"

namespace Karvo::Track::Code {

/// While a racer is in its box, it shows a camera of its own and eases the game to its time scale.
class TrackCameraTrigger final : public Scriptlet, public IContactListener {
public:
    void OnTriggerEnter(const Ref<Collider>& other) override;
    void OnTriggerStay(const Ref<Collider>& other) override;
    void OnTriggerExit(const Ref<Collider>& other) override;

    Ref<VirtualCamera> camera;
    /// On entry the camera is first moved to where the view is.
    bool updatePosition = true;
    float timeScale = 1;
    /// How much of the easing in is done in an unscaled second.
    float timeScalingSpeed = 2;

private:
    static const Registration registered;

    void Awake() override;
    void OnDestroy() override;

    /// Eases the time scale towards `target`, at `rate` of the way in an unscaled second, and stops just short of it.
    Routine C_Dump(float target, float rate);
    /// The same back to normal speed, which it reaches exactly.
    Routine C_Back(float rate);

    bool _triggerIsEntered = false;
    /// From a racer's entry to the end of the easing out.
    bool _holdsTimeScale = false;
};

} // namespace Karvo::Track::Code
