/*
 * Runs each race node inside a small graph that is written as JSON text, then checks what the node
 * logs and what it outputs. Make builds and starts the graph, and the returned Probe enters the
 * node or pulls one of its outputs by sending named events. Which exits ran, and in what order, is
 * read from the log; output values come back through one graph variable. The fixture's other
 * helpers add waiting on top of this, for nodes that finish some steps after they were entered.
 */
#include "race/racer/racer.h"
#include "race/racer/track_recording.h"
#include "race/track/track.h"
#include "vehicle/bike_test.h"
#include "vehicle/rider/character.h"

#include <fmt/format.h>

namespace Karvo::Track {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Inputs = std::map<std::string, Value>;

/// A graph round one node of the library. Each control output logs its key, and the inputs are fed from variables.
class Probe {
public:
    explicit Probe(Ref<ScriptMachine> running) : machine(std::move(running)) {}

    // The event is handled within this call, so an exception from the node reaches the caller. The
    // tests that expect a throw from Enter rely on that.
    void Send(const std::string& event) const { SendCustomEvent(machine->GetGameObject(), event); }
    void Enter() const { Send("enter"); }
    // Pulls an output at the moment of the call: the event named after it makes a SetVariable node
    // copy the output into "read". All outputs share that variable, so a key that was not given to
    // Make has no event and would yield whatever was read before.
    Value Read(const std::string& output) const {
        Send(output);
        return machine->Reference()->Variables()->Get("read");
    }

    Ref<ScriptMachine> machine;
};

class RaceNodesTest : public Vehicle::BikeTest {
protected:
    // Runs before each test, so a test that needs auto start on has to switch it on itself.
    RaceNodesTest() { Track::DisableAutoStart(); }

    // Builds a graph of one node of the given type. The keys in exits are logged when they run,
    // and the keys in outputs can be passed to Probe::Read. Nothing runs until an event is sent,
    // since every chain starts at a custom event.
    Probe Make(const std::string& type, const Inputs& inputs = {}, const std::vector<std::string>& exits = {"exit"},
               const std::vector<std::string>& outputs = {}) {
        // Every piece added to nodes ends in a comma because the tested node always follows. The
        // links and next lists may be the last thing in their braces, so they put a comma only
        // before the second and later items.
        std::string nodes;
        std::string links;
        std::string next;
        // Doubled braces are fmt's escape for a single one. For example, on("enter", "node")
        // yields an event node "on_enter" whose trigger leads to "node.enter".
        const auto on = [&](const std::string& event, const std::string& destination) {
            nodes += fmt::format(R"("on_{0}": {{"type": "Zendra.CustomEvent", "inputs": {{"name": "{0}"}},
                                    "next": {{"trigger": "{1}.enter"}}}},)",
                                 event, destination);
        };
        // Without exits there is no enter event either; such a graph serves only to read outputs.
        if (!exits.empty())
            on("enter", "node");
        for (const auto& [key, value] : inputs) {
            nodes += fmt::format(R"("get_{0}": {{"type": "Zendra.GetVariable", "inputs": {{"name": "{0}"}}}},)", key);
            links += fmt::format(R"({1}"{0}": {{"from": "get_{0}.value"}})", key, links.empty() ? "" : ",");
        }
        for (const std::string& key : exits) {
            nodes += fmt::format(R"("log_{0}": {{"type": "Test.Log", "inputs": {{"value": "{0}"}}}},)", key);
            next += fmt::format(R"({1}"{0}": "log_{0}.enter")", key, next.empty() ? "" : ",");
        }
        // Each output gets an event of its own name that leads to a SetVariable node, whose value
        // is linked to the tested node's output.
        for (const std::string& key : outputs) {
            on(key, "read_" + key);
            nodes += fmt::format(R"("read_{0}": {{"type": "Zendra.SetVariable",
                                    "inputs": {{"name": "read", "value": {{"from": "node.{0}"}}}}}},)",
                                 key);
        }
        const auto machine =
            RunGraph(fmt::format(R"({{{} "node": {{"type": "Karvo.Track.{}", "inputs": {{{}}}, "next": {{{}}}}}}})",
                                 nodes, type, links, next));
        // Inputs may be objects such as a track, which the JSON cannot hold, so they go in as
        // variables once the machine exists. This must come before the node is entered.
        for (const auto& [key, value] : inputs)
            machine->Reference()->Variables()->Set(key, value);
        return Probe(machine);
    }

    // Reads an output of a node that is never entered, from a fresh graph on each call.
    Value Ask(const std::string& type, const std::string& output) { return Make(type, {}, {}, {output}).Read(output); }
    bool IsRacing() { return Ask("TrackIsStartedAndIsNotFinishedAndRacerIsAlive", "result").As<bool>(); }

    /// Enters a node, and steps until its `completion` output has run. Gives the outputs in the order they ran.
    std::vector<std::string> Await(const Probe& probe, const std::string& completion = "trigger") {
        // Drops what earlier steps logged, so that only this entry's outputs are counted.
        TakeInfos();
        probe.Enter();
        std::vector<std::string> ran;
        // Taking the log empties it, so the names are gathered in ran over all steps. The
        // completion output must be among the exits given to Make, or the wait fails after 300
        // steps.
        EXPECT_TRUE(StepUntil(
            [&] {
                for (const std::string& text : TakeInfos()) {
                    if (text == "exit" || text == completion)
                        ran.push_back(text);
                }
                return std::ranges::count(ran, completion) > 0;
            },
            300));
        return ran;
    }
    // The order of the result tells how the node worked: "exit" first means it finished later,
    // "trigger" first means it finished while being entered.
    std::vector<std::string> Operate(const std::string& type, const Inputs& inputs) {
        return Await(Make(type, inputs, {"exit", "trigger"}));
    }

    // The two checkpoints have the indexes 0 and 1, with the finish 90 units along X.
    Ref<Track> MakeTrack() {
        return Spawn(R"({"name": "Track", "components": [{"type": "Karvo.Track.Track"}], "children": [
            {"name": "Start", "components": [{"type": "Karvo.Track.TrackCheckPoint"}]},
            {"name": "Finish", "position": [90, 0, 0], "components": [{"type": "Karvo.Track.TrackCheckPoint"}]}]})")
            ->GetComponent<Track>();
    }
    Ref<Racer> MakeRacer() { return Finish(Racer::Create("Sam", "", "Trial")); }
};

