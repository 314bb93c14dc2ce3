/*
 * Runs small node graphs, written as JSON text, and compares what they log and how they fail. A
 * test hands its nodes to the fixture, which puts an enable event in front of them; the flow then
 * runs from node to node, values are pulled from the outputs they are wired to, and log nodes
 * write them out. The tests read these messages through TakeInfos and the errors through
 * TakeFailures. Both take what has gathered since the last call, so the order of runs, steps and
 * takes is part of each test. Tests about time or start events also step the engine between the
 * run and the check.
 */
#include "scripting/instance_script_machine.h"
#include "support/engine_test.h"
#include "support/time_zone.h"

namespace Ostwick::VisualScripting {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::UnorderedElementsAre;

// Nodes are addressed as "id.port". The ids "on", "node" and "log" are used by the helpers, so
// nodes passed along with them need other ids, unless a test writes its own "log" in place of
// LogOf.
class GeneralNodesTest : public Zendra::Testing::EngineTest {
protected:
    /// Runs nodes from `first` at once. "~" in a type stands for this library's namespace.
    void Run(std::string_view first, std::string_view nodes, Ref<GameObject> host = nullptr) {
        // The doubled braces are for fmt and come out single. The nodes are an argument, not part
        // of the format, so their braces stay as they are. They are spliced in as bare members: no
        // outer braces and no comma at the end. Every "~" in them is replaced, also inside values,
        // so a node's text cannot hold one.
        RunGraph(fmt::format(R"({{"on": {{"type": "Zendra.OnEnable", "next": {{"trigger": "{}"}}}}, {}}})", first,
                             Text::Replace(nodes, "~", "Ostwick.VisualScripting.")),
                 std::move(host));
    }
    // The value is spliced in as raw JSON: a text brings its own quotes, a number stands bare, and
    // a wire is an object such as {"from": "node.result"}. The next is the inside of an object,
    // and empty means that the flow ends here.
    static std::string LogOf(std::string_view id, std::string_view value, std::string_view next = "") {
        return fmt::format(R"("{}": {{"type": "Test.Log", "inputs": {{"value": {}}}, "next": {{{}}}}})", id, value,
                           next);
    }
    /// The text of one output of a node, which is entered first if it has an "enter".
    std::string Output(std::string_view type, std::string_view body, std::string_view port, bool enter,
                       Ref<GameObject> host = nullptr) {
        // With enter set, the flow goes through the node's "enter" and leaves by "exit" to the
        // log. Without it the log is entered directly and pulls the output, so the node works out
        // its value on being read. The body must hold at least one member, as a comma follows or
        // precedes it in the JSON.
        Run(enter ? "node.enter" : "log.enter",
            fmt::format(R"("node": {{"type": "~{}", {} {}}}, {})", type, body,
                        enter ? R"(, "next": {"exit": "log.enter"})" : "",
                        LogOf("log", fmt::format(R"({{"from": "node.{}"}})", port))),
            std::move(host));
        // Several messages would show up joined by "|". An empty result can mean an empty value or
        // that the log was never reached; only TakeFailures tells these apart.
        return Text::Join(TakeInfos(), "|");
    }
};

// The reply comes back within the call: "onComplete" is logged before "exit". The method is named
// " second " and called as "Second", so blanks around the name and the case of its letters do not
// count.
TEST_F(GeneralNodesTest, AMethodRepliesBeforeTheCallerGoesOn) {
    const auto host = GameObject::Create();
    // The method answers at once with its own second argument: argument_1 is wired to
    // resultArgument_0, and "trigger" leads straight into "callback". The hook it was called with
    // is handed back to it, which is how the reply finds its caller. RunGraph does not expand "~",
    // so this is done here.
    const auto method = Text::Replace(R"({"m": {"type": "~CustomMethod",
        "settings": {"argumentCount": 2, "resultArgumentCount": 1},
        "inputs": {"name": " second ", "resultArgument_0": {"from": "m.argument_1"},
                   "callbackEventHook": {"from": "m.callbackEventHook_"}}, "next": {"trigger": "m.callback"}}})",
                                      "~", "Ostwick.VisualScripting.");
    // Two machines on one object now hold the same method. Even so, each call below gives one
    // reply or one failure, not two.
    RunGraph(method, host);
    RunGraph(method, host);
    // With one argument the "argument_1" input is left out altogether, so the caller sends fewer
    // arguments than the method has declared.
    const auto call = [&](int argumentCount) {
        Run("call.enter",
            fmt::format(R"("call": {{"type": "~TriggerCustomMethod",
            "settings": {{"argumentCount": {}, "resultArgumentCount": 1}}, "inputs": {{"name": "Second", "argument_0": 1 {}}},
            "next": {{"exit": "exit.enter", "onComplete": "done.enter"}}}}, {}, {})",
                        argumentCount, argumentCount > 1 ? R"(, "argument_1": "b")" : "", LogOf("exit", R"("exit")"),
                        LogOf("done", R"({"from": "call.resultArgument_0"})")),
            host);
    };
    call(2);
    EXPECT_THAT(TakeInfos(), ElementsAre("b", "exit"));
    // The method reads argument_1 from an array of one element, which fails before it replies.
    // "done" is therefore never logged, while the caller's own flow still reaches "exit".
    call(1);
    EXPECT_THAT(TakeInfos(), ElementsAre("exit"));
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("RangeError")));

    // A call from elsewhere must carry its arguments as an object array, and a name.
    EXPECT_THAT([&] { SendCustomEvent(host, "second_method", {Value(), 5}); },
                testing::ThrowsMessage<InvalidCastError>(HasSubstr("object array")));
    // The event above is named "second_method", the method's name in lower case with a suffix, and
    // so reaches the method; its 5 stands where the argument array belongs. Here the name itself
    // is refused, and unlike a failure inside a graph, both errors reach the sender.
    EXPECT_THAT([&] { SendCustomEvent(host, ""); }, testing::ThrowsMessage<ArgumentError>(HasSubstr("calledName")));
    EXPECT_THAT(TakeInfos(), IsEmpty());
}

