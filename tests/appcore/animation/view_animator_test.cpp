/*
 * Checks how view animators and their event dispatchers play, queue, cascade, replay and report
 * animations. The fixture supplies one animator controller and helpers that spawn views and turn
 * callbacks into log lines. A test typically plays names, steps simulated time and compares the
 * lines taken since the last look, so order and timing both count, and a callback that must not
 * run shows up as an extra line.
 */
#include "appcore/animation/view_animator.h"

#include "support/engine_test.h"

namespace Ostwick::ApplicationCore {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Logs the name that a content call hands it: "none", or the text in quotes.
class NameProbe final : public Component {
public:
    // Takes a Value and not a string, so that a missing name, logged as none, differs from an
    // empty one, logged as a bare pair of quotes.
    void Note(const Value& name) { Log::Info(name.IsNone() ? "none" : fmt::format("'{}'", name.As<std::string>())); }
};

const auto registered = Class<NameProbe>("Test.NameProbe").Method("Note", &NameProbe::Note);

class ViewAnimatorTest : public Testing::EngineTest {
protected:
    // Idle has no clip, and the clip of Show has a name of its own, so a report under the state's
    // name can be told from one under the clip's. Flash falls at 0.2 seconds, inside the half
    // second of Show.
    ViewAnimatorTest() {
        AddContent("States", R"({"asset": {"type": "Zendra.AnimatorController", "layers": [{"states": [
            {"name": "Idle"},
            {"name": "Show", "clip": {"name": "FadeIn", "length": 0.5, "events": [[0.2, "OnEvent", "Flash"]]}},
            {"name": "Hide", "clip": {"length": 0.5}}]}]}})");
    }

    /// Its clips last half a second at speed 1.
    Ref<ViewAnimator> SpawnView(std::string_view settings = {}, const Ref<Transform>& parent = {}, float speed = 1) {
        // The settings are pasted in front of another member, so unless empty they must end with a
        // comma. A speed of 0.5 stretches a clip to a full second.
        const auto object = Spawn(fmt::format(R"({{"name": "View", "components": [
            {{"type": "Ostwick.ApplicationCore.ViewAnimator", {} "_animator": {{"object": "View"}}}},
            {{"type": "Zendra.Animator", "controller": {{"asset": "States"}}, "speed": {}}}]}})",
                                              settings, speed));
        object->GetTransform()->SetParent(parent);
        return object->GetComponent<ViewAnimator>();
    }

    static Callback<> Say(std::string text) {
        // Captures the text by value, since the callback outlives the argument.
        return [text] { Log::Info(text); };
    }
    static void Play(const Ref<ViewAnimator>& view, const std::string& name) {
        view->PlayAnimation(name, 0, Say(name + " ended"), Say(name + " cancelled"));
    }
    // Taking also empties the log, so each call sees only the lines since the one before.
    std::vector<std::string> InfosAfter(float seconds) {
        StepSeconds(seconds);
        return TakeInfos();
    }
};

TEST_F(ViewAnimatorTest, TheDispatcherReportsClipsUnderThePlayedName) {
    SpawnView();
    const auto dispatcher = SpawnView()->GetViewAnimationEventDispatcher();
    const auto say = [](std::string what) { return [what](const std::string& name) { Log::Info(what + " " + name); }; };
    dispatcher->OnAnimationStartForAudio->AddListener(say("audio"));
    dispatcher->OnAnimationStart->AddListener(say("start"));
    dispatcher->OnAnimationInterrupted->AddListener(say("interrupted"));
    dispatcher->RegisterOnEvent("Flash", Say("flash"));
    dispatcher->RegisterOnAnimationEnd("Show", Say("end of Show"));
    dispatcher->RegisterOnAnimationEnd("Hide", Say("end of Hide"));
    // Show ends at 0.5 seconds and its completion callback plays Hide, which ends near 1.0, inside
    // the 1.2 stepped. Show is reported as interrupted before its registered end runs, yet its
    // cancel callback stays silent. Audio is reported twice for each play, first under the played
    // name and then for the clip; the clip of Hide has no name and goes under Hide.
    dispatcher->Play("Show", 0, 0, [&](const std::string&) { dispatcher->Play("Hide", 0, 0); }, say("never"));
    EXPECT_THAT(InfosAfter(1.2f), ElementsAre("audio Show", "audio FadeIn", "start Show", "flash", "interrupted Show",
                                              "end of Show", "audio Hide", "audio Hide", "start Hide", "end of Hide"));
}