TEST_F(RaceNodesTest, AGraphDrivesARaceFromInitToUnload) {
    EXPECT_FALSE(IsRacing());
    const auto racer = MakeRacer();
    const auto track = MakeTrack();
    const Inputs onTrack = {{"track", track}};
    // Content under this key has to exist before a track is initialised here.
    AddContent("TrackSystems", R"({"asset": {"type": "Quarnel.Utils.ListGameObjects"}})");
    EXPECT_THAT(Operate("TrackInitNode", onTrack), ElementsAre("exit", "trigger"));
    // Adding a racer that is already made completes at once, so the trigger comes before the exit.
    EXPECT_THAT(Operate("TrackAddRacerNode", {{"track", track}, {"racer", racer}}), ElementsAre("trigger", "exit"));
    Operate("TrackPrepareAndSpawnNode", onTrack);
    EXPECT_FALSE(IsRacing());
    EXPECT_THAT(Operate("TrackRunNode", onTrack), ElementsAre("exit", "trigger"));
    EXPECT_TRUE(IsRacing());
    StepSeconds(1);

    const auto snapshot = Make("TrackGetRacerSnapshot", onTrack, {"exit"},
                               {"record", "recordVersion", "recordElapsedTime", "elapsedTime"});
    // Entered one second into the race and read one second later. The record's time stays at about
    // 1, as it was on entry, while elapsedTime has moved on to about 2 because it is worked out
    // when read.
    snapshot.Enter();
    StepSeconds(1);
    EXPECT_THAT(snapshot.Read("record").As<std::string>(), testing::Not(IsEmpty()));
    EXPECT_EQ(snapshot.Read("recordVersion"), Ask("GetRecordVersion", "recordVersion"));
    EXPECT_NEAR(snapshot.Read("recordElapsedTime").As<float>(), 1, 0.1f);
    EXPECT_NEAR(snapshot.Read("elapsedTime").As<float>(), 2, 0.1f);

    // No track is given, so the node has to act on the live one. Ending with false lets the race
    // go on for the steps below.
    for (const bool pause : {true, false}) {
        Make("TrackSetPause", {{"pause", pause}}).Enter();
        EXPECT_EQ(track->IsPause, pause);
    }
    Make("TrackAutoFinish", onTrack).Enter();
    Step(2);
    // Index 1 is the finish, the second of the two checkpoints.
    EXPECT_EQ(racer->checkPointIndex, 1);
    Make("TrackRestart", onTrack).Enter();
    EXPECT_FALSE(IsRacing());

    const auto rival = MakeRacer();
    Operate("TrackAddRacerNode", {{"track", track}, {"racer", rival}});
    // The record taken from the first racer serves as the rival's, which makes the rival the one
    // that the track's reader replays.
    Make("RacerSetRecord", {{"racer", rival}, {"record", snapshot.Read("record")}, {"recordVersion", 10}}).Enter();
    EXPECT_EQ(track->GetComponent<TrackReadingRacer>()->GetRacer(), rival);
    Operate("TrackUnloadNode", onTrack);
}

