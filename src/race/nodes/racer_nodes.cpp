/*
 * Offers racers to visual scripting graphs: nodes that create them, turn them into ghosts, give
 * them records and riders, expose their parts and wait for their events. A node's Definition
 * declares its ports, and the lambda given to an action runs when a flow enters. Creation and
 * conversion go on in a coroutine that stores the racer in a member and then fires a hook, so that
 * the waiting part of the graph can read it. A failure there is reported against the graph
 * reference taken at entry. The constants at the end register the nodes under their type keys and
 * titles.
 */
#include "race/nodes/node_category.h"
#include "race/racer/racer.h"
#include "race/racer/racer_animations.h"
#include "race/track/track.h"
#include "scripting/events/custom_event_unit.h"
#include "scripting/events/multiple_custom_event_unit.h"
#include "vehicle/assembly/vehicle.h"
#include "vehicle/rider/character.h"

namespace Karvo::Track {
namespace {

using Ostwick::VisualScripting::CustomEventUnit;
using Ostwick::VisualScripting::EventPoint;

/// Makes a racer of a rider and a vehicle, each given as itself or by its id. Entries may overlap.
class RacerCreateNode final : public Ostwick::VisualScripting::MultipleCustomEventUnit {
    struct Request {
        Value character;
        std::string characterStyle;
        Value vehicle;
        std::string flagKey;
    };

    void Definition() override {
        auto character = ValueInput<Value>("character", {});
        auto characterStyle = ValueInput<std::string>("characterStyle", "");
        auto countryFlagIconAssetKey = ValueInput<std::string>("countryFlagIconAssetKey", "");
        auto vehicle = ValueInput<Value>("vehicle", {});
        ValueOutput("racer", _racer);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const Request request{flow.Get(character), flow.Get(characterStyle), flow.Get(vehicle),
                                  flow.Get(countryFlagIconAssetKey)};
            // Each entry listens on a point of its own. It is handed to Complete by value, so a
            // second entry that overwrites _hook_Complete does not change which hook the first one
            // fires.
            const auto point = ListenPerCall(flow, "RacerCreateEvent_", _onComplete);
            _hook_Complete = point->hook;
            Complete(flow.Reference(), point, request);
        });
        _onComplete = ControlOutput("onComplete");
    }

    // Picks the factory by which inputs are ids. Rider and vehicle both given as strings go to
    // Racer::Create; a rider id with a vehicle object goes to CreateFrom, the one case that passes
    // the flag key; otherwise the rider is taken as an object and no style is passed.
    static Task<Ref<Racer>> Create(const Request& request) {
        const auto* characterId = request.character.Stored<std::string>();
        const auto* vehicleId = request.vehicle.Stored<std::string>();
        if (characterId && vehicleId)
            return Racer::Create(*characterId, request.characterStyle, *vehicleId);
        const auto vehicle = request.vehicle.AsObject<Vehicle::Vehicle>();
        if (characterId)
            return Racer::CreateFrom(*characterId, request.characterStyle, vehicle, "", request.flagKey);
        // This overload gives its result directly, so it is wrapped in a finished task to suit the
        // co_await in Complete.
        return Task<Ref<Racer>>::Completed(
            Racer::CreateFrom(request.character.AsObject<Character::Character>(), vehicle, ""));
    }

    // Parameters are taken by value because the coroutine's frame keeps them across the wait;
    // references to the action's locals would dangle once the action has returned.
    Task<> Complete(GraphReference reference, Ref<EventPoint> point, Request request) {
        try {
            // The member is set before the hook fires, since the "racer" output gives it. With
            // overlapping entries it holds the racer that was finished last.
            _racer = co_await Create(request);
            Fire(reference, point->hook);
            point->Unregister();
        } catch (...) {
            Report(reference);
        }
    }

    ControlOut _onComplete = nullptr;
    Ref<Racer> _racer;
    /// Of the latest request.
    EventHook _hook_Complete;

    static const Registration registered;
};

