/*
 * Builds node graphs from JSON, runs them on a machine and compares what their Test.Log nodes
 * wrote. Control goes from node to node along "next", while a node pulls its inputs through "from"
 * links when it needs them. The tests cover waiting, listening, copies, comparisons, failures and
 * very deep runs. Graphs that begin at OnEnable are checked without a step, while those that begin
 * at Start are stepped first.
 */
#include "support/engine_test.h"

namespace Zendra {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using GraphTest = Testing::EngineTest;

/// Counts the entries of all instances, and leaves by "done" at the limit.
class CountNode final : public Unit {
    void Definition() override {
        auto limit = ValueInput<int>("limit");
        auto more = ControlOutput("more");
        auto done = ControlOutput("done");
        ValueOutput("count", _count);
        // Counts the current entry before comparing: with a limit of 3 the first two entries leave
        // by "more" and the third by "done". The ports are captured by value because they are
        // locals of Definition, which has returned by the time the action runs.
        ControlInput("enter", [=, this](Flow& flow) { return ++_count < flow.Get(limit) ? more : done; });
    }

    int _count = 0;
};

// Sends "again" to its own object from inside a guarded action. Together with a matching event
// node this forms a recursion in which each level can survive the failure of the one below.
class GuardedSendNode final : public Unit {
    void Definition() override {
        GuardedAction("enter", "exit", [](Flow& flow) { SendCustomEvent(flow.GetGameObject(), "again"); });
    }
};

// Registers both types during static initialization, so that the JSON graphs can refer to them by
// name.
const Registration registered[] = {Node<CountNode>("Test.Count"), Node<GuardedSendNode>("Test.GuardedSend")};

TEST_F(GraphTest, SequencesAndLoopsWaitForTheirBranches) {
    // The sequence must not start its second branch until the loop is done, and the loop must not
    // take its next item until the wait in its body is over. Otherwise "last" or the second item
    // would come too early.
    RunGraph(R"({
        "start": {"type": "Zendra.Start", "settings": {"coroutine": true}, "next": {"trigger": "seq.enter"}},
        "seq": {"type": "Zendra.Sequence", "next": {"0": "each.enter", "1": "last.enter"}},
        "each": {"type": "Zendra.ForEach", "inputs": {"collection": ["a", 2.5]}, "next": {"body": "wait.enter"}},
        "wait": {"type": "Zendra.WaitForSeconds", "inputs": {"seconds": 0.5}, "next": {"exit": "log.enter"}},
        "frame": {"type": "Zendra.GetMember", "settings": {"member": "Zendra.Time.frameCount"}},
        "text": {"type": "Zendra.Format", "settings": {"argumentCount": 3}, "inputs": {"format": "{0}={1}@{2}",
            "argument_0": {"from": "each.index"}, "argument_1": {"from": "each.item"},
            "argument_2": {"from": "frame.value"}}},
        "log": {"type": "Test.Log", "inputs": {"value": {"from": "text.result"}}},
        "last": {"type": "Test.Log", "inputs": {"value": "last"}}})");
    StepSeconds(2);
    // Half a second is 30 frames, so the first item comes in frame 31 and the second in frame 61.
    // The text is put together when the log node asks for it, after the wait, which is why it
    // shows the later frame number.
    EXPECT_THAT(TakeInfos(), ElementsAre("0=a@31", "1=2.5@61", "last"));
}

TEST_F(GraphTest, DisablingEndsWaitsAndListening) {
    const auto machine = RunGraph(R"({
        "event": {"type": "Zendra.CustomEvent", "settings": {"coroutine": true, "argumentCount": 1},
            "inputs": {"name": "Ping"}, "next": {"trigger": "wait.enter"}},
        "wait": {"type": "Zendra.WaitForNextFrame", "next": {"exit": "log.enter"}},
        "log": {"type": "Test.Log", "inputs": {"value": {"from": "event.argument_0"}}},
        "gone": {"type": "Zendra.OnDestroy", "next": {"trigger": "bye.enter"}},
        "bye": {"type": "Test.Log", "inputs": {"value": "bye"}}})");
    const auto object = machine->GetGameObject();
    // Event names match regardless of case, so this one counts too. Both flows then wait at the
    // same time, and each keeps its own argument.
    SendCustomEvent(object, "ping", {1});
    SendCustomEvent(object, "Ping", {2});
    SendCustomEvent(object, "Other", {3});
    Step();
    SendCustomEvent(object, "Ping", {4});
    // Ends the wait that was begun with 4, and it does not resume when the machine is enabled
    // again. The 5 is sent while nothing listens, so it is lost and not queued.
    machine->SetEnabled(false);
    SendCustomEvent(object, "Ping", {5});
    machine->SetEnabled(true);
    Step();
    const GraphReference reference = machine->Reference();
    DestroyImmediate(object);
    EXPECT_THAT(TakeInfos(), ElementsAre("1", "2", "bye"));
    // The reference notices that its machine has been destroyed; it does not keep it alive.
    EXPECT_FALSE(reference);
}