TEST_F(RaceNodesTest, AFailedOperationIsLoggedAndLeavesByExitAlone) {
    // Each row holds a node type, its inputs and the name of the output that must not run. The
    // last level key begins with 32 hex digits and has a bracketed part, so its version is looked
    // up and not found.
    const std::tuple<std::string, Inputs, std::string> cases[] = {
        {"TrackRunNode", {}, "trigger"},
        {"TrackPrepareAndSpawnNode", {{"track", MakeTrack()}}, "trigger"},
        {"RacerOnFinish", {}, "trigger"},
        {"RacerCreateNode", {{"character", "Nobody"}, {"vehicle", "Trial"}}, "onComplete"},
        {"GetLevelVersion", {{"levelKey", "0123456789abcdef0123456789ABCDEF[Missing]"}}, "onComplete"},
    };
    for (const auto& [type, inputs, completion] : cases) {
        Make(type, inputs, {"exit", completion}).Enter();
        // Gives operations that fail later the time to do so before the log is checked.
        Step(30);
        EXPECT_THAT(TakeInfos(), ElementsAre("exit")) << type;
        EXPECT_THAT(TakeFailures(), testing::Not(IsEmpty())) << type;
    }
}

TEST_F(RaceNodesTest, AnOperationOnATrackWhoseRaceWasLeftEndsTheFlowQuietly) {
    AddContent("TrackSystems", R"({"asset": {"type": "Quarnel.Utils.ListGameObjects"}})");
    for (const std::string type :
         {"TrackAddRacerNode", "TrackPrepareAndSpawnNode", "TrackRunNode", "TrackUnloadNode"}) {
        const auto track = MakeTrack();
        Operate("TrackInitNode", {{"track", track}});
        Operate("TrackAddRacerNode", {{"track", track}, {"racer", MakeRacer()}});
        // Left before the flow comes to the node.
        Inputs inputs = {{"track", track}};
        // The racer added above already belongs to the track, so this node gets a new one.
        if (type == "TrackAddRacerNode")
            inputs.emplace("racer", MakeRacer());
        // The graph is built while the track still lives, so its variable refers to an object that
        // is destroyed before the node is entered. Unlike a failed operation, this must report
        // nothing.
        const auto before = Make(type, inputs, {"exit", "trigger"});
        Destroy(track->GetGameObject());
        Step();
        before.Enter();
        Step(30);
        EXPECT_THAT(TakeInfos(), ElementsAre("exit")) << type;
        EXPECT_THAT(TakeFailures(), IsEmpty()) << type;
    }
}

TEST_F(RaceNodesTest, APlainNodeWithoutItsTrackOrRacerStopsTheFlow) {
    for (const char* type : {"TrackRestart", "TrackSetPause", "TrackAutoFinish", "TrackGetRacerSnapshot",
                             "RacerSetRecord", "RacerRunBoost", "RacerSetLoseWinStateAnimation"})
        EXPECT_THROW(Make(type).Enter(), NullReferenceError) << type;
    // Reading an output without entering the node throws as well.
    EXPECT_THROW(Ask("TrackGetRacerSnapshot", "record"), NullReferenceError);
    EXPECT_THAT(TakeInfos(), IsEmpty());
}