// Unlike a call with too few arguments, caller and method both have two slots here. Those without
// a wire exist and hold nothing, so reading them is no failure.
TEST_F(GeneralNodesTest, UnconnectedArgumentsAndResultsOfAMethodCallAreNone) {
    const auto host = GameObject::Create();
    RunGraph(
        Text::Replace(R"({"m": {"type": "~CustomMethod", "settings": {"argumentCount": 2, "resultArgumentCount": 2},
        "inputs": {"name": "Method", "resultArgument_0": {"from": "m.argument_1"},
                   "callbackEventHook": {"from": "m.callbackEventHook_"}}, "next": {"trigger": "m.callback"}}})",
                      "~", "Ostwick.VisualScripting."),
        host);
    // Only "onComplete" is linked, so the logged "False" proves two things: that the reply
    // arrived, and that resultArgument_1, which the method leaves unwired, came back as nothing.
    Run("call.enter",
        fmt::format(
            R"("call": {{"type": "~TriggerCustomMethod", "settings": {{"argumentCount": 2, "resultArgumentCount": 2}},
        "inputs": {{"name": "Method", "argument_0": 1}}, "next": {{"onComplete": "none.enter"}}}},
        "none": {{"type": "~ConvertToBooleanNode", "inputs": {{"value": {{"from": "call.resultArgument_1"}}}},
                  "next": {{"exit": "log.enter"}}}}, {})",
            LogOf("log", R"({"from": "none.value_"})")),
        host);
    EXPECT_THAT(TakeInfos(), ElementsAre("False"));
    EXPECT_THAT(TakeFailures(), IsEmpty());
}

// What a node remembers while it waits must be kept per running instance. If the shared node held
// just one waiting player, the second play would push out the first and one of the two names would
// be missing below.
TEST_F(GeneralNodesTest, AnAnimatorsEndIsToldToTheInstanceThatPlayedIt) {
    // Both machines run one graph asset, and so share its one node.
    AddContent("Wave", R"({"graph": {"nodes": {"on": {"type": "Zendra.OnEnable", "next": {"trigger": "play.enter"}},
        "self": {"type": "Zendra.This"},
        "play": {"type": "Ostwick.VisualScripting.AnimatorPlayEventNode", "next": {"trigger": "log.enter"},
            "inputs": {"animator": {"from": "self.self"}, "animationName": "Wave", "elapsedTime": 0}},
        "log": {"type": "Test.Log", "inputs": {"value": {"from": "self.self"}}}}}})");
    // The log reads "self" in the instance whose flow enters it, so the object's name in the
    // message tells which machine was informed.
    const auto host = [&](std::string_view name, float seconds) {
        Spawn(fmt::format(R"({{"name": "{}", "components": [{{"type": "Zendra.Animator", "controller":
            {{"layers": [{{"states": [{{"name": "Wave", "clip": {{"name": "Wave", "length": {}}}}}]}}]}}}},
            {{"type": "Zendra.ScriptMachine", "graph": {{"asset": "Wave"}}}}]}})",
                          name, seconds));
    };
    // The slow one plays first and ends last, so the messages come in the opposite order to the
    // plays. Telling the ends in order of entry would fail here.
    host("Slow", 1.0f);
    host("Quick", 0.25f);
    // After 10 steps neither clip is over; by 30 the clip of 0.25 seconds has ended, and by 90 the
    // one of 1 second.
    Step(10);
    EXPECT_THAT(TakeInfos(), IsEmpty());
    Step(20);
    EXPECT_THAT(TakeInfos(), ElementsAre(HasSubstr("Quick")));
    Step(60);
    EXPECT_THAT(TakeInfos(), ElementsAre(HasSubstr("Slow")));
}