TEST_F(ViewAnimatorTest, UnregisteringDropsTheFirstCopyUnderItsNameOnly) {
    using Dispatcher = ViewAnimationEventDispatcher;
    using Change = void (Dispatcher::*)(const std::string&, const Callback<>&);
    struct Case {
        const char* list;
        Change add;
        Change remove;
        void (Dispatcher::*run)(const std::string&);
    };
    const Case cases[] = {
        {"start", &Dispatcher::RegisterOnAnimationStart, &Dispatcher::UnregisterOnAnimationStart,
         &Dispatcher::RunOnAnimationStart},
        {"end", &Dispatcher::RegisterOnAnimationEnd, &Dispatcher::UnregisterOnAnimationEnd,
         &Dispatcher::RunOnAnimationEnd},
        {"event", &Dispatcher::RegisterOnEvent, &Dispatcher::UnregisterOnEvent, &Dispatcher::RunOnEvent},
    };
    for (const auto& [list, add, remove, run] : cases) {
        const auto dispatcher = GameObject::Create()->AddComponent<Dispatcher>();
        // Kept in a variable so that adding and removing pass the same callback.
        const Callback<> twice = Say("twice");
        (*dispatcher.*add)("Show", twice);
        (*dispatcher.*add)("Show", Say("between"));
        (*dispatcher.*add)("Show", twice);
        (*dispatcher.*add)("Hide", twice);
        (*dispatcher.*remove)("Show", twice);
        (*dispatcher.*remove)("Show", Say("never added"));
        (*dispatcher.*remove)("Idle", twice);
        (*dispatcher.*run)("Show");
        (*dispatcher.*run)("Hide");
        // Show held twice, between, twice; the removal takes the first and leaves between, twice.
        // The callback never added and the name Idle remove nothing, and the copy under Hide is
        // untouched, which gives the third line.
        EXPECT_THAT(TakeInfos(), ElementsAre("between", "twice", "twice")) << list;
    }
}

TEST_F(ViewAnimatorTest, CallsFromContentReachTheCopysOwnObjects) {
    const auto source = Spawn(R"({"name": "View", "children": [{"name": "Lamp"}], "components": [
        {"type": "Ostwick.ApplicationCore.ViewAnimationEventDispatcher", "OnAnimationComplete": {"calls": [
            {"target": {"object": "View/Lamp"}, "method": "SetActive", "argument": false}]}}]})");
    const auto copy = Instantiate(source);
    // With no animator on the object the play completes inside this call, so no step is needed
    // before the lamps are checked. The lamp of the source must stay active, which shows that the
    // copied call was turned to the copy's own lamp.
    copy->GetComponent<ViewAnimationEventDispatcher>()->Play("Show", 0, 0);
    EXPECT_FALSE(copy->GetTransform()->Find("Lamp")->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(source->GetTransform()->Find("Lamp")->GetGameObject()->ActiveSelf());
}

// The call without a target must not fall back to the view itself, hence the check that the view
// is still active. The lamp is switched off by the third call, so the failure of the second does
// not end the list.
TEST_F(ViewAnimatorTest, AContentCallWithoutTargetIsSkippedAndOneToAnUnknownMethodIsReported) {
    const auto view = Spawn(R"({"name": "View", "children": [{"name": "Lamp"}], "components": [
        {"type": "Ostwick.ApplicationCore.ViewAnimationEventDispatcher", "OnAnimationComplete": {"calls": [
            {"method": "SetActive", "argument": false},
            {"target": {"object": "View/Lamp"}, "method": "Blink"},
            {"target": {"object": "View/Lamp"}, "method": "SetActive", "argument": false}]}}]})");
    view->GetComponent<ViewAnimationEventDispatcher>()->Play("Show", 0, 0);
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_FALSE(view->GetTransform()->Find("Lamp")->GetGameObject()->ActiveSelf());
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr(R"(has no method "Blink".)")));
}

TEST_F(ViewAnimatorTest, TheNearestAnimatorsBelowATransformAreFoundThroughPlainObjects) {
    const auto root = GameObject::Create("Root");
    const auto plain = GameObject::Create("Plain");
    plain->GetTransform()->SetParent(root->GetTransform());
    plain->SetActive(false);
    const auto deep = SpawnView({}, plain->GetTransform());
    // Sits below deep, so it must be absent from the result: the search goes down through Plain,
    // although inactive, but stops at the first view animator on each branch.
    SpawnView({}, deep->GetTransform());
    const auto direct = SpawnView({}, root->GetTransform());
    EXPECT_THAT(ViewAnimator::GetHierarchyViewAnimators(root->GetTransform()), ElementsAre(deep, direct));
}