TEST_F(RaceNodesTest, TheLiveTrackIsFoundWithoutReadingTheScene) {
    // With no live track and none in the scene, the flow still leaves by exit and the output is
    // none.
    const auto inScene =
        Make("FindTrackInSceneNode", {{"sceneInstance", LoadScene(R"([{"name": "Other"}])")}}, {"exit"}, {"track"});
    inScene.Enter();
    EXPECT_TRUE(inScene.Read("track").IsNone());

    // A track not yet awake is no live one, and is found among the scene's root objects.
    const Ref<Scene> asleep = LoadScene(R"([{"name": "Other"},
        {"name": "Sleeping", "active": false, "components": [{"type": "Karvo.Track.Track"}]}])");
    const auto inSleepingScene = Make("FindTrackInSceneNode", {{"sceneInstance", asleep}}, {"exit"}, {"track"});
    inSleepingScene.Enter();
    EXPECT_EQ(inSleepingScene.Read("track").AsObject<Track>(), SceneManager::FindComponent<Track>(true));
    // The comparison above could also hold for two null references, so the track is checked on its
    // own.
    EXPECT_TRUE(inSleepingScene.Read("track").AsObject<Track>());
    // The sleeping track has to be gone before the cases that depend on whether a live one exists.
    asleep->Unload();
    Step();

    // A number is no scene, so it shows whether the input is read: without a live track the cast
    // throws, and with one the same graph succeeds because the input is never needed.
    const auto inNumber = Make("FindTrackInSceneNode", {{"sceneInstance", 5}}, {"exit"}, {"track"});
    EXPECT_THROW(inNumber.Enter(), InvalidCastError);
    const auto track = MakeTrack();
    inNumber.Enter();
    EXPECT_EQ(inNumber.Read("track").AsObject<Track>(), track);
}

TEST_F(RaceNodesTest, AutoStartIsSwitchedOff) {
    Track::SetAutoLoad(true);
    EXPECT_TRUE(Ask("TrackIsAutoLoad", "recordVersion").As<bool>());
    Make("TrackDisableAutoStartNode").Enter();
    EXPECT_FALSE(Ask("TrackIsAutoLoad", "recordVersion").As<bool>());
}

TEST_F(RaceNodesTest, OnlyALevelKeyThatBeginsWithAGuidHasItsVersionLoaded) {
    // All four keys get content with version 7, but only the GUID followed by brackets yields it.
    // The others give 1 without loading, so their onComplete runs before exit.
    const std::pair<std::string, int> cases[] = {
        {"Level1", 1},
        {"Level1[a]", 1},
        {"01234567-89ab-cdef-0123-456789abcdef", 1},
        {"01234567-89ab-cdef-0123-456789abcdef[a]", 7},
    };
    for (const auto& [key, version] : cases) {
        AddContent(key + "@LevelInfo", R"({"asset": {"type": "Karvo.Track.LevelInfo", "_version": 7}})");
        const auto probe = Make("GetLevelVersion", {{"levelKey", key}}, {"exit", "onComplete"}, {"levelVersion"});
        EXPECT_EQ(Await(probe, "onComplete").front(), version == 1 ? "onComplete" : "exit") << key;
        EXPECT_EQ(probe.Read("levelVersion").As<int>(), version) << key;
    }
}

TEST_F(RaceNodesTest, ARacerIsMadeOfIdsOrOfObjects) {
    struct Case {
        Value character;
        Value vehicle;
        std::string firstOutput;
        bool hasVehicle;
    };
    // One id among the two inputs is enough to make the node finish later. A number as the vehicle
    // is neither id nor object and leaves the racer without one, and two objects complete at once.
    const Case cases[] = {
        {"Sam", "Trial", "exit", true},
        {"Sam", MakeBike("NewVehicle"), "exit", true},
        {"Sam", 5, "exit", false},
        {Finish(Character::Character::Create("Sam", "", "", 1)), MakeBike("Trial"), "onComplete", true},
    };
    for (const auto& [character, vehicle, firstOutput, hasVehicle] : cases) {
        const auto create = Make("RacerCreateNode", {{"character", character}, {"vehicle", vehicle}},
                                 {"exit", "onComplete"}, {"racer"});
        EXPECT_EQ(Await(create, "onComplete").front(), firstOutput);
        const auto expose = Make("RacerExpose", {{"racer", create.Read("racer")}}, {"exit"}, {"vehicle", "character"});
        expose.Enter();
        EXPECT_TRUE(expose.Read("character").AsObject<Character::Character>());
        EXPECT_EQ(expose.Read("vehicle").AsObject<Vehicle::Vehicle>().IsAssigned(), hasVehicle);
        create.Read("racer").AsObject<Racer>()->GetGameObject()->SetActive(false);
    }
}