// One flow runs through it all: get, is, log, again, exit, play. The last node is given the
// Transform that the state test accepted, and ends the chain with a cast error.
TEST_F(GeneralNodesTest, AnimatorNodesTakeWhatHoldsAnAnimator) {
    const auto object = Spawn(R"({"components": [{"type": "Zendra.Animator", "controller":
        {"layers": [{"states": [{"name": "Wave", "clip": {"name": "Wave", "length": 0.25}}]}]}}]})");
    // The state test takes any component of the animator's object; the player only the object or the animator.
    Run("get.enter",
        R"("self": {"type": "Zendra.This"},
        "get": {"type": "~GetComponent", "inputs": {"target": {"from": "self.self"}, "type": "Zendra.Transform"},
            "next": {"exit": "is.enter"}},
        "is": {"type": "~AnimatorCurrentStateAnimationIsNameNode", "next": {"exit": "log.enter"},
            "inputs": {"animator": {"from": "get.component"}, "animationName": "Wave"}},
        "again": {"type": "~AnimatorPlayEventNode", "next": {"exit": "exit.enter", "trigger": "played.enter"},
            "inputs": {"animator": {"from": "self.self"}, "animationName": "Wave"}},
        "play": {"type": "~AnimatorPlayEventNode",
            "inputs": {"animator": {"from": "get.component"}, "animationName": "Wave", "elapsedTime": 0}},
        )" + LogOf("log", R"({"from": "is.result"})", R"("exit": "again.enter")") +
            ", " + LogOf("exit", R"("exit")", R"("exit": "play.enter")") + ", " + LogOf("played", R"("played")"),
        object);
    // The test above shows that a clip of 0.25 seconds ends within 30 steps, so a missing "played"
    // is not just a matter of waiting too short a time.
    Step(30);
    // Already in the state with no start time: nothing is played and "trigger" never fires.
    EXPECT_THAT(TakeInfos(), ElementsAre("True", "exit"));
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("InvalidCastError")));
}

// "a" equals both arg_0 and arg_1 and must leave by case_0. The port case_1 is not linked, so
// choosing the second match would log nothing and fail the check. "A" goes to the default, as case
// counts in the comparison.
TEST_F(GeneralNodesTest, SwitchTakesTheFirstEqualCase) {
    for (const auto& [value, expected] : {std::pair("a", "0"), {"A", "default"}, {"", "2"}}) {
        // There are three cases but only two are given a value; arg_2 stays unset, and it is the
        // one that the third value of the loop meets.
        Run("switch.enter", fmt::format(R"("switch": {{"type": "~SwitchNode", "settings": {{"inputCount": 3}},
            "inputs": {{"value": "{}", "arg_0": "a", "arg_1": "a"}},
            "next": {{"case_0": "0.enter", "case_2": "2.enter", "default": "d.enter"}}}}, {}, {}, {})",
                                        value, LogOf("0", "0"), LogOf("2", "2"), LogOf("d", R"("default")")));
        EXPECT_THAT(TakeInfos(), ElementsAre(expected));
    }
}