TEST_F(ViewAnimatorTest, ADispatcherSetSoReplaysItsAnimationOnEnable) {
    const auto view = Spawn(R"({"name": "View", "components": [
        {"type": "Zendra.Animator", "controller": {"asset": "States"}},
        {"type": "Ostwick.ApplicationCore.ViewAnimationEventDispatcher", "_playCurrentAnimationOnEnable": true,
            "_playCurrentAnimationElapsedTimeOnEnable": 0.5}]})");
    const auto animator = view->GetComponent<Animator>();
    view->GetComponent<ViewAnimationEventDispatcher>()->Play("Hide", 0, 0);
    StepSeconds(1);
    // After one second a clip of half a second stands near 2, so the 0.5 seen later is not left
    // over from the first play. That 0.5 is a share of the clip, 0.25 seconds into it; taken as
    // seconds it would read 1.
    EXPECT_GT(animator->CurrentState().normalizedTime, 1);
    view->SetActive(false);
    view->SetActive(true);
    EXPECT_EQ(animator->CurrentState().name, "Hide");
    EXPECT_FLOAT_EQ(animator->CurrentState().normalizedTime, 0.5f);
}

TEST_F(ViewAnimatorTest, ADispatcherThatCodeAddedHasNoNameUntilItPlaysOne) {
    using Dispatcher = ViewAnimationEventDispatcher;
    const auto host = GameObject::Create("Host");
    const auto probe = host->AddComponent<NameProbe>();
    const auto dispatcher = host->AddComponent<Dispatcher>();
    const Type& type = dispatcher->GetType();
    // Puts a call into the event through its registered members. The call has no argument of its
    // own, so the probe is handed the animation's name.
    TypeOf<Ref<ZendraAnimationEvent>>().FindMember("calls")->Set(
        type.FindMember("OnAnimationComplete")->Get(dispatcher),
        Value::Of(std::vector{ZendraAnimationEvent::Call{probe, "Note", {}}}));
    type.FindMember("_playCurrentAnimationOnEnable")->Set(dispatcher, true);
    const auto nameInProcess = [&] { return type.FindMember("_currentAnimationNameInProcess")->Get(dispatcher); };

    // Without an animator, the replay completes at once, under no name.
    host->SetActive(false);
    host->SetActive(true);
    EXPECT_TRUE(nameInProcess().IsNone());
    dispatcher->Play("Show", 0, 0);
    EXPECT_EQ(nameInProcess(), Value("Show"));
    EXPECT_THAT(TakeInfos(), ElementsAre("none", "'Show'"));
}

TEST_F(ViewAnimatorTest, ACascadeEndsWithItsSlowestPartUnlessItIsCancelled) {
    const auto view = SpawnView(R"("_playAnimationWithHierarchy": true, "_playAnimationOnlyActiveChilds": true,)");
    const auto instant = GameObject::Create()->AddComponent<ViewAnimator>();
    instant->GetTransform()->SetParent(view->GetTransform());
    // At half speed this clip takes 1 second, against 0.5 for the view itself, so the cascade ends
    // between 0.9 and 1.1. The part without an animator and the inactive one must not hold it
    // back.
    SpawnView({}, view->GetTransform(), 0.5f);
    SpawnView({}, view->GetTransform())->GetGameObject()->SetActive(false);

    Play(view, "Show");
    EXPECT_THAT(InfosAfter(0.9f), IsEmpty());
    EXPECT_THAT(InfosAfter(0.2f), ElementsAre("Show ended"));

    // Show replaces Hide after a single step, so Hide reports only its cancellation. Its task must
    // complete all the same, or a caller that awaits it would hang.
    const Task<> hiding = view->RunProcessPlayAnimation("Hide", 0, Say("Hide ended"), Say("Hide cancelled"));
    Step();
    Play(view, "Show");
    EXPECT_THAT(InfosAfter(1.1f), ElementsAre("Hide cancelled", "Show ended"));
    EXPECT_TRUE(hiding.IsCompleted());
}

TEST_F(ViewAnimatorTest, ALimitedCascadeSkipsOtherNamesAndStartedStatesUnlessItRestarts) {
    struct Case {
        const char* settings;
        std::vector<std::string> nestedPlays;
    };
    // The view plays Show, Show, Hide. Limited to Show, the nested view skips the second Show,
    // which has started already, and Hide, which is another name; with restart it plays Show
    // twice; without a limit it follows all three.
    const Case cases[] = {
        {R"("_playAnimationWithHierarchyOnlyWithAnimation": "Show",)", {"Show"}},
        {R"("_playAnimationWithHierarchyOnlyWithAnimation": "Show",
            "_playAnimationWithHierarchyOnlyWithAnimationNeedRestartIfAlreadyStartedAnimation": true,)",
         {"Show", "Show"}},
        {"", {"Show", "Show", "Hide"}},
    };
    for (const auto& [settings, nestedPlays] : cases) {
        const auto view = SpawnView(fmt::format(R"("_playAnimationWithHierarchy": true, {})", settings));
        SpawnView({}, view->GetTransform())->OnAnimationEvent += [](const std::string& name) { Log::Info(name); };
        for (const char* name : {"Show", "Show", "Hide"})
            view->PlayAnimation(name, 0, {}, {});
        EXPECT_EQ(TakeInfos(), nestedPlays) << settings;
    }
}

