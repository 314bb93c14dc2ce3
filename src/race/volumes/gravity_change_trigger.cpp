#include "vehicle/layers.h"
#include "vehicle/levels/level_object.h"

namespace Karvo::Track::Code {

/// Changes the world's gravity when anything enters. It does not count who is inside.
class GravityChangeTrigger final : public Levels::LevelObject {
public:
    void OnTriggerEnter(const Ref<Collider>& /*other*/) override {
        Physics::SetGravity(gravity);
        _appliedGravity = Physics::Gravity();
    }

    void OnTriggerExit(const Ref<Collider>& /*other*/) override {
        if (resetGravityOnExit)
            Physics::SetGravity(_originalGravity);
    }

    Vector3 gravity;
    bool resetGravityOnExit = true;

private:
    static const Registration registered;

    void Awake() override {
        GetGameObject()->SetLayer(Layers::TRIGGER);
        MakeTriggerIfPresent<BoxCollider>();
        _originalGravity = Physics::Gravity();
    }

    /// The next track must not inherit this one's gravity.
    void OnDestroy() override {
        if (_appliedGravity == Physics::Gravity())
            Physics::SetGravity(_originalGravity);
    }

    Vector3 _originalGravity;
    std::optional<Vector3> _appliedGravity;
};

const Registration GravityChangeTrigger::registered =
    Class<GravityChangeTrigger>("Karvo.Track.Code.GravityChangeTrigger")
        .Field("gravity", &GravityChangeTrigger::gravity)
        .Field("resetGravityOnExit", &GravityChangeTrigger::resetGravityOnExit)
        .State("_originalGravity", &GravityChangeTrigger::_originalGravity);

} // namespace Karvo::Track::Code
