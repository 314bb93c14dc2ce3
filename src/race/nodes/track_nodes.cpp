/*
 * Lets graphs drive a race track: find it, prepare and run it, pause, restart or unload it, and
 * read its state. Operations that return a task share a base node, which defines the ports, checks
 * that the track was not destroyed, starts the operation through the subclass's Start and fires
 * the hook when the task succeeds. The other nodes do their work directly in their action or
 * output. Some take a track through an input, while others go to Track::Instance() or to static
 * functions of Track and need no such connection.
 */
#include "race/nodes/node_category.h"
#include "race/racer/racer.h"
#include "race/track/track.h"
#include "scripting/events/custom_event_unit.h"

namespace Karvo::Track {
namespace {

/// Starts an operation of a track on each entry; "trigger" runs, in every listening instance, when it has succeeded.
class TrackOperationNode : public Ostwick::VisualScripting::CustomEventUnit {
protected:
    /// Graphs list the ports in the order of definition: "enter" and "exit" first, unless `trackFirst`.
    explicit TrackOperationNode(std::string hookPrefix, bool trackFirst = false)
        : CustomEventUnit(std::move(hookPrefix)), _trackFirst(trackFirst) {}

    // Called straight after the "track" input is defined, so ports added here follow it in the
    // graph's list.
    virtual void DefineArguments() {}
    // Runs during the entry, while flow can still be read; the task it returns is awaited by
    // FireWhenDone.
    virtual Task<> Start(Flow& flow, const Ref<Track>& track) = 0;

private:
    void Definition() final {
        // With trackFirst the order is track, enter, exit; without it enter, exit, track.
        // TrackRunNode is the one that asks for the former.
        if (_trackFirst)
            DefineTrack();
        GuardedAction("enter", "exit", [this](Flow& flow) {
            const Ref<Track> on = flow.Get(_track);
            // An input that was not set has a null Get(), which does not count as destroyed, so
            // that case still reaches Start.
            if (!WasDestroyed(on))
                FireWhenDone(flow.Reference(), on, Start(flow, on));
        });
        if (!_trackFirst)
            DefineTrack();
        CustomEventUnit::Definition();
    }

    void DefineTrack() {
        _track = ValueInput<Ref<Track>>("track", nullptr);
        DefineArguments();
    }

    /// The race was left, and its scene unloaded, while a flow was on its way to this node or the operation ran: the
    /// flow ends there, for that is no failure.
    static bool WasDestroyed(const Ref<Track>& track) { return track.Get() && !track; }

    Task<> FireWhenDone(GraphReference reference, Ref<Track> track, Task<> operation) {
        try {
            co_await operation;
            FireHook(reference);
        } catch (...) {
            // Asked again here since the race can be left while the operation runs: its failure is
            // then dropped without a report. An exception thrown by FireHook is caught here as
            // well.
            if (!WasDestroyed(track))
                Report(reference);
        }
    }

    bool _trackFirst;
    ValueIn<Ref<Track>> _track;
};

class TrackInitNode final : public TrackOperationNode {
public:
    TrackInitNode() : TrackOperationNode("TrackInitNode") {}

private:
    Task<> Start(Flow&, const Ref<Track>& track) override { return track->Init2(); }
};

/// The first racer added is the player.
class TrackAddRacerNode final : public TrackOperationNode {
public:
    TrackAddRacerNode() : TrackOperationNode("TrackAddRacerNode") {}

private:
    void DefineArguments() override { _racer = ValueInput<Ref<Racer>>("racer", nullptr); }
    // A plain function, not a coroutine: the racer port is read before the task is returned,
    // within the entry.
    Task<> Start(Flow& flow, const Ref<Track>& track) override { return track->AddRacer(flow.Get(_racer)); }