// The count lives with the node of the shared asset, not with one machine. The first object brings
// it to one and waits; the second brings it to two, which is enough without settings, and then the
// flow goes on in both objects.
TEST_F(GeneralNodesTest, WaitTasksCountsAcrossInstancesAndFiresInAll) {
    AddContent("Join", R"({"graph": {"nodes": {"on": {"type": "Zendra.OnEnable", "next": {"trigger": "join.0"}},
        "join": {"type": "Ostwick.VisualScripting.WaitTasksNode", "next": {"trigger": "log.enter"}},
        "log": {"type": "Test.Log", "inputs": {"value": "joined"}}}}})");
    // Each spawn makes a new object whose machine enters "join.0" on being enabled. Both arrivals
    // use the same port, so arrivals are counted rather than different ports.
    const auto spawn = [&] {
        Spawn(R"({"components": [{"type": "Zendra.ScriptMachine", "graph": {"asset": "Join"}}]})");
    };
    spawn();
    EXPECT_THAT(TakeInfos(), IsEmpty());
    spawn();
    EXPECT_THAT(TakeInfos(), ElementsAre("joined", "joined"));
}

// Three custom events stand for two finished tasks and a reset, so that the test can send them in
// an order of its choice.
TEST_F(GeneralNodesTest, EnteringWaitTasksStartsTheCountAgain) {
    // RunGraph gives the machine it started; the events have to be sent to the object that holds
    // it.
    const auto object = RunGraph(Text::Replace(R"({
        "done": {"type": "Zendra.CustomEvent", "inputs": {"name": "done"}, "next": {"trigger": "wait.0"}},
        "other": {"type": "Zendra.CustomEvent", "inputs": {"name": "other"}, "next": {"trigger": "wait.2"}},
        "reset": {"type": "Zendra.CustomEvent", "inputs": {"name": "reset"}, "next": {"trigger": "wait.enter"}},
        "wait": {"type": "~WaitTasksNode", "settings": {"outputCount": 3},
            "next": {"exit": "again.enter", "trigger": "joined.enter"}},
        "again": {"type": "Test.Log", "inputs": {"value": "reset"}},
        "joined": {"type": "Test.Log", "inputs": {"value": "joined"}}})",
                                               "~", "Ostwick.VisualScripting."))
                            ->GetGameObject();
    // "done" and "other" bring the count to two of three. "reset" clears it and leaves by "exit".
    // Two more "done" make it two again. Without the clearing, the first of these would already
    // have been the third arrival and logged "joined".
    for (const char* event : {"done", "other", "reset", "done", "done"})
        SendCustomEvent(object, event);
    EXPECT_THAT(TakeInfos(), ElementsAre("reset"));
    SendCustomEvent(object, "other");
    EXPECT_THAT(TakeInfos(), ElementsAre("joined"));
    // Firing has put the count back as well: this is one of three again, so nothing follows.
    SendCustomEvent(object, "done");
    EXPECT_THAT(TakeInfos(), IsEmpty());
}

// The node walks the list by going out and back: "onElement" leaves with the current element, and
// the flow has to return to "next", where elementWhereResult is read. "less" is worked out anew on
// each read: 5 no, 1 yes, 7 no, 2 yes. The new list is read after "onEndList".
TEST_F(GeneralNodesTest, WhereKeepsWhatTheGraphAccepts) {
    Run("where.enter", R"("where": {"type": "~LinqWhereNode",
            "inputs": {"list": [5, 1, 7, 2], "elementWhereResult": {"from": "less.result"}},
            "next": {"onElement": "where.next", "onEndList": "each.enter"}},
        "less": {"type": "Zendra.Less", "inputs": {"a": {"from": "where.element"}, "b": 3}},
        "each": {"type": "Zendra.ForEach", "inputs": {"collection": {"from": "where.newList"}}, "next": {"body": "log.enter"}},
        )" + LogOf("log", R"({"from": "each.item"})"));
    EXPECT_THAT(TakeInfos(), ElementsAre("1", "2"));

    // With no list there is a failure, and still "onEndList" fires: whoever continues from it
    // cannot take it as proof that a list was there.
    Run("where.enter",
        R"("where": {"type": "~LinqWhereNode", "next": {"onEndList": "log.enter"}}, )" + LogOf("log", "0"));
    EXPECT_THAT(TakeInfos(), ElementsAre("0"));
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("NullReferenceError")));
}

// The number in "enter_1" picks the branch, and the output keeps its value after the flow has
// moved on. In value_1_1 the first number is the branch and the second the place, so selection_1
// gives "b", passed on from the first selector. A valuesCount of 1 still has the places 0 and 1
// here.
TEST_F(GeneralNodesTest, SelectorsKeepTheEnteredBranch) {
    Run("one.enter_1", R"(
        "one": {"type": "DynamicSelectOnFlow", "inputs": {"value_1": "b"}, "next": {"exit": "many.enter_1"}},
        "many": {"type": "MultipleValuesDynamicSelectOnFlow", "settings": {"valuesCount": 1},
            "inputs": {"value_1_0": 0, "value_1_1": {"from": "one.selection"}}, "next": {"exit": "log.enter"}},
        )" + LogOf("log", R"({"from": "many.selection_1"})"));
    EXPECT_THAT(TakeInfos(), ElementsAre("b"));
}

