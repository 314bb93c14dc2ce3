/*
 * Provides visual scripting nodes that load a rider, dress it for the showroom and read an icon
 * background. Loading is asynchronous: entering the first node starts a task, and its event fires
 * later, once the outputs are filled. The other two finish their work within the flow that enters
 * them.
 */
#include "scripting/events/custom_event_unit.h"
#include "vehicle/rider/character.h"

namespace Karvo::Character {
namespace {

/// Loads a rider, unprepared; "trigger" runs when it is there. Of overlapping entries only the newest counts.
class CharacterCreateNode final : public Ostwick::VisualScripting::CustomEventUnit {
public:
    CharacterCreateNode() : CustomEventUnit("CharacterCreateEvent_") {}

private:
    // Everything one entry asked for, copied out of the flow because the load goes on after the
    // action has returned.
    struct Request {
        int number;
        std::string key;
        std::string styleKey;
        std::string flagKey;
        Value transmittedVariable;
    };

    void Definition() override {
        auto assetKey = ValueInput<std::string>("assetKey", "");
        auto styleAssetKey = ValueInput<std::string>("styleAssetKey", "");
        auto countryFlagIconAssetKey = ValueInput<std::string>("countryFlagIconAssetKey", "");
        auto transmittedVariable = ValueInput<Value>("transmittedVariable", {});
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            // The counter rises before it is copied, so the newest request always carries the
            // counter's current value.
            Create(flow.Reference(), {++_tryCountIndex, flow.Get(assetKey), flow.Get(styleAssetKey),
                                      flow.Get(countryFlagIconAssetKey), flow.Get(transmittedVariable)});
        });
        ValueOutput("character", _character);
        ValueOutput("transmittedVariable_", _transmittedVariable);
        CustomEventUnit::Definition();
    }

    Task<> Create(GraphReference reference, Request request) {
        try {
            const Ref<Character> character =
                co_await Character::Create(request.key, request.styleKey, request.flagKey, 1);
            // A later entry has raised the counter in the meantime. With requests 1 and 2 under
            // way, 1 is discarded whether it finishes before or after 2, and even if 2 fails. Its
            // rider must be destroyed here, since no output ever refers to it.
            if (request.number < _tryCountIndex) {
                Destroy(character->GetGameObject());
                co_return;
            }
            // Both outputs are set before the event fires, so the nodes behind it see a rider and
            // a variable from the same request. An earlier rider is merely replaced here, not
            // destroyed.
            _character = character;
            _transmittedVariable = request.transmittedVariable;
            FireHook(reference);
        } catch (...) {
            // Exceptions end here and are reported against the graph. The outputs keep their
            // earlier values if the load itself fails.
            Report(reference);
        }
    }

    Ref<Character> _character;
    Value _transmittedVariable;
    int _tryCountIndex = 0;

    static const Registration registered;
};

/// Dresses a rider, given as itself, its object or its transform, for the showroom.
class CharacterPrepareForLobby final : public Unit {
    void Definition() override {
        auto character = ValueInput<Value>("character", {});
        auto withLockedStateMaterials = ValueInput<bool>("withLockedStateMaterials", false);
        auto lockedMaterial = ValueInput<Ref<Material>>("lockedMaterial", nullptr);
        GuardedAction("enter", "exit", [=](Flow& flow) {
            // The input accepts any value, so whether it can be turned into a rider shows only at
            // run time.
            const Value rider = flow.Get(character);
            const bool isLocked = flow.Get(withLockedStateMaterials);
            const Ref<Material> material = flow.Get(lockedMaterial);
            rider.As<Ref<Character>>()->PrepareForLobby(isLocked, material);
        });
    }
};

/// Takes any value, and gives it back with its sprite if it is an icon background.
class IconBackgroundAssetNode final : public Unit {
    void Definition() override {
        auto object = ValueInput<Value>("object", {});
        ValueOutput("iconBackgroundAsset", _iconBackgroundAsset);
        // Worked out whenever it is read, and null as long as no icon background is held.
        ValueOutput("sprite",
                    [this](Flow&) { return _iconBackgroundAsset ? _iconBackgroundAsset->sprite() : nullptr; });
        // The outputs change only on entry; connecting a different object has no effect until
        // then.
        Action("enter", "exit",
               [=, this](Flow& flow) { _iconBackgroundAsset = flow.Get(object).AsObject<IconBackgroundAsset>(); });
    }

    Ref<IconBackgroundAsset> _iconBackgroundAsset;

    static const Registration registered;
};

constexpr std::string_view category = "_Karvo/Character";

const Registration CharacterCreateNode::registered =
    Node<CharacterCreateNode>("Karvo.Character.CharacterCreateNode")
        .Category(category)
        .State("_character", &CharacterCreateNode::_character)
        .State("_transmittedVariable", &CharacterCreateNode::_transmittedVariable)
        .State("_tryCountIndex", &CharacterCreateNode::_tryCountIndex);

const Registration IconBackgroundAssetNode::registered =
    Node<IconBackgroundAssetNode>("Karvo.Character.IconBackgroundAssetNode")
        .Category(category)
        .State("_iconBackgroundAsset", &IconBackgroundAssetNode::_iconBackgroundAsset);

// Needs no static member, as this node keeps no state to register. Its registered name says
// Vehicle although the class is in the Character namespace, and lookups by name depend on that
// string.
const auto registered = Node<CharacterPrepareForLobby>("Karvo.Vehicle.CharacterPrepareForLobby").Category(category);

} // namespace
} // namespace Karvo::Character