TEST_F(ViewAnimatorTest, OnlyTheNewestPlayOfAHiddenViewIsReplayed) {
    const auto parent = GameObject::Create();
    const auto view = SpawnView({}, parent->GetTransform());
    // Twice in one frame, while the first waiting component is still there.
    for (int round = 0; round < 2; ++round) {
        // Hiding the parent makes the plays wait. Idle replaces Hide in round 0, and Show does in
        // round 1. A play replaced while it waits reports nothing, so Hide never appears, whereas
        // Idle was replayed and is then cancelled.
        parent->SetActive(false);
        Play(view, "Hide");
        Play(view, round == 0 ? "Idle" : "Show");
        parent->SetActive(true);
    }
    EXPECT_THAT(InfosAfter(0.6f), ElementsAre("Idle cancelled", "Show ended"));
    EXPECT_FALSE(view->GetComponent<View_WaitOnEnableComponent>());
}

TEST_F(ViewAnimatorTest, APlayReplayedAsItsViewAppearsReachesAnAnimatorThatWakesLater) {
    // The view animator's object wakes first, and its replay meets a dispatcher that has not woken yet.
    const auto root = Spawn(R"({"name": "Root", "active": false, "children": [{"name": "View", "components": [
            {"type": "Ostwick.ApplicationCore.ViewAnimator", "_animator": {"object": "Root/View/Body"}}],
        "children": [{"name": "Body", "components": [{"type": "Zendra.Animator", "controller": {"asset": "States"}},
            {"type": "Ostwick.ApplicationCore.ViewAnimationEventDispatcher"}]}]}]})");
    const auto view = root->GetTransform()->Find("View")->GetComponent<ViewAnimator>();
    // Before its object appears, the dispatcher has taken no animator, so that a play on it ends at once.
    const auto dispatcher = root->GetTransform()->Find("View/Body")->GetComponent<ViewAnimationEventDispatcher>();
    dispatcher->Play("Hide", 0, 0, [](const std::string& name) { Log::Info(name + " ended at once"); }, {});
    EXPECT_THAT(TakeInfos(), ElementsAre("Hide ended at once"));
    Play(view, "Show");
    root->SetActive(true);
    // No step has run since the activation, so the replay must have reached the animator during
    // it. The end then comes between 0.4 and 0.6 seconds, where a dispatcher without an animator
    // would have ended the play at once.
    EXPECT_EQ(view->GetAnimator()->CurrentState().name, "Show");
    EXPECT_THAT(InfosAfter(0.4f), IsEmpty());
    EXPECT_THAT(InfosAfter(0.2f), ElementsAre("Show ended"));
}

TEST_F(ViewAnimatorTest, TheQueuePlaysInTurnAndOutlivesAFailure) {
    const auto view = SpawnView(R"("_queueWaitEndAnimationForStartNext": true,)");
    Play(view, "Show");
    // The null first argument makes this entry fail with the one NullReference taken below, and
    // the queue goes on to Hide.
    view->PlayAnimationQueue(nullptr, "Show", 0, {}, {});
    Play(view, "Hide");
    // No name is current yet, as the queue has not started its first entry. Played together, both
    // clips would end by 0.5 seconds; in turn, Hide ends just after 1.0, between the two looks.
    EXPECT_EQ(view->CurrentAnimationName(), std::nullopt);
    EXPECT_THAT(InfosAfter(0.9f), ElementsAre("Show ended"));
    EXPECT_THAT(InfosAfter(0.3f), ElementsAre("Hide ended"));
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("NullReference")));

    Play(view, "Show");
    Play(view, "Hide");
    EXPECT_THAT(InfosAfter(0.7f), ElementsAre("Show ended"));
    // Hide is under way by now, and destroying the view must drop it without an ended or a
    // cancelled line.
    Destroy(view->GetGameObject());
    EXPECT_THAT(InfosAfter(1), IsEmpty());
}