TEST_F(RaceNodesTest, ARiderIsSetByItsKeyOnly) {
    const auto racer = Racer::CreateFrom(nullptr, MakeBike("Trial"), "");
    const auto expose = Make("RacerExpose", {{"racer", racer}}, {"exit"}, {"character"});
    // Entered once, while the racer has no rider. The reads in the loop must still see later
    // changes, so the output looks at the racer each time.
    expose.Enter();
    for (const Value& character : {Value(5), Value("Sam")}) {
        Make("RacerSetCharacter", {{"racer", racer}, {"character", character}}).Enter();
        Step(30);
        EXPECT_EQ(!expose.Read("character").IsNone(), character.Is<std::string>());
    }
    // The number was ignored without a report.
    EXPECT_THAT(TakeFailures(), IsEmpty());
    TakeInfos();
    // A rider that cannot be loaded is reported after the flow has gone on.
    const auto unknown = Make("RacerSetCharacter", {{"racer", racer}, {"character", "Nobody"}}, {"exit"});
    unknown.Enter();
    EXPECT_THAT(TakeInfos(), ElementsAre("exit"));
    // Failures are taken step by step and gathered, since each take empties the list and the
    // report may come at any step.
    std::vector<std::string> failures;
    EXPECT_TRUE(StepUntil(
        [&] {
            std::ranges::move(TakeFailures(), std::back_inserter(failures));
            return std::ranges::count(failures, "InvalidOperationError: The rider \"Nobody\" lacks a template.") > 0;
        },
        300))
        << testing::PrintToString(failures);
}

TEST_F(RaceNodesTest, AConversionThatGivesUpStillTriggers) {
    // A racer with neither rider nor vehicle cannot become a ghost. Await itself checks that the
    // trigger runs, although the output stays none and a failure is reported.
    const auto convert = Make("RacerConvertToGhost", {{"racer", Racer::CreateFrom(nullptr, nullptr, "")}},
                              {"exit", "trigger"}, {"racer_"});
    Await(convert);
    EXPECT_TRUE(convert.Read("racer_").IsNone());
    EXPECT_THAT(TakeFailures(), testing::Not(IsEmpty()));
}

TEST_F(RaceNodesTest, EachEntryAddsAHandlerThatIsHeardWhileTheGraphListens) {
    // Pointers to members let one loop raise a different event of the racer in each row.
    const std::pair<std::string, Callback<> Racer::*> cases[] = {
        {"RacerOnFinish", &Racer::playerFinished},
        {"RacerOnRecordFinish", &Racer::onRecordFinished},
        {"RacerOnSetToStart", &Racer::onSetToStart},
    };
    for (const auto& [type, event] : cases) {
        const auto racer = Racer::CreateFrom(nullptr, nullptr, "");
        const auto probe = Make(type, {{"racer", racer}}, {"exit", "trigger"});
        // Two entries add two handlers, so raising the event once logs "trigger" twice.
        probe.Enter();
        probe.Enter();
        ((*racer).*event)();
        EXPECT_THAT(TakeInfos(), ElementsAre("exit", "exit", "trigger", "trigger")) << type;
        // The racer and its event outlive the graph, so raising the event again shows that the
        // handlers no longer respond.
        Destroy(probe.machine->GetGameObject());
        Step();
        ((*racer).*event)();
        EXPECT_THAT(TakeInfos(), IsEmpty()) << type;
    }
}

} // namespace
} // namespace Karvo::Track