TEST_F(GraphTest, CopiesHaveTheirOwnVariablesAndObjects) {
    // On being enabled, the graph moves the child "Lid" to the position held in an object variable
    // and adds one entry to the list "seen". Both the link to the child and the list belong to the
    // template, so each copy needs its own.
    AddContent("Mover", R"({"template": {"name": "Mover", "children": [{"name": "Lid"}], "components": [
        {"type": "Zendra.Variables", "values": {"to": {"type": "Zendra.Vector3", "value": [1, 2, 3]}}},
        {"type": "Zendra.ScriptMachine", "graph": {"variables": {"seen": []}, "nodes": {
        "start": {"type": "Zendra.OnEnable", "next": {"trigger": "move.enter"}},
        "to": {"type": "Zendra.GetVariable", "settings": {"scope": "Object"}, "inputs": {"name": "to"}},
        "move": {"type": "Zendra.SetMember", "settings": {"member": "Zendra.Transform.position"},
            "inputs": {"target": {"object": "Lid"}, "value": {"from": "to.value"}}, "next": {"exit": "add.enter"}},
        "seen": {"type": "Zendra.GetVariable", "inputs": {"name": "seen"}},
        "add": {"type": "Zendra.InvokeMember", "settings": {"member": "Zendra.List.Add", "argumentCount": 1},
            "inputs": {"target": {"from": "seen.value"}, "argument_0": 1}}}}}]}})");
    const auto model = Content::LoadNow("Mover").As<GameObject>();
    for (int count = 0; count < 2; ++count) {
        // The graph starts at OnEnable and has already run when this returns, so no step is
        // needed.
        const auto copy = Instantiate(model);
        EXPECT_EQ(copy->GetTransform()->Find("Lid")->Position(), Vector3(1, 2, 3));
        // A list shared between the copies would hold two entries in the second round.
        EXPECT_EQ(copy->GetComponent<Machine>()->Reference()->Variables()->Get("seen").As<Ref<List>>()->Count(), 1);
    }
    // The child of the model has not moved, so the links in the copies do not point back to it.
    EXPECT_EQ(model->GetTransform()->Find("Lid")->Position(), Vector3::Zero);
}

TEST_F(GraphTest, Comparisons) {
    // Numbers are equal across types, but a number is not equal to its text. A JSON node compares
    // by the value it holds, null included. The large pair is 2^53 and 2^53 + 1, which become the
    // same number as doubles, so integers must be compared as integers.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"Equal", "1", "1.0", "True"},
        {"Equal", "1", R"("1")", "False"},
        {"Equal", "0.1", R"({"json": 0.1})", "True"},
        {"Equal", "null", R"({"json": null})", "True"},
        {"Less", "9007199254740992", "9007199254740993", "True"},
        {"Less", "2", "1.5", "False"}};
    for (const auto& [node, a, b, expected] : cases) {
        // Doubled braces are literal ones for fmt; the single pairs take the node name and the two
        // operands.
        RunGraph(fmt::format(R"({{"on": {{"type": "Zendra.OnEnable", "next": {{"trigger": "log.enter"}}}},
            "test": {{"type": "Zendra.{}", "inputs": {{"a": {}, "b": {}}}}},
            "log": {{"type": "Test.Log", "inputs": {{"value": {{"from": "test.result"}}}}}}}})",
                             node, a, b));
        EXPECT_THAT(TakeInfos(), ElementsAre(expected)) << a << ' ' << node << ' ' << b;
    }
}