// The places are read in order and stored one by one. value_0_0 is stored as "a"; then value_0_1,
// which has no value, fails and ends the flow, leaving selection_1 as it was.
TEST_F(GeneralNodesTest, ASelectionThatFailsToReadKeepsTheValuesBeforeTheFailure) {
    // The failed flow cannot log its own outcome. A second flow from Start, which comes with the
    // step below, reads both selections afterwards.
    Run("many.enter_0", R"(
        "many": {"type": "MultipleValuesDynamicSelectOnFlow", "inputs": {"value_0_0": "a"}},
        "start": {"type": "Zendra.Start", "next": {"trigger": "first.enter"}},
        )" + LogOf("first", R"({"from": "many.selection_0"})", R"("exit": "second.enter")") +
                            ", " + LogOf("second", R"({"from": "many.selection_1"})"));
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("value_0_1")));
    Step();
    EXPECT_THAT(TakeInfos(), ElementsAre("a", ""));
}

// Each row is a graph of its own: type, body, the output to read, whether the node is entered
// first, and the logged text.
TEST_F(GeneralNodesTest, ValueNodes) {
#ifdef NDEBUG
    // The node's answer depends on how the program was built, so the expected text is chosen by
    // the same NDEBUG switch.
    const char* developmentBuild = "False";
#else
    const char* developmentBuild = "True";
#endif
    // The boolean node tells whether there is a value, not whether it is true: 0 gives "True" and
    // a missing input "False". 75.5 seconds as minutes and seconds give "01:15", the half being
    // dropped. The backslash is doubled for the JSON and reaches the node single. The expected
    // text is a std::string so that a row can own one made at run time, such as the device model.
    const std::tuple<const char*, const char*, const char*, bool, std::string> cases[] = {
        {"ConvertToBooleanNode", R"("inputs": {"value": 0})", "value_", true, "True"},
        {"ConvertToBooleanNode", R"("inputs": {})", "value_", true, "False"},
        {"ListIndexOf", R"("inputs": {"list": ["a", "b"], "listItem": "b"})", "index", false, "1"},
        {"TimeSpanToString", R"("inputs": {"seconds": 75.5, "format": "mm\\:ss"})", "result", false, "01:15"},
        {"TimeSpanToString", R"("inputs": {"seconds": 75})", "result", false, ""},
        {"ApplicationTargetFrameRate", R"("inputs": {})", "value_", true, "-1"},
        {"ApplicationTargetFrameRate", R"("inputs": {"value": 45})", "value_", true, "45"},
        {"VariablesContainer", R"("settings": {"argumentCount": 2, "resultArgumentCount": 2},
            "inputs": {"argument0": 1, "argument1": "x"})",
         "argument_1", true, "x"},
        {"VariablesContainer", R"("settings": {"fromContainer": true, "resultArgumentCount": 1},
            "inputs": {"container": [1]})",
         "argument_0", true, ""},
        {"SystemInfoDeviceModelNode", R"("inputs": {})", "deviceModel", false, Application::DeviceModel()},
        {"IsDevelopmentBuildOrZendraEditor", R"("inputs": {})", "result", false, developmentBuild},
    };
    // Several rows share a type, so the message on a mismatch has to show the body too.
    for (const auto& [type, body, port, enter, expected] : cases)
        EXPECT_EQ(Output(type, body, port, enter), expected) << type << ' ' << body;

    // The rate node is never entered here, so its output still holds nothing. The format node
    // writes that as "null" and puts " : " between its arguments.
    Run("log.enter", R"("rate": {"type": "~ApplicationTargetFrameRate"},
        "log": {"type": "~DebugLogFormatNode", "inputs": {"arg_0": "a", "arg_1": {"from": "rate.value_"}}})");
    EXPECT_THAT(TakeInfos(), ElementsAre("a : null"));
}

