#include "engine/physics/contact.h"
#include "foundation/components/command.h"

namespace Quarnel::Utils {
namespace {

/// Runs a command when its body is hit hard enough.
class Hit final : public Scriptlet, public IContactListener {
    static const Registration registered;

    void OnCollisionEnter(const Collision& collision) override {
        if (collision.relativeVelocity.SqrMagnitude() > _min * _min && _action)
            _action->Execute(GetTransform());
    }

    Ref<Command> _action;
    /// In units a second.
    float _min = 4;
};

const Registration Hit::registered =
    Class<Hit>("Quarnel.Utils.Hit").Field("action", &Hit::_action).Field("_min", &Hit::_min);

const auto registered = Class<Command>("Quarnel.Utils.Command").Method("Execute", &Command::Execute);

} // namespace
} // namespace Quarnel::Utils