    ValueIn<Ref<Racer>> _racer;
};

class TrackPrepareAndSpawnNode final : public TrackOperationNode {
public:
    TrackPrepareAndSpawnNode() : TrackOperationNode("RacerOnFinish") {}

private:
    Task<> Start(Flow&, const Ref<Track>& track) override { return track->Spawn(false); }
};

class TrackRunNode final : public TrackOperationNode {
public:
    TrackRunNode() : TrackOperationNode("TrackRunNode", true) {}

private:
    Task<> Start(Flow&, const Ref<Track>& track) override { return track->Run(); }
};

class TrackUnloadNode final : public TrackOperationNode {
public:
    TrackUnloadNode() : TrackOperationNode("TrackUnloadEvent_") {}

private:
    Task<> Start(Flow&, const Ref<Track>& track) override { return track->Unload2(); }
};

/// To be entered before the track's scene is loaded, or that scene starts itself.
class TrackDisableAutoStartNode final : public Unit {
    void Definition() override {
        Action("enter", "exit", [](Flow&) { Track::DisableAutoStart(); });
    }
};

/// Gives the live track; only without one does it search the scene's root objects.
class FindTrackInSceneNode final : public Unit {
    void Definition() override {
        Action("enter", "exit", [this](Flow& flow) {
            const Ref<Track> live = Track::Instance();
            // The scene input is read only when there is no live track, so it may stay unconnected
            // otherwise. The result replaces that of an earlier entry, even when nothing is found.
            _track = live ? live : FindIn(*flow.Get(_sceneInstance).As<Ref<Scene>>());
        });
        _sceneInstance = ValueInput<Value>("sceneInstance", {});
        ValueOutput("track", _track);
    }

    // Goes through the roots in order and takes the first that has a Track; gives nullptr if none
    // has.
    static Ref<Track> FindIn(const Scene& scene) {
        for (const Ref<GameObject>& root : scene.RootObjects()) {
            if (const auto track = root->GetComponent<Track>())
                return track;
        }
        return nullptr;
    }

    ValueIn<Value> _sceneInstance;
    Ref<Track> _track;

    static const Registration registered;
};

class TrackRestart final : public Unit {
public:
    // Set on the node itself instead of through a port. Public so that the array below can
    // register it from outside the class.
    bool fromCheckPoint = false;

private:
    void Definition() override {
        Action("enter", "exit", [this](Flow& flow) { flow.Get(_track)->Restart(fromCheckPoint); });
        _track = ValueInput<Ref<Track>>("track", nullptr);
    }

    ValueIn<Ref<Track>> _track;
};

/// Acts on the live track.
class TrackSetPause final : public Unit {
    void Definition() override {
        // Needs a live track. An unconnected "pause" is false and is passed on as such.
        Action("enter", "exit", [this](Flow& flow) { Track::Instance()->SetPause(flow.Get(_pause)); });
        _pause = ValueInput<bool>("pause", false);
    }

    ValueIn<bool> _pause;
};

class TrackAutoFinish final : public Unit {
    void Definition() override {
        Action("enter", "exit", [this](Flow& flow) { flow.Get(_track)->SpawnToFinish(); });
        _track = ValueInput<Ref<Track>>("track", nullptr);
    }

    ValueIn<Ref<Track>> _track;
};

/// Each entry takes the frames recorded since the one before; "elapsedTime" alone follows the race clock.
class TrackGetRacerSnapshot final : public Unit {
    void Definition() override {
        auto track = ValueInput<Ref<Track>>("track", nullptr);
        // These three outputs read the snapshot kept from the last entry, so they belong together
        // and reading them takes no new frames. The node must be entered before any output is
        // read, as both members are set there.
        ValueOutput("record", [this](Flow&) { return _racerShapshot->record; });
        ValueOutput("recordVersion", [this](Flow&) { return _racerShapshot->recordVersion; });
        ValueOutput("recordElapsedTime", [this](Flow&) { return _racerShapshot->recordElapsedTime; });
        ValueOutput("elapsedTime", [this](Flow&) { return _track->ElapsedTime(); });
        Action("enter", "exit", [=, this](Flow& flow) {
            // Kept for "elapsedTime", which is read after the entry is over.
            _track = flow.Get(track);
            _racerShapshot = _track->GetRacerShapshot();
        });
    }