TEST_F(GeneralNodesTest, ADateTextGivesWholeUnixSecondsInItsOwnZoneOrTheLocalOne) {
    // The expected seconds of a text without a zone depend on the local one, so it is fixed for
    // this scope: five hours behind UTC in winter.
    const Zendra::Testing::ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    // Fractions are rounded down, not towards zero: half a second before 1970 is -1. An offset is
    // taken off: 86400 - 3600 = 82800. The slash form has the month first and no zone, so midnight
    // on 2 January is local: 86400 + 5 * 3600 = 104400.
    const std::pair<const char*, const char*> cases[] = {
        {"1970-01-02T00:00:00Z", "86400"},
        {"1970-01-02T00:00:00.999+01:00", "82800"},
        {"1969-12-31T23:59:59.5Z", "-1"},
        {"1/2/1970 12:00:00 AM", "104400"},
        {"Tue, 05 Mar 2024 14:07:09 GMT", "1709647629"},
    };
    for (const auto& [text, seconds] : cases) {
        EXPECT_EQ(Output("DateTextToDouble", fmt::format(R"("inputs": {{"dateText": "{}"}})", text), "result", false),
                  seconds)
            << text;
        EXPECT_THAT(TakeFailures(), IsEmpty()) << text;
    }

    // A text that is no date stops the flow that reads it.
    EXPECT_EQ(Output("DateTextToDouble", R"("inputs": {"dateText": "soon"})", "result", false), "");
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("\"soon\" is not a date and time.")));
}

// Both arguments are wired to one output and read within one message. A value kept from the first
// read would make them equal.
TEST_F(GeneralNodesTest, EachReadOfAGuidGivesANewOne) {
    Run("log.enter", R"("guid": {"type": "~GenerateGuidNode"},
        "log": {"type": "~DebugLogFormatNode", "inputs": {"arg_0": {"from": "guid.guid"}, "arg_1": {"from": "guid.guid"}}})");
    const auto logged = TakeInfos();
    // This has to stop the test on a mismatch, since the next line takes the first message without
    // asking whether there is one.
    ASSERT_THAT(logged, ElementsAre(testing::_));
    const auto guids = Text::Split(logged[0], " : ");
    const auto guid = MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    EXPECT_THAT(guids, ElementsAre(guid, guid));
    EXPECT_NE(guids[0], guids[1]);
}

// The result has the asked length of 3 from the start: index 1 gives 6 and 7, the third place
// stays empty and the overrun is reported. The flow still leaves by "exit", so the next node sees
// the partly filled array.
TEST_F(GeneralNodesTest, ARangePastTheEndLeavesAPartlyFilledArray) {
    Run("range.enter", R"("range": {"type": "~ArrayGetRange", "inputs": {"array": [5, 6, 7], "index": 1, "count": 3},
            "next": {"exit": "each.enter"}},
        "each": {"type": "Zendra.ForEach", "inputs": {"collection": {"from": "range.arrayResult"}}, "next": {"body": "log.enter"}},
        )" + LogOf("log", R"({"from": "each.item"})"));
    EXPECT_THAT(TakeInfos(), ElementsAre("6", "7", ""));
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("RangeError")));

    // A count of 0 is valid and gives an empty array, logged as "object[]". With -1 no array can
    // be made, so the output stays empty, but "exit" is still taken. For 0 the last check compares
    // with an empty text and always holds; the size check is the one that counts.
    for (const int count : {-1, 0}) {
        Run("range.enter", fmt::format(R"("range": {{"type": "~ArrayGetRange", "inputs": {{"array": [5], "count": {}}},
            "next": {{"exit": "log.enter"}}}}, {})",
                                       count, LogOf("log", R"({"from": "range.arrayResult"})")));
        EXPECT_THAT(TakeInfos(), ElementsAre(count < 0 ? "" : "object[]")) << count;
        const auto failures = TakeFailures();
        EXPECT_EQ(failures.size(), count < 0 ? 1 : 0) << count;
        EXPECT_THAT(Text::Join(failures, ""), HasSubstr(count < 0 ? "-1 elements" : "")) << count;
    }
}