/// "trigger" also runs after a conversion that gave up; "racer_" is then none.
class RacerConvertToGhost final : public CustomEventUnit {
public:
    RacerConvertToGhost() : CustomEventUnit("RacerConvertToGhost") {}

private:
    void Definition() override {
        auto racer = ValueInput<Ref<Racer>>("racer", nullptr);
        auto racerName = ValueInput<std::string>("racerName", "");
        auto racerIconUrl = ValueInput<std::string>("racerIconUrl", "");
        ValueOutput("racer_", _racer);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            // The ports are read into locals one by one, because C++ leaves the evaluation order
            // of a call's arguments open.
            const Ref<Racer> source = flow.Get(racer);
            const std::string name = flow.Get(racerName);
            Complete(flow.Reference(), Racer::ConvertToGhost(source, name, flow.Get(racerIconUrl)));
        });
        CustomEventUnit::Definition();
    }

    Task<> Complete(GraphReference reference, Task<Ref<Racer>> conversion) {
        try {
            _racer = co_await conversion;
            FireHook(reference);
        } catch (...) {
            Report(reference);
        }
    }

    Ref<Racer> _racer;

    static const Registration registered;
};

class RacerSetRecord final : public Unit {
    void Definition() override {
        auto racer = ValueInput<Ref<Racer>>("racer", nullptr);
        auto record = ValueInput<std::string>("record", "");
        auto recordVersion = ValueInput<int>("recordVersion", 0);
        Action("enter", "exit", [=](Flow& flow) {
            const Ref<Racer> ghost = flow.Get(racer);
            const std::string text = flow.Get(record);
            ghost->SetRecord(text, flow.Get(recordVersion));
        });
    }
};

/// Starts loading the rider of a key and does not wait for it. Any other value is ignored.
class RacerSetCharacter final : public Unit {
    void Definition() override {
        auto racer = ValueInput<Ref<Racer>>("racer", nullptr);
        auto character = ValueInput<Value>("character", {});
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const Ref<Racer> target = flow.Get(racer);
            const Value rider = flow.Get(character);
            if (const auto* key = rider.Stored<std::string>())
                Load(flow.Reference(), target, *key);
        });
    }

    // The key is copied into the frame, as the action passes a string that lives inside its local
    // value and is gone once the action returns.
    Task<> Load(GraphReference reference, Ref<Racer> racer, std::string key) {
        try {
            co_await racer->LoadCharacter(key);
        } catch (...) {
            Report(reference);
        }
    }
};

/// Its outputs follow the racer of the last entry.
class RacerExpose final : public Unit {
    void Definition() override {
        auto racer = ValueInput<Ref<Racer>>("racer", nullptr);
        // The racer is asked when an output is read, not at entry, so the answer is its current
        // vehicle or rider. The node must have been entered first, as _racer is none until then.
        ValueOutput("vehicle", [this](Flow&) { return Value(_racer->GetVehicle()); });
        ValueOutput("character", [this](Flow&) { return Value(_racer->GetCharacter()); });
        GuardedAction("enter", "exit", [=, this](Flow& flow) { _racer = flow.Get(racer); });
    }

    Ref<Racer> _racer;

    static const Registration registered;
};

/// Boosts the player of the live track.
class RacerRunBoost final : public Unit {
    void Definition() override {
        Action("enter", "exit", [](Flow&) { Track::Instance()->RunBoost(); });
    }
};

// Goes through a static call, so it has no racer input. An unconnected "winOrLose" is false and
// gives Loser.
class RacerSetLoseWinStateAnimation final : public Unit {
    void Definition() override {
        using Animation = RacerLoseWinnerAnimationComponent;
        auto winOrLose = ValueInput<bool>("winOrLose", false);
        Action("enter", "exit", [=](Flow& flow) {
            Animation::SetPlayerState(flow.Get(winOrLose) ? Animation::State::Winner : Animation::State::Loser);
        });
    }
};