    Ref<Track::RacerShapshot> _racerShapshot;
    Ref<Track> _track;

    static const Registration registered;
};

// Despite its key, the output is what Track::AutoLoad() returns, not a version.
class TrackIsAutoLoad final : public Unit {
    void Definition() override {
        // Graphs bind to this key.
        ValueOutput("recordVersion", [](Flow&) { return Track::AutoLoad(); });
    }
};

// Answers without being entered. With no live track the && stops at its first operand and gives
// false, so no method is called on an empty reference.
class TrackIsStartedAndIsNotFinishedAndRacerIsAlive final : public Unit {
    void Definition() override {
        ValueOutput("result", [](Flow&) {
            const Ref<Track> track = Track::Instance();
            return track && track->TrackIsStartedAndIsNotFinishedAndRacerIsAlive();
        });
    }
};

const Registration FindTrackInSceneNode::registered = Node<FindTrackInSceneNode>("Karvo.Track.FindTrackInSceneNode")
                                                          .Title("FindTrackInScene")
                                                          .Category(NodeCategory)
                                                          .State("_track", &FindTrackInSceneNode::_track);

const Registration TrackGetRacerSnapshot::registered =
    Node<TrackGetRacerSnapshot>("Karvo.Track.TrackGetRacerSnapshot")
        .Title("Track.GetRacerSnapshot")
        .Category(NodeCategory)
        .State("_racerShapshot", &TrackGetRacerSnapshot::_racerShapshot)
        .State("_track", &TrackGetRacerSnapshot::_track);

// A node goes in this array if it has no private field to register; one with such a field needs a
// static member like the two above, whose initializer may name it.
const Registration registered[] = {
    Node<TrackDisableAutoStartNode>("Karvo.Track.TrackDisableAutoStartNode")
        .Title("Track.DisableAutoStart")
        .Category(NodeCategory),
    Node<TrackInitNode>("Karvo.Track.TrackInitNode").Title("Track.Init").Category(NodeCategory),
    Node<TrackAddRacerNode>("Karvo.Track.TrackAddRacerNode").Title("Track.AddRacer").Category(NodeCategory),
    Node<TrackPrepareAndSpawnNode>("Karvo.Track.TrackPrepareAndSpawnNode")
        .Title("Track.PrepareAndSpawn")
        .Category(NodeCategory),
    Node<TrackRunNode>("Karvo.Track.TrackRunNode").Title("Track.Run").Category(NodeCategory),
    Node<TrackUnloadNode>("Karvo.Track.TrackUnloadNode").Title("Track.Unload").Category(NodeCategory),
    Node<TrackRestart>("Karvo.Track.TrackRestart")
        .Title("Track.Restart")
        .Category(NodeCategory)
        .Field("fromCheckPoint", &TrackRestart::fromCheckPoint),
    Node<TrackSetPause>("Karvo.Track.TrackSetPause").Title("Track.SetPause").Category(NodeCategory),
    Node<TrackAutoFinish>("Karvo.Track.TrackAutoFinish").Title("Track.AutoFinish").Category(NodeCategory),
    Node<TrackIsAutoLoad>("Karvo.Track.TrackIsAutoLoad").Title("Track.IsAutoLoad").Category(NodeCategory),
    Node<TrackIsStartedAndIsNotFinishedAndRacerIsAlive>("Karvo.Track.TrackIsStartedAndIsNotFinishedAndRacerIsAlive")
        .Title("TrackIsStartedAndIsNotFinishedAndRacerIsAlive")
        .Category(NodeCategory),
};

} // namespace
} // namespace Karvo::Track