// Two objects are named "X", and only the one under the inactive "A" has Variables. The search
// must go down into "A" before it comes to the second child, or the copy would lack the component
// looked for at the end. The layer is set before the copying, so that the copy takes it along.
TEST_F(GeneralNodesTest, SceneNodes) {
    const auto host = Spawn(R"({"name": "Host", "children": [
        {"name": "A", "active": false, "children": [{"name": "X", "components": [{"type": "Zendra.Variables"}]}]}, {"name": "X"}]})");
    Run("find.enter", R"("self": {"type": "Zendra.This"},
        "find": {"type": "~TransformFindInHierarchy", "inputs": {"name": "X"}, "next": {"exit": "layer.enter"}},
        "layer": {"type": "~GameObjectSetLayerNode", "next": {"exit": "copy.enter"},
            "inputs": {"gameObject": {"from": "find.child"}, "layer": 5}},
        "copy": {"type": "~GameObjectInstantiate", "inputs": {"target": {"from": "find.child"}}, "next": {"exit": "get.enter"}},
        "get": {"type": "~GetComponentInChildren", "next": {"exit": "set.enter"},
            "inputs": {"target": {"from": "self.self"}, "type": "Zendra.Variables", "includeInactive": true}},
        "set": {"type": "~ReflectionSetValueToFieldNode", "next": {"exit": "read.enter"},
            "inputs": {"object": {"from": "get.component"}, "fieldName": "enabled", "value": false}},
        "read": {"type": "~ReflectionGetValueFromFieldNode", "next": {"exit": "log.enter"},
            "inputs": {"object": {"from": "set.object_"}, "fieldName": "enabled"}},
        "clear": {"type": "~DestroyChildren", "inputs": {"container": {"from": "self.self"}}},
        )" + LogOf("log", R"({"from": "read.value_"})", R"("exit": "clear.enter")"),
        host);
    Step();
    EXPECT_THAT(TakeInfos(), ElementsAre("False"));
    EXPECT_EQ(host->GetTransform()->ChildCount(), 0);
    // The host's children are gone by now, so the Variables found here belong to the copy, which
    // was not placed under the host.
    EXPECT_EQ(SceneManager::FindComponent<Variables>()->GetGameObject()->Layer(), 5);

    // A type name that is not known is a failure, whereas a child that is not found is a normal
    // outcome: the output is empty and nothing is reported.
    EXPECT_EQ(Output("GetComponent", R"("inputs": {"type": "Nope"})", "component", true), "");
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("Nope")));
    EXPECT_EQ(Output("TransformFindInHierarchy", R"("inputs": {"name": "Nope"})", "child", true, host), "");
    EXPECT_THAT(TakeFailures(), IsEmpty());

    // A field that is not there, a property that stores nothing, or no object, fails the read and leaves the output as
    // it was.
    const std::pair<const char*, const char*> missing[] = {
        {R"("inputs": {"object": [1], "fieldName": "nope"})", "has no field \"nope\""},
        {R"("inputs": {"object": [1], "fieldName": "Count"})", "has no field \"Count\""},
        {R"("inputs": {"fieldName": "enabled"})", "NullReferenceError"},
    };
    for (const auto& [body, failure] : missing) {
        EXPECT_EQ(Output("ReflectionGetValueFromFieldNode", body, "value_", true), "") << body;
        EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr(failure))) << body;
    }
}

// The tree has four objects: the host, a child with a child of its own, and an inactive child.
// With the flag set, the inactive one gets the layer too.
TEST_F(GeneralNodesTest, ALayerReachesTheWholeHierarchyOnlyWhenAsked) {
    for (const bool withChildren : {false, true}) {
        const auto host = Spawn(R"({"children": [{"children": [{}]}, {"active": false}]})");
        Run("layer.enter",
            fmt::format(R"("self": {{"type": "Zendra.This"}}, "layer": {{"type": "~GameObjectSetLayerNode",
                "inputs": {{"gameObject": {{"from": "self.self"}}, "layer": 9, "withChildren": {}}}}})",
                        withChildren),
            host);
        std::vector<int> layers;
        // A std::function, because the lambda calls itself by its name. It lists a parent before
        // its children, which fixes the order of the expected layers.
        const std::function<void(const Ref<GameObject>&)> collect = [&](const Ref<GameObject>& object) {
            layers.push_back(object->Layer());
            for (const Ref<Transform>& child : object->GetTransform()->Children())
                collect(child->GetGameObject());
        };
        collect(host);
        // The two sides of the conditional must have one type, which works because both matchers
        // take four ints.
        EXPECT_THAT(layers, withChildren ? ElementsAre(9, 9, 9, 9) : ElementsAre(9, 0, 0, 0));
    }
}