TEST_F(GraphTest, AFailureEndsItsFlowAndIsAttachedToItsNode) {
    // Three ways to fail: a node that throws, a required input without a value, and a wait in a
    // flow that was not started as a coroutine.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "Test.Fail", "next": {"exit": "log.enter"}})", "The test node failed."},
        {R"({"type": "Zendra.If", "next": {"ifFalse": "log.enter"}})", R"("condition" of If "bad" has no value)"},
        {R"({"type": "Zendra.WaitForNextFrame", "next": {"exit": "log.enter"}})", "coroutine"}};
    for (const auto& [node, message] : cases) {
        const auto machine =
            RunGraph(fmt::format(R"({{"start": {{"type": "Zendra.Start", "next": {{"trigger": "bad.enter"}}}},
            "bad": {}, "log": {{"type": "Test.Log", "inputs": {{"value": "never"}}}}}})",
                                 node));
        // Goes one frame further than Start needs, so a flow that wrongly survived its wait would
        // get to log "never".
        Step(2);
        EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr(message)));
        // The error is kept for the failing node in this machine's instance of the graph, besides
        // being logged once.
        EXPECT_THAT(ErrorMessage(machine->Reference()->GetException(*machine->Graph()->FindUnit("bad"))),
                    HasSubstr(message));
        EXPECT_THAT(TakeInfos(), IsEmpty());
    }
}

TEST_F(GraphTest, AMillionTurnsOfALoopUseNoStack) {
    // Each turn enters the sequence again from inside one of its own branches. If nodes called
    // each other directly, the stack would grow with every turn and run out long before a million.
    RunGraph(R"({
        "start": {"type": "Zendra.OnEnable", "next": {"trigger": "count.enter"}},
        "count": {"type": "Test.Count", "inputs": {"limit": 1000000}, "next": {"more": "seq.enter", "done": "log.enter"}},
        "seq": {"type": "Zendra.Sequence", "next": {"1": "count.enter"}},
        "log": {"type": "Test.Log", "inputs": {"value": {"from": "count.count"}}}})");
    EXPECT_THAT(TakeInfos(), ElementsAre("1000000"));
}

TEST_F(GraphTest, EndlessRecursionEndsInOneLoggedError) {
    // The first graph recurses through control, by events that enter their own sender again, and
    // the second through values, as a node needs its own result as input. Both must be stopped by
    // a depth limit before the real stack is used up.
    const char* graphs[] = {
        // Each level calls twice and survives failures: without unwinding this would take 2^256 calls.
        R"({"start": {"type": "Zendra.Start", "next": {"trigger": "a.enter"}},
            "event": {"type": "Zendra.CustomEvent", "inputs": {"name": "again"}, "next": {"trigger": "a.enter"}},
            "a": {"type": "Test.GuardedSend", "next": {"exit": "b.enter"}}, "b": {"type": "Test.GuardedSend"}})",
        R"({"start": {"type": "Zendra.Start", "next": {"trigger": "log.enter"}},
            "self": {"type": "Zendra.Equal", "inputs": {"a": {"from": "self.result"}, "b": {"from": "self.result"}}},
            "log": {"type": "Test.Log", "inputs": {"value": {"from": "self.result"}}}})"};
    for (const char* graph : graphs) {
        RunGraph(graph);
        Step();
        // Exactly one entry is expected, so the error must not be logged again at each level it
        // passes on its way out.
        EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("StackOverflowError")));
    }
}

TEST_F(GraphTest, AFlowOutlivesItsMachine) {
    // The flow sets the graph of its own machine to null and must still follow the link to the
    // next node, so it has to keep what it runs on alive until it ends.
    const auto machine = RunGraph(R"({
        "start": {"type": "Zendra.Start", "next": {"trigger": "drop.enter"}},
        "drop": {"type": "Zendra.SetMember", "settings": {"member": "Zendra.ScriptMachine.graph"},
            "inputs": {"value": null}, "next": {"exit": "log.enter"}},
        "log": {"type": "Test.Log", "inputs": {"value": "still here"}}})");
    Step();
    EXPECT_FALSE(machine->Graph());
    EXPECT_THAT(TakeInfos(), ElementsAre("still here"));
}

} // namespace
} // namespace Zendra