TEST_F(ViewAnimatorTest, ThePlayNodeReplacesEarlierPlaysByEventType) {
    // The graph's loop enters the node with Show and then with the second name. With
    // NewEnterNewEvent each entry reports for itself: Hide interrupts Show, while a second Show
    // lets both complete. With the other two types a single complete is heard and no interrupt.
    const std::tuple<const char*, const char*, std::vector<std::string>> cases[] = {
        {"NewEnterNewEvent", "Hide", {"interrupt", "complete"}},
        {"NewEnterNewEvent", "Show", {"complete", "complete"}},
        {"OneEventOnGraph", "Hide", {"complete"}},
        {"OneEventOnGraph", "Show", {"complete"}},
        {"OneEventOnGameObject", "Show", {"complete"}},
    };
    for (const auto& [eventType, second, expected] : cases) {
        RunGraph(fmt::format(R"({{"start": {{"type": "Zendra.Start", "next": {{"trigger": "each.enter"}}}},
            "each": {{"type": "Zendra.ForEach", "inputs": {{"collection": ["Show", "{}"]}}, "next": {{"body": "play.enter"}}}},
            "this": {{"type": "Zendra.This"}},
            "play": {{"type": "Ostwick.ApplicationCore.ViewAnimationEventDispatcherPlay", "settings": {{"eventType": "{}"}},
                "inputs": {{"dispatcher": {{"from": "this.self"}}, "eventName": {{"from": "each.item"}}}},
                "next": {{"onComplete": "complete.enter", "onInterrupt": "interrupt.enter"}}}},
            "complete": {{"type": "Test.Log", "inputs": {{"value": "complete"}}}},
            "interrupt": {{"type": "Test.Log", "inputs": {{"value": "interrupt"}}}}}})",
                             second, eventType),
                 SpawnView()->GetGameObject());
        EXPECT_EQ(InfosAfter(0.7f), expected) << eventType << " " << second;
    }
}

TEST_F(ViewAnimatorTest, ThePlayNodeGivenNoNamePlaysNone) {
    // The content call has no argument, so it passes on the name of the play. That must arrive as
    // absent and not as empty text, and before the node's own completion.
    const auto host = Spawn(R"({"name": "Host", "components": [{"type": "Test.NameProbe"},
        {"type": "Ostwick.ApplicationCore.ViewAnimationEventDispatcher", "OnAnimationComplete": {"calls": [
            {"target": {"object": "Host", "component": "Test.NameProbe"}, "method": "Note"}]}}]})");
    RunGraph(R"({"start": {"type": "Zendra.Start", "next": {"trigger": "play.enter"}},
        "this": {"type": "Zendra.This"},
        "play": {"type": "Ostwick.ApplicationCore.ViewAnimationEventDispatcherPlay",
            "inputs": {"dispatcher": {"from": "this.self"}}, "next": {"onComplete": "complete.enter"}},
        "complete": {"type": "Test.Log", "inputs": {"value": "complete"}}})",
             host);
    // Without an animator, the play completes at once: the content's call hears no name, and the node goes on.
    Step();
    EXPECT_THAT(TakeInfos(), ElementsAre("none", "complete"));
}

TEST_F(ViewAnimatorTest, TheRegisterNodesFollowAName) {
    const auto view = SpawnView();
    // The first node gets no event name; one NullReference failure is expected, and its exit still
    // leads on to the other two. Those follow Show, so the play of Hide logs nothing. The end node
    // has onceCall set, so the second end of Show is silent.
    RunGraph(R"({"start": {"type": "Zendra.Start", "next": {"trigger": "event.enter"}},
        "event": {"type": "Ostwick.ApplicationCore.ViewAnimationEventDispatcherRegisterOnEvent", "next": {"exit": "starts.enter"}},
        "starts": {"type": "Ostwick.ApplicationCore.ViewAnimationEventDispatcherRegisterOnAnimationStart",
            "inputs": {"animationName": "Show"}, "next": {"exit": "ends.enter", "onComplete": "started.enter"}},
        "ends": {"type": "Ostwick.ApplicationCore.ViewAnimationEventDispatcherRegisterOnAnimationEnd",
            "settings": {"onceCall": true}, "inputs": {"animationName": "Show"}, "next": {"onComplete": "ended.enter"}},
        "started": {"type": "Test.Log", "inputs": {"value": "started"}},
        "ended": {"type": "Test.Log", "inputs": {"value": "ended"}}})",
             view->GetGameObject());
    for (const char* name : {"Show", "Hide", "Show"}) {
        view->PlayAnimation(name, 0, {}, {});
        StepSeconds(0.6f);
    }
    EXPECT_THAT(TakeInfos(), ElementsAre("started", "ended", "started"));
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("NullReference")));
}

} // namespace
} // namespace Ostwick::ApplicationCore