// A machine's default graph starts from events. The default graph of an asset has an input and an
// output instead, to connect it with a graph around it. The order of units is left open.
TEST_F(GeneralNodesTest, DefaultGraphsHoldTheirEventsOrTheirBoundaries) {
    const auto typesOf = [](const Ref<ScriptGraphAsset>& graph) {
        std::vector<std::string> types;
        for (const Ref<Unit>& unit : graph->Units())
            types.push_back(unit->GetType().Name());
        return types;
    };
    EXPECT_THAT(typesOf(InstanceScriptMachine::DefaultGraph()), UnorderedElementsAre("Zendra.Start", "Zendra.Update"));
    EXPECT_THAT(typesOf(InstanceScriptGraphAsset::DefaultGraph()),
                UnorderedElementsAre("Zendra.GraphInput", "Zendra.GraphOutput"));
}

// The host has no instance machine at first, so setting the graph has to add one. Its Awake,
// OnEnable and Start messages come before "hello", which the graph logs from its own Start during
// the step.
TEST_F(GeneralNodesTest, GraphsAreSetOnInstanceMachines) {
    AddContent("Hello", R"({"graph": {"nodes": {"start": {"type": "Zendra.Start", "next": {"trigger": "log.enter"}},
        "log": {"type": "Ostwick.VisualScripting.DebugLog", "inputs": {"value": "hello"}}}}})");
    const auto host = GameObject::Create("Host");
    const char* hello = R"("inputs": {"graph": {"asset": "Hello"}})";
    Run("set.enter", fmt::format(R"("set": {{"type": "~SetScriptGraph", {}}})", hello), host);
    Step();
    EXPECT_THAT(TakeInfos(), ElementsAre("InstanceScriptMachine > Awake : gameObject = Host (Zendra.GameObject)",
                                         HasSubstr("> OnEnable"), HasSubstr("> Start"), "hello"));
    // Without a target the node looks at the object its own graph runs on. Further down, a
    // container of type ScriptMachine also accepts an InstanceScriptMachine.
    EXPECT_EQ(Output("HasScriptGraph", hello, "result", false, host), "True");
    // Aimed at one machine in place of its object.
    Run("get.enter",
        fmt::format(R"("self": {{"type": "Zendra.This"}}, "get": {{"type": "~GetComponent",
            "inputs": {{"target": {{"from": "self.self"}}, "type": "~InstanceScriptMachine"}},
            "next": {{"exit": "log.enter"}}}},
        "has": {{"type": "~HasScriptGraph", "settings": {{"containerType": "ScriptMachine"}},
            "inputs": {{"target": {{"from": "get.component"}}, "graph": {{"asset": "Hello"}}}}}}, {})",
                    LogOf("log", R"({"from": "has.result"})")),
        host);
    EXPECT_THAT(TakeInfos(), ElementsAre("True"));
    EXPECT_THAT(TakeFailures(), IsEmpty());
    // After the conversion the machine no longer runs the asset but a graph of its own. The
    // comparison with the asset then fails, though the text of the graph still has its name.
    host->GetComponent<InstanceScriptMachine>()->ConvertToEmbed();
    EXPECT_EQ(Output("HasScriptGraph", hello, "result", false, host), "False");
    EXPECT_THAT(Output("GetScriptGraph", R"("inputs": {})", "graph", false, host), HasSubstr("Hello"));
}

// The middle machine has no graph and is skipped rather than listed as an empty entry. The others
// come in the order of the components.
TEST_F(GeneralNodesTest, TheGraphsOfAllInstanceMachinesAreListed) {
    AddContent("Alpha", R"({"graph": {"nodes": {}}})");
    AddContent("Beta", R"({"graph": {"nodes": {}}})");
    const auto host = Spawn(R"({"components": [
        {"type": "Ostwick.VisualScripting.InstanceScriptMachine", "graph": {"asset": "Alpha"}},
        {"type": "Ostwick.VisualScripting.InstanceScriptMachine"},
        {"type": "Ostwick.VisualScripting.InstanceScriptMachine", "graph": {"asset": "Beta"}}]})");
    // Instance machines log their own waking and enabling, as the test above shows. Those messages
    // are dropped here so that only the list is compared.
    TakeInfos();
    Run("each.enter", R"("graphs": {"type": "~GetScriptGraphs"},
        "each": {"type": "Zendra.ForEach", "inputs": {"collection": {"from": "graphs.graphs"}}, "next": {"body": "log.enter"}},
        )" + LogOf("log", R"({"from": "each.item"})"),
        host);
    EXPECT_THAT(TakeInfos(), ElementsAre(HasSubstr("Alpha"), HasSubstr("Beta")));
}

} // namespace
} // namespace Ostwick::VisualScripting
