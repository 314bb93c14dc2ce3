/*
 * Gives visual scripting two advert nodes: one starts a show and runs an output for its outcome,
 * the other tells whether an advert is loaded. A show registers event hooks on the graph's game
 * object and hands AdvertsController callbacks that fire them. The reward is kept in the node for
 * its value outputs.
 */
#include "net/services/adverts_controller.h"
#include "scripting/events/game_object_custom_event_unit.h"

namespace Ostwick::Adverts {
namespace {

using namespace VisualScripting;

/// The hooks carry plain keys, so all nodes on one object share them: only the last show there may listen.
PerBoot<UnregisterActions> pointsOfLastShow;

/// Shows an advert and runs one output for each outcome. Without an advert, "onFailedReward" runs before "exit".
class AdvertShow final : public GameObjectCustomEventUnit {
    // A static member, unlike the table entry of the other node, so that its initializer may name
    // the private _reward.
    static const Registration registered;

    void Definition() override {
        GuardedAction("enter", "exit", [this](Flow& flow) { Show(flow.Reference()); });
        ValueOutput("rewardType", _reward.Type);
        ValueOutput("rewardAmount", [this](Flow&) { return static_cast<float>(_reward.Amount); });
        _onCloseReward = ControlOutput("onCloseReward");
        _onFailedReward = ControlOutput("onFailedReward");
        _onEarnedReward = ControlOutput("onEarnedReward");
    }

    void Show(const GraphReference& reference) {
        // Has to precede the Await calls: they add this show's own hooks under the same object,
        // and a later run would remove those too.
        pointsOfLastShow->Run(reference->GetGameObject());
        const Callback<> closed = Await(reference, "AdvertShow_OnCloseReward", _onCloseReward);
        const Callback<> failed = Await(reference, "AdvertShow_OnFailedReward", _onFailedReward);
        const Callback<> earned = Await(reference, "AdvertShow_OnEarnedReward", _onEarnedReward);
        // Stores the reward before firing, since the flow behind "onEarnedReward" may read the
        // value outputs at once.
        const auto keepReward = [=, this](const AdvertsReward& reward) {
            _reward = reward;
            earned();
        };
        // `failed` and `closed` have the same type, so the compiler would not notice them swapped.
        AdvertsController::Show({this, keepReward}, failed, closed);
    }

    /// Gives what runs `output`.
    Callback<> Await(const GraphReference& reference, std::string eventKey, ControlOut output) {
        const HookRegistration point = GetEventHook(std::move(eventKey), output, reference);
        pointsOfLastShow->Add(reference->GetGameObject(), point.unregister);
        // Captures copies, because the callback outlives this call and its local `point`.
        return {this, [=, this, hook = point.hook] { Fire(reference, hook); }};
    }

    // Keeps the last earned reward; a later show that fails or closes without one does not clear
    // it.
    AdvertsReward _reward;
    ControlOut _onCloseReward = nullptr;
    ControlOut _onFailedReward = nullptr;
    ControlOut _onEarnedReward = nullptr;
};

class AdvertRewardIsLoaded final : public Unit {
    void Definition() override {
        ValueOutput("isLoaded", [](Flow&) { return AdvertsController::RewardIsLoaded(); });
    }
};

constexpr std::string_view Category = "_Ostwick/Advert";

const Registration AdvertShow::registered = Node<AdvertShow>("Ostwick.Adverts.AdvertShow")
                                                .Title("AdvertShow")
                                                .Category(Category)
                                                .State("_reward", &AdvertShow::_reward);

const Registration registered[] = {
    Node<AdvertRewardIsLoaded>("Ostwick.Adverts.AdvertRewardIsLoaded")
        .Title("Advert.RewardIsLoaded")
        .Category(Category),
};

} // namespace
} // namespace Ostwick::Adverts