/// Runs "trigger" when a racer raises an event. Every entry adds a handler, which stays for as long as the racer lives.
class RacerEventNode : public CustomEventUnit {
protected:
    // The pointer to member picks which of the racer's callbacks is listened to; the subclasses
    // below differ in nothing but that and their hook prefix.
    RacerEventNode(std::string hookPrefix, Callback<> Racer::* event)
        : CustomEventUnit(std::move(hookPrefix)), _event(event) {}

private:
    void Definition() final {
        // The action is defined before the "racer" input, so it cannot capture the port as a
        // local. It reads _racer through this at entry, after Definition has filled it.
        GuardedAction("enter", "exit", [this](Flow& flow) {
            // Entering twice with the same racer leaves two handlers, so one event then fires the
            // hook twice. The graph reference is copied into the handler, which runs after the
            // entry is over.
            const Ref<Racer> source = flow.Get(_racer);
            (*source).*_event += {this, [this, reference = flow.Reference()] { FireHook(reference); }};
        });
        _racer = ValueInput<Ref<Racer>>("racer", nullptr);
        CustomEventUnit::Definition();
    }

    Callback<> Racer::* _event;
    ValueIn<Ref<Racer>> _racer;
};

class RacerOnFinish final : public RacerEventNode {
public:
    RacerOnFinish() : RacerEventNode("RacerOnFinish", &Racer::playerFinished) {}
};

class RacerOnRecordFinish final : public RacerEventNode {
public:
    RacerOnRecordFinish() : RacerEventNode("RacerOnRecordFinish", &Racer::onRecordFinished) {}
};

class RacerOnSetToStart final : public RacerEventNode {
public:
    RacerOnSetToStart() : RacerEventNode("RacerOnSetToStart", &Racer::onSetToStart) {}
};

// Defined as a static member because its initializer may name private fields such as _racer; a
// constant at namespace scope could not.
const Registration RacerCreateNode::registered = Node<RacerCreateNode>("Karvo.Track.RacerCreateNode")
                                                     .Title("Racer.Create")
                                                     .Category(NodeCategory)
                                                     .State("_racer", &RacerCreateNode::_racer)
                                                     .State("_hook_Complete", &RacerCreateNode::_hook_Complete);

const Registration RacerConvertToGhost::registered = Node<RacerConvertToGhost>("Karvo.Track.RacerConvertToGhost")
                                                         .Title("Racer.ConvertToGhost")
                                                         .Category(NodeCategory)
                                                         .State("_racer", &RacerConvertToGhost::_racer);

const Registration RacerExpose::registered = Node<RacerExpose>("Karvo.Track.RacerExpose")
                                                 .Title("Racer.Expose")
                                                 .Category(NodeCategory)
                                                 .State("_racer", &RacerExpose::_racer);

// These nodes list no private member, so they can be registered from one array at namespace scope.
const Registration registered[] = {
    Node<RacerSetRecord>("Karvo.Track.RacerSetRecord").Title("Racer.SetRecord").Category(NodeCategory),
    Node<RacerSetCharacter>("Karvo.Track.RacerSetCharacter").Title("Racer.SetCharacter").Category(NodeCategory),
    Node<RacerRunBoost>("Karvo.Track.RacerRunBoost").Title("Racer.RunBoost").Category(NodeCategory),
    Node<RacerSetLoseWinStateAnimation>("Karvo.Track.RacerSetLoseWinStateAnimation")
        .Title("Racer.SetLoseWinStateAnimation")
        .Category(NodeCategory),
    Node<RacerOnFinish>("Karvo.Track.RacerOnFinish").Title("Racer.OnFinish").Category(NodeCategory),
    Node<RacerOnRecordFinish>("Karvo.Track.RacerOnRecordFinish").Title("Racer.OnRecordFinish").Category(NodeCategory),
    Node<RacerOnSetToStart>("Karvo.Track.RacerOnSetToStart").Title("Racer.OnSetToStart").Category(NodeCategory),
};

} // namespace
} // namespace Karvo::Track
