/*
 * Runs the view system frame by frame with views, parts, toggles, buttons, graphs and cameras that
 * are written as content text. Most tests use a fixture that spawns a manager with the layer
 * "Windows" and registers content for the views A, B and C, which a test then loads by key.
 * Loading and animations take several frames, so a test steps the engine before it looks, and a
 * step much shorter than a clip is meant to land in the middle of a play. Order and outcome of
 * plays are read from a list of notes that the completion and interruption callbacks fill. Members
 * without a public way in are reached by name through the type's reflection.
 */
#include "appcore/animation/view_animator.h"
#include "appcore/cameras/environment_camera.h"
#include "appcore/controllers/view_controllers.h"
#include "appcore/variables/variables_storage_center.h"
#include "appcore/views/application_view_manager.h"
#include "appcore/views/view_layout.h"
#include "engine/audio/audio_listener.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "support/ui_test.h"
#include "ui/layout/rect_transform_extensions.h"
#include "ui/toggles/active_camera_for_raycast.h"

namespace Ostwick::ApplicationCore {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// More frames than "Show" or "Hide" takes.
constexpr int clipFrames = 40;

/// In content, "~" stands for this library's namespace.
std::string Qualified(std::string_view content) {
    // Replaces each tilde in the text, also inside names and values, so content that passes
    // through here cannot hold one of its own. It comes last, after other text has been filled in,
    // so that inserted pieces are covered too.
    return Text::Replace(content, "~", "Ostwick.ApplicationCore.");
}

// Gives each test a manager and three views that are registered but not yet loaded. A view's parts
// are moved out to the layer once it is loaded, so tests keep references to the parts instead of
// searching below the view.
class ViewsTest : public Zendra::Testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Spawn(Qualified(R"({"name": "Manager", "components": [{"type": "~ApplicationViewManager",
                "_layersContainer": {"object": "Manager/View/Layers"}, "_layers": [{"object": "Manager/View/Layers/Windows"}]}],
            "children": [{"name": "View", "children": [{"name": "Layers", "components": [{"type": "~ViewChild"}],
                "children": [{"name": "Windows", "components": [{"type": "~ViewLayer", "applicationViewManager": {"object": "Manager"}}]}]}]}]})"));
        for (const char* key : {"A", "B", "C"})
            AddView(key);
    }

    /// A view of one part, which takes half a second to show or hide; a queued part plays each animation only once the
    /// one before has ended.
    void AddView(const std::string& key, bool queued = false) {
        // The text is filled in three passes: formatting puts in `queued` and turns the doubled
        // braces into single ones, then the key replaces "KEY", then the tilde is resolved. With
        // the key "A", "KEYPart" becomes "APart", both as the child's name and in the references
        // to it.
        AddContent(key, Qualified(Text::Replace(fmt::format(R"({{"template": {{"name": "KEY", "components": [
                {{"type": "~View", "_layerName": "Windows", "_viewChilds": [{{"object": "KEYPart"}}]}}],
            "children": [{{"name": "KEYPart", "components": [
                {{"type": "Zendra.Animator", "controller": {{"layers": [{{"states": [{{"name": "Idle"}},
                    {{"name": "Show", "clip": {{"name": "Show", "length": 0.5}}}},
                    {{"name": "Hide", "clip": {{"name": "Hide", "length": 0.5}}}}]}}]}}}},
                {{"type": "~ViewAnimator", "_queueWaitEndAnimationForStartNext": {}, "_animator": {{"object": "KEYPart"}}}},
                {{"type": "~ViewChild", "_viewAnimator": {{"object": "KEYPart"}}}}]}}]}}}})",
                                                            queued),
                                                "KEY", key)));
    }

    Ref<View> Load(const std::string& key) {
        // Tells "not answered yet" from "answered with nothing". A failed load also calls back,
        // with an empty reference, and must end the waiting as well.
        std::optional<Ref<View>> loaded;
        ApplicationViewManager::GetOrLoadView(key, [&](const Ref<View>& view) { loaded = view; });
        EXPECT_TRUE(StepUntil([&] { return loaded.has_value(); }));
        // Gives the new view some frames of its own before the test goes on, so that what it sets
        // up after loading is in place.
        Step(3);
        return loaded.value();
    }

    // Goes by the first part, because that is the object a hide switches off; the view's own
    // object says nothing about it. The view must have at least one part.
    static bool IsShown(const Ref<View>& view) {
        return view->ViewChilds().at(0)->GetGameObject()->ActiveInHierarchy();
    }
    // The callback writes to the fixture, so it must not run after the test has ended. The order
    // of the notes is the order in which plays ended.
    Callback<> Note(std::string what) {
        return [this, what] { notes.push_back(what); };
    }

    std::vector<std::string> notes;
};

TEST_F(ViewsTest, AViewLoadsOnceAndItsPartsStackInItsLayer) {
    std::vector<Ref<View>> told;
    // Both requests are made before a frame has been stepped. They have to share one load, so both
    // hear of the same view.
    for (int i = 0; i < 2; ++i)
        ApplicationViewManager::GetOrLoadView("A", [&](const Ref<View>& view) { told.push_back(view); });
    const auto a = Load("A");
    const auto b = Load("B");
    EXPECT_THAT(told, ElementsAre(a, a));

    const auto back = a->ViewChilds().at(0);
    const auto front = b->ViewChilds().at(0);
    EXPECT_EQ(back->GetTransform()->Parent()->Name(), "Windows");
    EXPECT_EQ(a->GetTransform()->Parent()->Name(), "ViewsContainer");
    // B was loaded after A, so its part lies one plane higher. Moving A to the end of the views
    // turns this round, which is checked a frame later.
    EXPECT_EQ(front->CurrentOrderPlane(), back->CurrentOrderPlane() + 1);
    a->SetSiblingLast();
    Step();
    EXPECT_EQ(back->CurrentOrderPlane(), front->CurrentOrderPlane() + 1);
    // Its parts take their planes from the layer, also when the view's own children change.
    Spawn(R"({"name": "Extra"})")->GetTransform()->SetParent(a->GetTransform(), false);
    Step();
    EXPECT_EQ(back->CurrentOrderPlane(), front->CurrentOrderPlane() + 1);

    Destroy(a->GetGameObject());
    Step(2);
    // The part sits under the layer and not under the view, so it does not go just because its
    // parent does. The view has to take it along.
    EXPECT_FALSE(back);
    EXPECT_TRUE(Load("A"));
}

TEST_F(ViewsTest, AFailedLoadIsRetriedByTheNextRequest) {
    // No content has this key yet. The request is answered with an empty reference and a reported
    // failure, and that outcome must not be remembered for the key.
    EXPECT_FALSE(Load("Late"));
    EXPECT_THAT(TakeFailures(), Not(IsEmpty()));
    AddView("Late");
    EXPECT_TRUE(Load("Late"));
}

TEST_F(ViewsTest, AViewWaitsForItsOwnAnimatorAndIsLoadedAnewOnceItDestroyedItselfAfterHide) {
    AddContent("Once", Qualified(R"({"template": {"name": "Once", "components": [
            {"type": "Zendra.Animator", "controller": {"layers": [{"states": [{"name": "Idle"},
                {"name": "Show", "clip": {"length": 1}}, {"name": "Hide", "clip": {"length": 1}}]}]}},
            {"type": "~ViewAnimator", "_animator": {"object": ""}},
            {"type": "~View", "_layerName": "Windows", "_destroyAfterHide": true, "_viewAnimator": {"object": ""},
                "_viewChilds": [{"object": "OncePart"}]}],
        "children": [{"name": "OncePart", "components": [{"type": "~ViewChild"}]}]}})"));
    const auto view = Load("Once");
    view->PlayAnimation("Show", 0, Note("shown"), nullptr);
    EXPECT_EQ(view->GetComponent<Animator>()->CurrentState().name, "Show");
    // These frames are more than half a second but less than this view's clip of one second. The
    // part has no animator and so nothing to wait for; the missing note shows that the view waits
    // for its own animator.
    Step(clipFrames);
    EXPECT_THAT(notes, IsEmpty());
    Step(clipFrames);
    EXPECT_THAT(notes, ElementsAre("shown"));
    view->PlayAnimation("Hide", 0, Note("hidden"), nullptr);
    // Long enough for the one-second hide and for the view to destroy itself after it.
    Step(3 * clipFrames);
    EXPECT_THAT(notes, ElementsAre("shown", "hidden"));
    // The reference turns false once its object is destroyed, so the next request must load a new
    // view and not hand out this one.
    EXPECT_FALSE(view);
    const auto again = Load("Once");
    EXPECT_TRUE(again);
    EXPECT_NE(again, view);
}

TEST_F(ViewsTest, TheFirstManagerStaysAndOnlyViewsWithALayerJoinOne) {
    const auto first = ApplicationViewManager::Instance();
    const auto second = Spawn(Qualified(R"({"name": "Second", "components": [{"type": "~ApplicationViewManager"}],
        "children": [{"name": "Inside"}]})"));
    // The surplus manager's children are off at once, before its object is gone, so they are not
    // active in the meantime. The object itself is gone within two frames.
    EXPECT_FALSE(second->GetTransform()->Find("Inside")->GetGameObject()->ActiveSelf());
    Step(2);
    EXPECT_FALSE(second);
    std::vector<Ref<ApplicationViewManager>> told;
    ApplicationViewManager::GetOrWaitAddition(
        [&](const Ref<ApplicationViewManager>& manager) { told.push_back(manager); });
    // No frame has been stepped since the request: with a manager present, the answer comes during
    // the call.
    EXPECT_THAT(told, ElementsAre(first));

    AddContent("Bare", R"({"template": {"name": "Bare"}})");
    // The content exists but carries no view component, which counts as a failed load and is
    // reported by key.
    EXPECT_FALSE(Load("Bare"));
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr(R"(The content "Bare" is no view.)")));

    AddContent("Lost",
               Qualified(R"({"template": {"name": "Lost", "components": [{"type": "~View", "_layerName": "Nowhere",
        "_viewChilds": [{"object": "LostPart"}]}], "children": [{"name": "LostPart", "components": [{"type": "~ViewChild"}]}]}})"));
    // An unknown layer is reported but does not fail the load. The view is handed out, and its
    // part stays below it because there is no layer to move it to.
    const auto lost = Load("Lost");
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("finds no usable layer \"Nowhere\".")));
    EXPECT_EQ(lost->ViewChilds().at(0)->GetTransform()->Parent(), lost->GetTransform());
    // Without a parent, the view keeps its place among the scene's roots.
    const int place = lost->GetTransform()->SiblingIndex();
    // Adds a root behind the view. If the call below moved the view among the roots, its index
    // would grow.
    Spawn(R"({"name": "Later"})");
    lost->SetSiblingLast();
    EXPECT_EQ(lost->GetTransform()->SiblingIndex(), place);
}

TEST_F(ViewsTest, APlayEndsWithItsPartsOrIsInterrupted) {
    // A queued part still ends the show that the hide cut short on the view, which stays cut all the same.
    AddView("Queued", true);
    for (const char* key : {"A", "Queued"}) {
        SCOPED_TRACE(key);
        notes.clear();
        const auto view = Load(key);
        view->PlayAnimation("Show", 0, Note("shown"), Note("show cut"));
        // Ten frames end well inside the half second of "Show", so nothing may have been noted
        // yet.
        Step(10);
        EXPECT_THAT(notes, IsEmpty());
        Step(clipFrames);
        view->PlayAnimation("Show", 0, Note("shown again"), Note("show cut"));
        Step(10);
        view->PlayAnimation("Hide", 0, Note("hidden"), Note("hide cut"));
        Step(10);
        // In the middle of the hide the part must still be active, or the animation could not be
        // seen.
        EXPECT_TRUE(IsShown(view));
        // The queued part plays the rest of "Show" first and "Hide" after it, so up to two clips
        // have to fit in here.
        Step(2 * clipFrames);
        // Each play ends in just one of its two callbacks. The second show was cut, so "shown
        // again" is missing, and the hide ran through, so "hide cut" is missing.
        EXPECT_THAT(notes, ElementsAre("shown", "show cut", "hidden"));
        EXPECT_FALSE(IsShown(view));
    }
}

TEST_F(ViewsTest, AHideStartedFromTheEndOfShowSwitchesThePartOff) {
    const auto view = Load("A");
    const auto part = view->ViewChilds().at(0);
    // The hide starts while the show is still reporting its end. What the part clears up after the
    // show must not wipe out the play that began in between, or the hide would neither be noted
    // nor switch the part off.
    part->PlayAnimation("Show", 0, [&] { part->PlayAnimation("Hide", 0, Note("hidden"), nullptr); }, nullptr);
    Step(2 * clipFrames);
    EXPECT_THAT(notes, ElementsAre("hidden"));
    EXPECT_FALSE(IsShown(view));
}

TEST_F(ViewsTest, TabsTappedDuringAShowLeaveOnlyTheLastOpen) {
    struct Case {
        const char* group;
        bool allowSwitchOff;
        /// Tabs of the group, each with the view of its name.
        std::vector<std::string> tabs;
        /// Tapped five frames apart, while the first one's view shows.
        std::vector<std::string> taps;
        // The view that is passed over on the way; its part must not be found in the scene at the
        // end.
        const char* neverShown;
    };
    // In "Tabs", B is overtaken by C before A has finished, so A goes and C comes. In "Loose", D
    // is left for E and tapped again while it still shows, so D stays and E never gets its turn.
    const Case cases[] = {
        {"Tabs", false, {"A", "B", "C"}, {"A", "B", "C"}, "B"},
        // Back to the tab still showing: hiding it on the way would take its toggle off, as the group allows.
        {"Loose", true, {"D", "E"}, {"D", "E", "D"}, "E"},
    };
    AddView("D");
    AddView("E");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.group);
        std::vector<std::string> tabs;
        for (const std::string& key : test.tabs) {
            tabs.push_back(Text::Replace(
                Text::Replace(
                    R"({"name": "KEY", "components": [{"type": "Zendra.Toggle", "isOn": false, "group": {"object": "GROUP"}},
                {"type": "~ToggleViewControllerComponent", "_viewAssetKeys": ["KEY"], "_waitViewAnimationEndOtherToggle": true}]})",
                    "KEY", key),
                "GROUP", test.group));
        }
        // The object gets the name that replaced "GROUP" in the tabs, since the toggles refer to
        // their group by that path.
        const auto group = Spawn(Qualified(fmt::format(
            R"({{"name": "{}", "components": [{{"type": "~BetterToggleGroup", "allowSwitchOff": {}}}], "children": [{}]}})",
            test.group, test.allowSwitchOff, Text::Join(tabs, ","))));
        // Loads the first view in advance, so that its show starts with the first tap and the
        // later taps fall into it. Otherwise they could fall into the loading.
        const auto first = Load(test.taps.front());
        const auto betterGroup = group->GetComponent<BetterToggleGroup>();
        const auto tab = [&](const std::string& key) {
            return group->GetTransform()->Find(key)->GetComponent<Toggle>();
        };
        EXPECT_FALSE(betterGroup->GetActiveToggle());
        for (const std::string& key : test.taps) {
            tab(key)->SetIsOn(true);
            // With at most three taps, the last comes ten frames after the first, still inside the
            // first view's half-second show.
            Step(5);
        }
        // Covers the rest of the first show, the hide that follows it, and the loading and showing
        // of the last tab's view.
        Step(4 * clipFrames);
        const std::string& last = test.taps.back();
        EXPECT_EQ(betterGroup->GetActiveToggle(), tab(last));
        EXPECT_TRUE(tab(last)->IsOn());
        // The first view stays if it was also the last one tapped: true for D in "Loose", false
        // for A in "Tabs".
        EXPECT_EQ(IsShown(first), test.taps.front() == last);
        EXPECT_FALSE(SceneManager::FindObject(std::string(test.neverShown) + "Part"));
        EXPECT_TRUE(IsShown(Load(last)));
        if (test.allowSwitchOff) {
            // With no tab on, the view shown last stays.
            tab(last)->SetIsOn(false);
            Step(clipFrames);
            EXPECT_FALSE(betterGroup->GetActiveToggle());
            EXPECT_TRUE(IsShown(Load(last)));
        }
    }
}

/// An object named `name` whose view animator plays "Show" and "Hide" of half a second; `path` finds it in the scene.
std::string AnimatedObject(std::string_view name, std::string_view path, bool withViewChild) {
    // Starts with its own comma, so that it can follow the other components directly; without a
    // view child, nothing is added.
    const std::string viewChild =
        withViewChild ? fmt::format(R"(, {{"type": "~ViewChild", "_viewAnimator": {{"object": "{}"}}}})", path) : "";
    // The result still contains the tilde, so the caller has to pass it through Qualified. Its
    // braces are single by now, and it can be inserted into another format call because arguments
    // are not parsed again.
    return fmt::format(R"({{"name": "{}", "components": [
            {{"type": "Zendra.Animator", "controller": {{"layers": [{{"states": [{{"name": "Idle"}},
                {{"name": "Show", "clip": {{"length": 0.5}}}}, {{"name": "Hide", "clip": {{"length": 0.5}}}}]}}]}}}},
            {{"type": "~ViewAnimator", "_animator": {{"object": "{}"}}}}{}]}})",
                       name, path, viewChild);
}

/// "Root" with the part "Root/Part" and a tab whose toggle controller shows and hides it; `setting` is one more member
/// of the controller.
std::string TabOverAPart(bool isOn, std::string_view setting) {
    // The template puts a comma after `setting`, so it must be one complete member without a comma
    // of its own. The target is found by the path "Root/Part", so "Root" has to stay at the top of
    // the scene.
    return Qualified(fmt::format(R"({{"name": "Root", "children": [{},
        {{"name": "Tab", "components": [{{"type": "Zendra.Toggle", "isOn": {}}},
            {{"type": "~ToggleViewControllerComponent", {},
                "_viewChildOrViewAnimatorTargets": [{{"object": "Root/Part"}}]}}]}}]}})",
                                 AnimatedObject("Part", "Root/Part", true), isOn, setting));
}

TEST_F(ViewsTest, AToggleOpensAndClosesEachKindOfTarget) {
    // Sets up three kinds of target: "Plain" has no animation, "Animated" has a view animator, and
    // "Part" also has a view child. Nothing is ever stored under "Unset", and the check for
    // failures at the end shows that closing passes over such a key quietly.
    const auto root = Spawn(Qualified(fmt::format(R"({{"name": "Root", "children": [
        {{"name": "Plain", "active": false}}, {}, {},
        {{"name": "Tab", "components": [{{"type": "Zendra.Toggle", "isOn": false}},
            {{"type": "~ToggleViewControllerComponent", "_viewAssetKeysOnlyForClose": ["Shelf", "Unset"],
                "_viewChildOrViewAnimatorTargets": [{{"object": "Root/Plain"}}, {{"object": "Root/Animated"}}, {{"object": "Root/Part"}}]}}]}},
        {{"name": "Closer", "components": [{{"type": "Zendra.Toggle", "isOn": false}},
            {{"type": "~ToggleViewControllerComponent", "_viewAssetKeysOnlyForClose": ["Shelf"]}}]}}]}})",
                                                  AnimatedObject("Animated", "Root/Animated", false),
                                                  AnimatedObject("Part", "Root/Part", true))));
    const auto shelf = Spawn(Qualified(AnimatedObject("Shelf", "Shelf", false)));
    // "Shelf" lies outside "Root" and is not a target, so the controllers can reach it through the
    // variable store alone.
    VariablesStorageCenter::SetGameObject("Shelf", shelf);
    const auto find = [&](std::string_view name) { return root->GetTransform()->Find(name)->GetGameObject(); };
    const auto plain = find("Plain");
    const auto animated = find("Animated")->GetComponent<ViewAnimator>();
    const auto part = find("Part")->GetComponent<ViewChild>();
    const auto shelved = shelf->GetComponent<ViewAnimator>();
    const auto tab = find("Tab")->GetComponent<Toggle>();
    const auto controller = tab->GetComponent<ToggleViewControllerComponent>();

    tab->SetIsOn(true);
    EXPECT_TRUE(plain->ActiveSelf());
    // Each target came to the front in its turn.
    std::vector<std::string> order;
    for (const auto& child : root->GetTransform()->Children())
        order.push_back(child->Name());
    // The children began as Plain, Animated, Part, Tab, Closer. Moving Plain, Animated and Part to
    // the end, one after the other, leaves Tab and Closer at the front and the targets in their
    // listed order.
    EXPECT_THAT(order, ElementsAre("Tab", "Closer", "Plain", "Animated", "Part"));
    EXPECT_EQ(animated->CurrentAnimationName(), "Show");
    EXPECT_EQ(part->CurrentAnimation(), "Show");
    // A key that is listed for closing must not be played when the toggle opens.
    EXPECT_EQ(shelved->CurrentAnimationName(), std::nullopt);
    EXPECT_FALSE(tab->Interactable());
    // Only a view child leads back to its controller.
    const auto link = part->GetComponent<ToggleViewControllerTargetComponent>();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->toggleViewControllerComponent, controller);
    EXPECT_FALSE(animated->GetComponent<ToggleViewControllerTargetComponent>());
    Step(clipFrames);

    // Hiding through the controller has to do all that a turn-off does: the toggle goes off, plain
    // objects vanish at once, and the animated targets and the stored object start "Hide". The
    // callback waits until the clips are over.
    controller->Hide(Note("hidden"), 0);
    EXPECT_FALSE(tab->IsOn());
    EXPECT_FALSE(plain->ActiveSelf());
    EXPECT_EQ(animated->CurrentAnimationName(), "Hide");
    EXPECT_EQ(part->CurrentAnimation(), "Hide");
    EXPECT_EQ(shelved->CurrentAnimationName(), "Hide");
    Step(10);
    EXPECT_THAT(notes, IsEmpty());
    Step(clipFrames);
    EXPECT_THAT(notes, ElementsAre("hidden"));
    EXPECT_TRUE(tab->Interactable());

    // A stored object that is hiding already counts as closed.
    find("Closer")->GetComponent<ToggleViewControllerComponent>()->Hide(Note("closed"), 0);
    // Checked without a step in between, so the callback must have run during the call.
    EXPECT_THAT(notes, ElementsAre("hidden", "closed"));
    EXPECT_THAT(TakeFailures(), IsEmpty());
}

TEST_F(ViewsTest, AToggleThatNoGroupGovernsOpensItsOwnTargetsAndStaysLockedWhileOn) {
    struct Case {
        const char* name;
        bool inGroup;
        bool waitsForGroup;
    };
    // Neither row has both a group and the setting to wait for it. In both, the controller has to
    // act on its own targets by itself.
    const Case cases[] = {
        {"set to wait for a group it is not in", false, true},
        {"in a group, not set to wait for it", true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The group allows all its tabs to be off; without that, the turn-off further down could
        // be refused in the row that has a group.
        const auto root =
            Spawn(Qualified(fmt::format(R"({{"name": "Root", "components": [
                {{"type": "~BetterToggleGroup", "allowSwitchOff": true}}], "children": [{{"name": "Lamp", "active": false}},
            {{"name": "Tab", "components": [{{"type": "Zendra.Toggle", "isOn": false{}}},
                {{"type": "~ToggleViewControllerComponent", "_waitViewAnimationEndOtherToggle": {},
                    "_viewChildOrViewAnimatorTargets": [{{"object": "Root/Lamp"}}]}}]}}]}})",
                                        test.inGroup ? R"(, "group": {"object": "Root"})" : "", test.waitsForGroup)));
        const auto lamp = root->GetTransform()->Find("Lamp")->GetGameObject();
        const auto tab = root->GetTransform()->Find("Tab")->GetComponent<Toggle>();
        // With no view child among the targets, nothing but the change itself locks the toggle.
        tab->SetIsOn(true);
        EXPECT_TRUE(lamp->ActiveSelf());
        EXPECT_FALSE(tab->Interactable());
        tab->SetIsOn(false);
        EXPECT_FALSE(lamp->ActiveSelf());
        // The lamp has no animation, so the closing is over at once and the toggle is free without
        // a frame in between.
        EXPECT_TRUE(tab->Interactable());
        EXPECT_THAT(TakeFailures(), IsEmpty());
    }
}

TEST_F(ViewsTest, AToggleLoadsItsViewAgainOnceItIsGoneAndFollowsAHideFromElsewhere) {
    const auto tab = Spawn(Qualified(R"({"components": [{"type": "Zendra.Toggle", "isOn": false},
        {"type": "~ToggleViewControllerComponent", "_viewAssetKeys": ["A"]}]})"))
                         ->GetComponent<Toggle>();
    const auto controller = tab->GetComponent<ToggleViewControllerComponent>();
    // Reads the controller's target list by its member name. A view opened by key is entered there
    // too, so the list shows whether one was entered twice or stayed in after its end.
    const auto targets = [&] {
        return controller->GetType()
            .FindMember("_viewChildOrViewAnimatorTargets")
            ->Get(controller)
            .As<std::vector<Ref<GameObject>>>();
    };
    tab->SetIsOn(true);
    Step(clipFrames);
    const auto first = Load("A");
    EXPECT_TRUE(IsShown(first));
    tab->SetIsOn(false);
    Step(clipFrames);
    EXPECT_FALSE(IsShown(first));
    // A view that is still there is neither loaded nor listed again.
    tab->SetIsOn(true);
    Step(clipFrames);
    EXPECT_TRUE(IsShown(first));
    EXPECT_THAT(targets(), ElementsAre(first->GetGameObject()));

    Destroy(first->GetGameObject());
    Step(2);
    // Turning off while the view is gone must not fail. It also makes the next turn-on a real
    // change, which has to load the view again.
    tab->SetIsOn(false);
    tab->SetIsOn(true);
    Step(clipFrames);
    const auto second = Load("A");
    ASSERT_NE(second, first);
    EXPECT_TRUE(IsShown(second));
    // The destroyed view has to leave the list, so that just the new one is in it.
    EXPECT_THAT(targets(), ElementsAre(second->GetGameObject()));
    const auto link = second->GetComponent<ToggleViewControllerTargetComponent>();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->toggleViewControllerComponent, controller);

    // Closed by someone else, the view takes the toggle off without a notification.
    int told = 0;
    tab->onValueChanged += [&](bool) { ++told; };
    second->PlayAnimation("Hide", 0, nullptr, nullptr);
    // The toggle goes off as the hide starts, not when it ends, but it stays locked until the
    // closing is over.
    EXPECT_FALSE(tab->IsOn());
    EXPECT_FALSE(tab->Interactable());
    EXPECT_EQ(told, 0);
    Step(clipFrames);
    tab->SetIsOn(true);
    Step(clipFrames);
    EXPECT_TRUE(IsShown(second));
    EXPECT_THAT(TakeFailures(), IsEmpty());
}

TEST_F(ViewsTest, AToggleReappliesItsStateOnEnableFromItsSetTimes) {
    const auto root = Spawn(Qualified(fmt::format(R"({{"name": "Root", "children": [{},
        {{"name": "Tab", "components": [{{"type": "Zendra.Toggle", "isOn": true}},
            {{"type": "~ToggleViewControllerComponent", "_changeByOnEnableIgnoreInitialize": true,
                "_ifOnEnableToggleIsOnTrueThenSetElapsedTime": 0.5, "_ifOnEnableToggleIsOnFalseThenSetElapsedTime": 0.75,
                "_viewChildOrViewAnimatorTargets": [{{"object": "Root/Animated"}}]}}]}}]}})",
                                                  AnimatedObject("Animated", "Root/Animated", false))));
    const auto animator = root->GetTransform()->Find("Animated")->GetComponent<Animator>();
    const auto tab = root->GetTransform()->Find("Tab")->GetGameObject();
    const auto state = [&] { return animator->CurrentState(); };
    Step(2);
    EXPECT_EQ(state().name, "Show");
    // The set time is a share of the clip and not seconds: 0.5 starts the half-second clip a
    // quarter of a second in. The upper bound of 0.75 leaves room for the two frames stepped and
    // also rules out the time set for the off state.
    EXPECT_GE(state().normalizedTime, 0.5f);
    EXPECT_LT(state().normalizedTime, 0.75f);

    tab->GetComponent<Toggle>()->SetIsOn(false);
    Step(clipFrames);
    // The hide has run past its end. A time below 1 after the object is switched on again can
    // therefore come only from a restart.
    EXPECT_GT(state().normalizedTime, 1);
    tab->SetActive(false);
    tab->SetActive(true);
    Step(2);
    EXPECT_EQ(state().name, "Hide");
    EXPECT_GE(state().normalizedTime, 0.75f);
    EXPECT_LT(state().normalizedTime, 1);
}

TEST_F(ViewsTest, AToggleTriesAFailedReapplyAgainInTheNextFrame) {
    const auto root = Spawn(TabOverAPart(true, R"("_changeByOnEnableIgnoreInitialize": true)"));
    const auto part = root->GetTransform()->Find("Part")->GetComponent<ViewChild>();
    bool failed = false;
    part->RegisterOnAnimationStart([&](const std::string&) {
        // The exchange returns the old flag and sets it, so the first start throws and later ones
        // pass.
        if (!std::exchange(failed, true))
            throw InvalidOperationError("Not yet.");
    });
    Step();
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("Not yet.")));
    // The failed start must not leave "Show" behind as the current animation, or the second try
    // could take the part for already showing.
    EXPECT_EQ(part->CurrentAnimation(), std::nullopt);
    Step();
    EXPECT_EQ(part->CurrentAnimation(), "Show");
    EXPECT_THAT(TakeFailures(), IsEmpty());
}

TEST_F(ViewsTest, AToggleThatWaitsForItsShowIgnoresATurnOffMeanwhile) {
    const auto root = Spawn(TabOverAPart(false, R"("_waitViewShownBeforeEnableInteractable": true)"));
    const auto part = root->GetTransform()->Find("Part")->GetComponent<ViewChild>();
    const auto tab = root->GetTransform()->Find("Tab")->GetComponent<Toggle>();
    tab->SetIsOn(true);
    Step(5);
    // Falls into the running show, which this setting protects. The part goes on with "Show" and
    // stays active after it.
    tab->SetIsOn(false);
    EXPECT_EQ(part->CurrentAnimation(), "Show");
    Step(clipFrames);
    EXPECT_TRUE(part->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(tab->Interactable());

    // Once shown, a turn-off closes, and only the end of the closing frees the toggle.
    tab->SetIsOn(true);
    tab->SetIsOn(false);
    EXPECT_EQ(part->CurrentAnimation(), "Hide");
    Step(10);
    EXPECT_FALSE(tab->Interactable());
    Step(clipFrames);
    EXPECT_FALSE(part->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(tab->Interactable());

    // Turned on again while closing, the opening cuts the closing short, and that end leaves the toggle locked.
    tab->SetIsOn(true);
    Step(clipFrames);
    tab->SetIsOn(false);
    // Stops in the middle of the hide, so that the turn-on cuts it short. Its interruption must
    // not free the toggle as its regular end would.
    Step(10);
    tab->SetIsOn(true);
    EXPECT_EQ(part->CurrentAnimation(), "Show");
    EXPECT_FALSE(tab->Interactable());
    Step(clipFrames);
    EXPECT_TRUE(part->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(tab->Interactable());
}

TEST_F(ViewsTest, AGroupShowsItsActiveTabAgainOnEnableAndNeedsAControllerOnEachTab) {
    // A is on from the start, so the group opens it without a tap. Both tabs wait for the group,
    // and B has a resume time, which is what the later re-enable is checked against.
    const auto group = Spawn(Qualified(R"({"name": "Tabs", "components": [{"type": "~BetterToggleGroup"}], "children": [
        {"name": "A", "components": [{"type": "Zendra.Toggle", "isOn": true, "group": {"object": "Tabs"}},
            {"type": "~ToggleViewControllerComponent", "_viewAssetKeys": ["A"], "_waitViewAnimationEndOtherToggle": true}]},
        {"name": "B", "components": [{"type": "Zendra.Toggle", "isOn": false, "group": {"object": "Tabs"}},
            {"type": "~ToggleViewControllerComponent", "_viewAssetKeys": ["B"], "_waitViewAnimationEndOtherToggle": true,
                "_ifOnEnableToggleIsOnTrueThenSetElapsedTime": 0.5}]}]})"));
    Step(clipFrames);
    const auto a = Load("A");
    EXPECT_TRUE(IsShown(a));
    group->GetTransform()->Find("B")->GetComponent<Toggle>()->SetIsOn(true);
    // B has to wait until A is hidden before its own show runs, so the time must cover both clips
    // and the loading of B.
    Step(3 * clipFrames);
    const auto b = Load("B");
    EXPECT_FALSE(IsShown(a));
    EXPECT_TRUE(IsShown(b));
    const auto animator = b->ViewChilds().at(0)->GetComponent<Animator>();
    // Past its end before the group is switched off, so that a time below 1 afterwards proves a
    // new start.
    EXPECT_GT(animator->CurrentState().normalizedTime, 1);

    group->SetActive(false);
    group->SetActive(true);
    Step(3);
    EXPECT_EQ(animator->CurrentState().name, "Show");
    // B takes up its show from the share of 0.5 that its controller is set to. From 0 it could not
    // have got this far in three frames.
    EXPECT_GE(animator->CurrentState().normalizedTime, 0.5f);
    EXPECT_LT(animator->CurrentState().normalizedTime, 0.75f);
    // Switching the group on again must bring back the active tab alone, not the one it was opened
    // with.
    EXPECT_FALSE(IsShown(a));
    EXPECT_THAT(TakeFailures(), IsEmpty());

    // An active tab without a controller gives the group nothing to show, which is reported with
    // the toggle's name and does not throw into the test.
    Spawn(Qualified(R"({"name": "Bare", "components": [{"type": "~BetterToggleGroup"}], "children": [
        {"name": "Plain", "components": [{"type": "Zendra.Toggle", "isOn": true, "group": {"object": "Bare"}}]}]})"));
    Step(2);
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr(R"(The toggle "Plain" has no view controller.)")));

    // Leaving a tab for one without a controller queues the hide of the tab it leaves, and then fails; what is shown
    // stays.
    const auto tabs = group->GetComponent<BetterToggleGroup>();
    // Joins the group late and while off, so that turning it on is a change from B to a tab the
    // group cannot show. This time the error comes out of the setter itself.
    const auto plain = Spawn(R"({"name": "Plain", "components": [{"type": "Zendra.Toggle", "isOn": false}]})");
    plain->GetTransform()->SetParent(group->GetTransform());
    plain->GetComponent<Toggle>()->SetGroup(tabs);
    EXPECT_THROW(plain->GetComponent<Toggle>()->SetIsOn(true), InvalidOperationError);
    Step(clipFrames);
    EXPECT_TRUE(IsShown(b));
    // Pins what the failed change leaves behind: B's controller stays entered as the next to hide,
    // but the hide does not start, so B is still shown.
    EXPECT_EQ(tabs->GetType().FindMember("_nextHideAnimation")->Get(tabs).As<Ref<ToggleViewControllerComponent>>(),
              group->GetTransform()->Find("B")->GetComponent<ToggleViewControllerComponent>());
}

TEST_F(ViewsTest, GraphsReadTheTimeATabResumesItsShowFrom) {
    const auto tab = Spawn(Qualified(R"({"components": [{"type": "Zendra.Toggle", "isOn": false},
        {"type": "~ToggleViewControllerComponent", "_ifOnEnableToggleIsOnTrueThenSetElapsedTime": 0.25,
            "_ifOnEnableToggleIsOnFalseThenSetElapsedTime": 0.75}]})"));
    // The graph uses the member name without the underscore, a read-only way to the setting. The
    // two times differ, so 0.25 also shows that it is not the one for the off state.
    RunGraph(Qualified(R"({"start": {"type": "Zendra.Start", "next": {"trigger": "log.enter"}},
        "this": {"type": "Zendra.This"},
        "time": {"type": "Zendra.GetMember", "settings": {"member": "~ToggleViewControllerComponent.ifOnEnableToggleIsOnTrueThenSetElapsedTime"},
            "inputs": {"target": {"from": "this.self"}}},
        "log": {"type": "Test.Log", "inputs": {"value": {"from": "time.value"}}}})"),
             tab);
    Step(1);
    EXPECT_THAT(TakeInfos(), ElementsAre("0.25"));
    EXPECT_FALSE(TypeOf<Ref<ToggleViewControllerComponent>>()
                     .FindMember("ifOnEnableToggleIsOnTrueThenSetElapsedTime")
                     ->CanWrite());
}

TEST_F(ViewsTest, OnlyNoNameIsTheStateOfAViewThatPlayedNothing) {
    const auto view = Load("A");
    // The node "none" leaves the name input out and "empty" gives one. Before the first play just
    // the left-out name matches, and during "Show" neither does.
    const std::string graph = Qualified(R"({"start": {"type": "Zendra.Start", "next": {"trigger": "none.enter"}},
        "this": {"type": "Zendra.This"},
        "none": {"type": "~ViewCurrentStateAnimationIsNameNode", "inputs": {"view": {"from": "this.self"}},
            "next": {"exit": "empty.enter"}},
        "empty": {"type": "~ViewCurrentStateAnimationIsNameNode", "inputs": {"view": {"from": "this.self"}, "animationName": ""},
            "next": {"exit": "logNone.enter"}},
        "logNone": {"type": "Test.Log", "inputs": {"value": {"from": "none.result"}}, "next": {"exit": "logEmpty.enter"}},
        "logEmpty": {"type": "Test.Log", "inputs": {"value": {"from": "empty.result"}}}})");
    RunGraph(graph, view->GetGameObject());
    Step(1);
    EXPECT_THAT(TakeInfos(), ElementsAre("True", "False"));
    view->PlayAnimation("Show", 0, nullptr, nullptr);
    RunGraph(graph, view->GetGameObject());
    Step(1);
    EXPECT_THAT(TakeInfos(), ElementsAre("False", "False"));
}

TEST_F(ViewsTest, GraphsReadNoAnimationOfAViewChildAtRest) {
    const auto view = Load("A");
    const auto part = view->ViewChilds().at(0);
    const std::string graph = Qualified(R"({"start": {"type": "Zendra.Start", "next": {"trigger": "log.enter"}},
        "this": {"type": "Zendra.This"},
        "current": {"type": "Zendra.GetMember", "settings": {"member": "~ViewChild.currentAnimation"},
            "inputs": {"target": {"from": "this.self"}}},
        "idle": {"type": "Zendra.Equal", "inputs": {"a": {"from": "current.value"}, "b": null}},
        "log": {"type": "Test.Log", "inputs": {"value": {"from": "idle.result"}}}})");
    // A view ends its play itself; a part ends it when its animator does.
    const auto idle = [&] {
        // Asks the view first and its part second, so each call yields two answers in that order.
        // Both run the same graph, each with its own object as "this".
        for (const Ref<ViewChild>& node : {Ref<ViewChild>(view), part})
            RunGraph(graph, node->GetGameObject());
        Step(1);
        return TakeInfos();
    };
    EXPECT_THAT(idle(), ElementsAre("True", "True"));
    view->PlayAnimation("Show", 0, nullptr, nullptr);
    // The play has to be visible on the part as soon as it starts on the view. A clip later both
    // must be back to no animation, not stay on the name played last.
    EXPECT_THAT(idle(), ElementsAre("False", "False"));
    Step(clipFrames);
    EXPECT_THAT(idle(), ElementsAre("True", "True"));
}

TEST_F(ViewsTest, ButtonsAreUsableAgainWhateverBecomesOfTheirPlay) {
    const auto part = Load("A")->ViewChilds().at(0);
    const auto button = Spawn(Qualified(R"({"components": [{"type": "Zendra.Button"},
        {"type": "~ButtonViewControllerComponent", "_animationName": "Hide"}]})"))
                            ->GetComponent<Button>();
    const auto controller = button->GetComponent<ButtonViewControllerComponent>();
    // The part belongs to a view that was loaded at run time, so the target is set afterwards and
    // not in the button's content.
    TypeOf<Ref<ButtonViewControllerComponent>>()
        .FindMember("_viewChildOrAnimator")
        ->Set(controller, part->GetGameObject());
    button->onClick();
    Step(5);
    EXPECT_FALSE(button->Interactable());
    // Cuts off the hide that the button started. The button waits for that play, so an
    // interruption has to free it just as an end would.
    part->PlayAnimation("Show", 0, nullptr, nullptr);
    Step(5);
    EXPECT_TRUE(button->Interactable());

    const auto layerButton = Spawn(Qualified(R"({"components": [{"type": "Zendra.Button"},
        {"type": "~ButtonViewLayerControllerComponent"}]})"))
                                 ->GetComponent<Button>();
    // This button has neither layers nor an animation name, so the click starts nothing that could
    // free it later. It must not lock at all.
    layerButton->onClick();
    EXPECT_TRUE(layerButton->Interactable());

    // On layers, the play that ends first frees the button: that of "Windows", though "Slow" is named before it.
    const auto slow = Spawn(Qualified(R"({"name": "Slow", "components": [
            {"type": "Zendra.Animator", "controller": {"layers": [{"states": [{"name": "Idle"},
                {"name": "Hide", "clip": {"length": 2}}]}]}},
            {"type": "~ViewAnimator", "_animator": {"object": "Slow"}},
            {"type": "~ViewLayer", "_viewAnimator": {"object": "Slow"}}]})"));
    slow->GetTransform()->SetParent(SceneManager::FindObject("Manager/View/Layers")->GetTransform());
    // Replaces the manager's layers, so "Windows" has to be listed again next to the new one. The
    // button below also names "Nowhere", which is in neither place and must not hold it up.
    TypeOf<Ref<ApplicationViewManager>>().FindMember("_layers")->Set(
        ApplicationViewManager::Instance(),
        std::vector{Find<ViewLayer>("Manager/View/Layers/Windows"), slow->GetComponent<ViewLayer>()});
    Step(clipFrames);
    const auto layersButton = Spawn(Qualified(R"({"components": [{"type": "Zendra.Button"},
        {"type": "~ButtonViewLayerControllerComponent", "_viewLayers": ["Nowhere", "Slow", "Windows"], "_animationName": "Hide"}]})"))
                                  ->GetComponent<Button>();
    layersButton->onClick();
    Step(10);
    EXPECT_FALSE(layersButton->Interactable());
    // Fifty frames after the click the half-second hide of the part in "Windows" is over, while
    // the two-second hide of "Slow" still runs. That is why "Slow" is still active although the
    // button is free.
    Step(clipFrames);
    EXPECT_FALSE(part->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(slow->ActiveSelf());
    EXPECT_TRUE(layersButton->Interactable());

    // Nothing to play leaves a button usable: no target, or one with no animation of its own.
    for (const char* target : {"", R"(, "_viewChildOrAnimator": {"object": "Idle/Plain"})"}) {
        const auto idle = Spawn(Qualified(fmt::format(R"({{"name": "Idle", "components": [{{"type": "Zendra.Button"}},
            {{"type": "~ButtonViewControllerComponent", "_animationName": "Show"{}}}], "children": [{{"name": "Plain"}}]}})",
                                                      target)))
                              ->GetComponent<Button>();
        idle->onClick();
        EXPECT_TRUE(idle->Interactable()) << target;
    }
    EXPECT_THAT(TakeFailures(), IsEmpty());
}

TEST_F(ViewsTest, AButtonOnAToggledTargetShowsAndHidesThroughItsControllers) {
    // Both toggles name "Open" as the button that gets their targets, though its own target is
    // "Root/Part" alone. "Close" gets none, which is the difference the clicks below bring out.
    const auto root = Spawn(Qualified(fmt::format(R"({{"name": "Root", "children": [{}, {},
        {{"name": "Open", "components": [{{"type": "Zendra.Button"}},
            {{"type": "~ButtonViewControllerComponent", "_viewChildOrAnimator": {{"object": "Root/Part"}}, "_animationName": "Show"}}]}},
        {{"name": "Close", "components": [{{"type": "Zendra.Button"}},
            {{"type": "~ButtonViewControllerComponent", "_viewChildOrAnimator": {{"object": "Root/Part"}}, "_animationName": "Hide"}}]}},
        {{"name": "Tab", "components": [{{"type": "Zendra.Toggle", "isOn": false}},
            {{"type": "~ToggleViewControllerComponent", "_buttonForAddControlViews": {{"object": "Root/Open"}},
                "_viewChildOrViewAnimatorTargets": [{{"object": "Root/Part"}}]}}]}},
        {{"name": "Other", "components": [{{"type": "Zendra.Toggle", "isOn": false}},
            {{"type": "~ToggleViewControllerComponent", "_buttonForAddControlViews": {{"object": "Root/Open"}},
                "_viewChildOrViewAnimatorTargets": [{{"object": "Root/OtherPart"}}]}}]}}]}})",
                                                  AnimatedObject("Part", "Root/Part", true),
                                                  AnimatedObject("OtherPart", "Root/OtherPart", true))));
    const auto find = [&](std::string_view name) { return root->GetTransform()->Find(name)->GetGameObject(); };
    const auto part = find("Part");
    const auto otherPart = find("OtherPart");
    const auto tab = find("Tab")->GetComponent<Toggle>();
    const auto other = find("Other")->GetComponent<Toggle>();
    const auto open = find("Open")->GetComponent<Button>();
    const auto close = find("Close")->GetComponent<Button>();
    // Each toggle's first show hands its target to the button.
    for (const auto& toggle : {tab, other}) {
        toggle->SetIsOn(true);
        Step(clipFrames);
        toggle->SetIsOn(false);
        Step(clipFrames);
    }
    // Both parts have to be closed here, or the shows below would prove nothing.
    ASSERT_FALSE(part->ActiveSelf());
    ASSERT_FALSE(otherPart->ActiveSelf());

    open->onClick();
    EXPECT_EQ(part->GetComponent<ViewChild>()->CurrentAnimation(), "Show");
    // The click on "Open" reaches this part only through the controller of "Other", as the button
    // does not have it as a target.
    EXPECT_EQ(otherPart->GetComponent<ViewChild>()->CurrentAnimation(), "Show");
    EXPECT_FALSE(open->Interactable());
    Step(clipFrames);
    EXPECT_TRUE(part->ActiveSelf());
    EXPECT_TRUE(otherPart->ActiveSelf());
    EXPECT_TRUE(open->Interactable());
    // A show through the button opens the views but does not turn the toggle on.
    EXPECT_FALSE(tab->IsOn());

    // Without a list, the button closes only its own target's views, and the closing frees the toggle that the show
    // locked.
    EXPECT_FALSE(tab->Interactable());
    close->onClick();
    EXPECT_FALSE(close->Interactable());
    Step(clipFrames);
    EXPECT_FALSE(part->ActiveSelf());
    EXPECT_TRUE(otherPart->ActiveSelf());
    EXPECT_TRUE(close->Interactable());
    EXPECT_TRUE(tab->Interactable());

    // Once the controller is gone, the button plays on its target itself, and is usable again when that ends.
    DestroyImmediate(find("Tab")->GetComponent<ToggleViewControllerComponent>());
    open->onClick();
    EXPECT_EQ(part->GetComponent<ViewChild>()->CurrentAnimation(), "Show");
    Step(clipFrames);
    EXPECT_TRUE(part->ActiveSelf());
    EXPECT_TRUE(open->Interactable());
    EXPECT_THAT(TakeFailures(), IsEmpty());
}

TEST_F(ViewsTest, AButtonOverAViewIsUsableAgainWhenTheViewStartsToShow) {
    const auto root = Spawn(Qualified(R"({"name": "Root", "children": [
        {"name": "Screen", "components": [{"type": "~View", "_layerName": "Windows"}]},
        {"name": "Close", "components": [{"type": "Zendra.Button"},
            {"type": "~ButtonViewControllerComponent", "_viewChildOrAnimator": {"object": "Root/Screen"}, "_animationName": "Hide"}]}]})"));
    const auto view = root->GetTransform()->Find("Screen")->GetComponent<View>();
    const auto button = root->GetTransform()->Find("Close")->GetComponent<Button>();
    // Locked by hand and never clicked, so only the view's own plays can free it. "Hide" leaves it
    // locked and the start of "Show" unlocks it.
    button->SetInteractable(false);
    view->PlayAnimation("Hide", 0, nullptr, nullptr);
    EXPECT_FALSE(button->Interactable());
    view->PlayAnimation("Show", 0, nullptr, nullptr);
    EXPECT_TRUE(button->Interactable());
}

TEST_F(ViewsTest, AnAbsentToggleKeepsNoNodeFromPlaying) {
    // The list begins with an empty entry. It has to be passed over, both when the play starts and
    // when it ends, and the toggle after it must still be handled.
    const auto node = Spawn(Qualified(R"({"name": "Node", "components": [{"type": "~ViewChild",
            "_toggleForDisableInteractableInAnimationProcess": [null, {"object": "Node/Kept"}]}],
        "children": [{"name": "Kept", "components": [{"type": "Zendra.Toggle"}]}]})"));
    const auto kept = node->GetTransform()->Find("Kept")->GetComponent<Toggle>();
    kept->SetInteractable(false);
    node->GetComponent<ViewChild>()->PlayAnimation("Show", 0, Note("shown"), nullptr);
    // With no animator there is nothing to wait for, so the play ends within the call and the note
    // is there without a step.
    EXPECT_THAT(notes, ElementsAre("shown"));
    EXPECT_TRUE(kept->Interactable());
    EXPECT_TRUE(node->ActiveSelf());
    // Without an animator, any other name switches the node off at once.
    node->GetComponent<ViewChild>()->PlayAnimation("Pulse", 0, Note("pulsed"), nullptr);
    EXPECT_THAT(notes, ElementsAre("shown", "pulsed"));
    EXPECT_FALSE(node->ActiveSelf());
}

TEST_F(ViewsTest, OnlyAHideSwitchesANodeOffAndNotOneThatIgnoresIt) {
    for (const bool ignores : {false, true}) {
        SCOPED_TRACE(ignores);
        const auto node = Spawn(Qualified(fmt::format(
            R"({{"components": [{{"type": "~ViewChild", "_ignoreDisableInHiddenState": {}}}]}})", ignores)));
        const auto viewChild = node->GetComponent<ViewChild>();
        viewChild->SetActiveViewChild(true);
        EXPECT_TRUE(node->ActiveSelf());
        viewChild->PlayAnimation("Hide", 0, nullptr, nullptr);
        EXPECT_EQ(node->ActiveSelf(), ignores);
        viewChild->SetActiveViewChild(true);
        // After a hide, asking for active does not bring the node back: the plain one stays off.
        // The node set to ignore hiding was never switched off and stays on.
        EXPECT_EQ(node->ActiveSelf(), ignores);
    }
}

TEST_F(ViewsTest, PagesKeepTheirPlaceWhenOneIsSwitchedOff) {
    std::vector<std::string> pages;
    for (const char* name : {"P0", "P1", "P2"}) {
        // The page to be placed lies two levels down, under a canvas of its own. P1 starts
        // switched off, to see whether its place is kept.
        pages.push_back(
            Text::Replace(Text::Replace(R"({"name": "NAME", "active": ACTIVE, "components": [{"type": "~ViewChild"}],
            "children": [{"name": "Canvas", "components": [{"type": "Zendra.RectTransform"}, {"type": "Zendra.Canvas"}],
                "children": [{"name": "Page", "components": [{"type": "Zendra.RectTransform"}]}]}]})",
                                        "NAME", name),
                          "ACTIVE", name == std::string_view("P1") ? "false" : "true"));
    }
    const auto pager = Spawn(Qualified(fmt::format(R"({{"name": "Pager", "components": [
        {{"type": "~HorizontalUpdateOrderViewChildOverrideComponent", "_progress": 0.5}}, {{"type": "~ViewChild"}}],
        "children": [{}]}})",
                                                   Text::Join(pages, ","))));
    pager->GetComponent<ViewChild>()->UpdateOrderViewChildren();
    std::vector<std::pair<float, float>> spans;
    for (const char* name : {"P0", "P1", "P2"}) {
        const auto page = pager->GetTransform()->Find(std::string(name) + "/Canvas/Page").Cast<RectTransform>();
        spans.emplace_back(page->AnchorMin().x, page->AnchorMax().x);
    }
    using Span = std::pair<float, float>;
    // A page's span is its index less the progress, one wide. With 0.5, P0 goes from -0.5 to 0.5,
    // P1 from 0.5 to 1.5 and P2 from 1.5 to 2.5. If the inactive P1 gave up its place, P2 would
    // land on P1's span.
    EXPECT_THAT(spans, ElementsAre(Span(-0.5f, 0.5f), Span(0.5f, 1.5f), Span(1.5f, 2.5f)));
}

TEST_F(ViewsTest, ThePagersProgressStaysAmongItsPages) {
    const char* const viewChild = R"({"type": "~ViewChild"})";
    // What else is on the pager's object, its pages, the progress it has and the one it should keep.
    const std::tuple<const char*, int, float, float> cases[] = {
        {viewChild, 3, 3.7f, 2},
        {viewChild, 3, -1, 0},
        {viewChild, 3, 1.5f, 1.5f},
        {viewChild, 0, 1.5f, 0},
        {R"({"type": "Zendra.RectTransform"})", 3, 1.5f, 0},
    };
    for (const auto& [holder, pages, progress, expected] : cases) {
        // Makes `pages` copies of one child. For zero the joined text is empty, which still leaves
        // a valid empty list of children.
        const std::vector<std::string> children(pages, R"({"components": [{"type": "~ViewChild"}]})");
        const auto pager = Spawn(Qualified(fmt::format(R"({{"components": [
            {{"type": "~HorizontalUpdateOrderViewChildOverrideComponent", "_progress": {}}}, {}],
            "children": [{}]}})",
                                                       progress, holder, Text::Join(children, ","))));
        const auto layout = pager->GetComponent<HorizontalUpdateOrderViewChildOverrideComponent>();
        layout->UpdateProgress();
        EXPECT_EQ(layout->GetType().FindMember("_progress")->Get(layout).As<float>(), expected)
            << holder << " " << pages << " " << progress;
    }
}

TEST_F(ViewsTest, TheViewNodesSwitchLayersPlayAndFollowAnimations) {
    struct Case {
        // Members of the graph's node object, without the braces around them and without a comma
        // at the end, as the text is put in last.
        const char* nodes;
        /// Played on the part, each to its end, once the graph has started.
        std::vector<std::string> plays;
        std::vector<std::string> infos;
        // Part of the one failure expected, or null if there must be none.
        const char* failure;
        // Whether "Windows" is active afterwards. The cases share the fixture's manager, so a case
        // that does not touch the layer finds it as the one before left it, and their order
        // matters.
        bool layerOn;
    };
    // "go" is entered first; "Host/Part" is a view child with a view animator, "Host/Plain" has neither.
    const Case cases[] = {
        {R"("go": {"type": "~ApplicationViewManagerSetActiveLayerNode", "inputs": {"layer": "Windows"},
            "next": {"exit": "exit.enter"}})",
         {},
         {"exit"},
         nullptr,
         false},
        {R"("go": {"type": "~ApplicationViewManagerSetActiveLayerNode", "inputs": {"layer": "Nowhere", "state": true},
            "next": {"exit": "exit.enter"}})",
         {},
         {"exit"},
         "Нет слоя layerName = Nowhere",
         false},
        {R"("go": {"type": "~ApplicationViewManagerGetOrLoadView", "next": {"exit": "exit.enter", "onComplete": "done.enter"}})",
         {},
         {"exit"},
         "There is no key to load a view by.",
         false},
        {R"("go": {"type": "~ApplicationViewManagerSetActiveLayerNode", "inputs": {"layer": "Windows", "state": true}})",
         {},
         {},
         nullptr,
         true},
        {R"("go": {"type": "~ViewAnimatorPlayAnimation", "inputs": {"viewAnimator": {"object": "Host/Part"}, "animationName": "Show"},
            "next": {"exit": "exit.enter", "onComplete": "is.enter"}},
        "is": {"type": "~ViewAnimatorCurrentAnimationIsName", "next": {"exit": "result.enter"},
            "inputs": {"viewAnimator": {"object": "Host/Part", "component": "~ViewAnimator"}, "animationName": "Show"}},
        "result": {"type": "Test.Log", "inputs": {"value": {"from": "is.result"}}})",
         {},
         {"exit", "True"},
         nullptr,
         true},
        // A component stands for the view animator of its object.
        {R"("go": {"type": "~ViewAnimatorPlayAnimation", "next": {"exit": "exit.enter", "onComplete": "is.enter"},
            "inputs": {"viewAnimator": {"object": "Host/Part", "component": "~ViewChild"}, "animationName": "Hide"}},
        "is": {"type": "~ViewAnimatorCurrentAnimationIsName", "next": {"exit": "result.enter"},
            "inputs": {"viewAnimator": {"object": "Host/Part"}, "animationName": "Show"}},
        "result": {"type": "Test.Log", "inputs": {"value": {"from": "is.result"}}})",
         {},
         {"exit", "False"},
         nullptr,
         true},
        {R"("go": {"type": "~ViewAnimatorPlayAnimation", "inputs": {"viewAnimator": {"object": "Host/Plain"}, "animationName": "Show"},
            "next": {"exit": "exit.enter", "onComplete": "done.enter"}})",
         {},
         {"exit"},
         "NullReference",
         true},
        {R"("go": {"type": "~ViewAnimatorPlayAnimation", "settings": {"onceCall": true, "coroutine": true},
            "inputs": {"viewAnimator": {"object": "Host/Part"}, "animationName": "Show"},
            "next": {"exit": "exit.enter", "onComplete": "done.enter"}})",
         {},
         {"exit", "done"},
         nullptr,
         true},
        // Nothing catches a failure of the name test.
        {R"("go": {"type": "~ViewAnimatorCurrentAnimationIsName", "inputs": {"animationName": "Show"}, "next": {"exit": "exit.enter"}})",
         {},
         {},
         "The input \"viewAnimator\" of ViewAnimatorCurrentAnimationIsName \"go\" has no value",
         true},
        {R"("go": {"type": "~ViewChildRegisterOnAnimationEndOrInterruptNode", "next": {"exit": "exit.enter", "trigger": "done.enter"},
            "inputs": {"viewChild": {"object": "Host/Part"}, "animationName": "Hide"}})",
         {"Show", "Hide", "Show", "Hide"},
         {"exit", "animationName_ = Show", "animationName_ = Hide", "done", "animationName_ = Show",
          "animationName_ = Hide", "done"},
         nullptr,
         true},
        {R"("go": {"type": "~ViewChildRegisterOnAnimationEndOrInterruptNode", "next": {"exit": "exit.enter", "trigger": "done.enter"},
            "inputs": {"viewChild": {"object": "Host/Part", "component": "~ViewAnimator"}, "animationName": "Hide"}})",
         {"Hide"},
         {"exit"},
         "NullReference",
         true},
    };
    const auto windows = SceneManager::FindObject("Manager/View/Layers/Windows");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.nodes);
        // The nodes go in as an argument, so their single braces are left alone. The tilde is
        // resolved after that and so also in the inserted nodes.
        const auto host = Spawn(Qualified(fmt::format(R"({{"name": "Host", "components": [
                {{"type": "Zendra.ScriptMachine", "graph": {{"nodes": {{
                    "start": {{"type": "Zendra.Start", "next": {{"trigger": "go.enter"}}}},
                    "exit": {{"type": "Test.Log", "inputs": {{"value": "exit"}}}},
                    "done": {{"type": "Test.Log", "inputs": {{"value": "done"}}}},
                    {}}}}}}}],
            "children": [{{"name": "Plain"}}, {{"name": "Part", "components": [
                {{"type": "Zendra.Animator", "controller": {{"layers": [{{"states": [{{"name": "Idle"}},
                    {{"name": "Show", "clip": {{"length": 0.5}}}}, {{"name": "Hide", "clip": {{"length": 0.5}}}}]}}]}}}},
                {{"type": "~ViewAnimator", "_animator": {{"object": "Host/Part"}}}},
                {{"type": "~ViewChild", "_viewAnimator": {{"object": "Host/Part"}}}}]}}]}})",
                                                      test.nodes)));
        // Lets the graph start, so that a node that registers on the part has done so before the
        // first play.
        Step();
        const auto part = host->GetTransform()->Find("Part")->GetComponent<ViewChild>();
        for (const std::string& name : test.plays) {
            part->PlayAnimation(name, 0, nullptr, nullptr);
            // Lets each play end before the next begins; otherwise they would cut one another
            // short and the logged names would come from interruptions.
            Step(clipFrames);
        }
        // Also needed in rows without plays, where the graph itself may have started an animation
        // that has to end first.
        Step(clipFrames);
        EXPECT_EQ(TakeInfos(), test.infos);
        const auto failures = TakeFailures();
        if (test.failure)
            EXPECT_THAT(failures, ElementsAre(HasSubstr(test.failure)));
        else
            EXPECT_THAT(failures, IsEmpty());
        EXPECT_EQ(windows->ActiveSelf(), test.layerOn);
        // The next row refers to "Host/Part" by path, so this host has to be gone before another
        // of the same name is spawned.
        Destroy(host);
        Step();
    }
}

TEST_F(ViewsTest, TogglesOpenLayersAndCopiesAndGoOffWithTheirObject) {
    const auto view = Load("A");
    const auto windows = SceneManager::FindObject("Manager/View/Layers/Windows");
    const auto host = Spawn(Qualified(R"({"name": "Toggles", "children": [
        {"name": "Layers", "components": [{"type": "Zendra.Toggle", "isOn": false},
            {"type": "~ToggleViewLayerController", "_layers": ["Nowhere", "Windows"]}, {"type": "~SetOffToggleOnDisable"}]},
        {"name": "Copies", "components": [{"type": "Zendra.Toggle", "isOn": false}, {"type": "~ToggleViewController",
            "_prefabs": [{"object": "Toggles/Model"}, {"object": "Toggles/Model"}], "_container": {"object": "Toggles/Box"}}]},
        {"name": "Model", "children": [{"name": "Inside"}]}, {"name": "Box"}]})"));
    const auto layers = host->GetTransform()->Find("Layers")->GetComponent<Toggle>();
    const auto copies = host->GetTransform()->Find("Copies")->GetComponent<Toggle>();
    const auto box = host->GetTransform()->Find("Box");

    layers->SetIsOn(true);
    Step(clipFrames);
    EXPECT_TRUE(IsShown(view));
    layers->SetIsOn(false);
    Step(10);
    // Ten frames into the closing the layer is still on, because the part inside it is still
    // playing "Hide". It goes off once that has ended.
    EXPECT_TRUE(windows->ActiveSelf());
    Step(clipFrames);
    EXPECT_FALSE(windows->ActiveSelf());
    EXPECT_FALSE(IsShown(view));

    layers->SetIsOn(true);
    Step(clipFrames);
    int told = 0;
    layers->onValueChanged += [&](bool) { ++told; };
    // The toggle goes off with its object, but nobody is told. That is why the layer's view is
    // still shown a clip later.
    layers->GetGameObject()->SetActive(false);
    EXPECT_FALSE(layers->IsOn());
    EXPECT_EQ(told, 0);
    Step(clipFrames);
    EXPECT_TRUE(IsShown(view));

    copies->SetIsOn(true);
    EXPECT_THAT(TakeInfos(), ElementsAre("Completed"));
    // The same model is listed twice and makes two copies in the box, each with its children.
    ASSERT_EQ(box->ChildCount(), 2);
    const auto first = box->GetChild(0)->GetGameObject();
    EXPECT_TRUE(first->GetTransform()->Find("Inside"));
    copies->SetIsOn(false);
    copies->SetIsOn(true);
    // Off and on came in the same frame, so the old pair is checked after a step, when its
    // destruction has taken effect. Without the removal the box would hold four.
    Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(box->ChildCount(), 2);
}

TEST_F(ViewsTest, AWidthTargetTakesTheWidestReportOfEachFrame) {
    // Both anchors lie on the same point, so "sizeDelta" is the size itself and a width in the
    // content can be compared directly with what is measured.
    const auto rect = [](std::string_view name, float width, std::string_view component) {
        return fmt::format(R"({{"name": "{}", "components": [{{"type": "Zendra.RectTransform",
            "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [{}, 30]}}, {}]}})",
                           name, width, component);
    };
    const auto reporter = [&](std::string_view name, float width) {
        return rect(name, width,
                    R"({"type": "~RectTransform_SetWidthTo", "_setWidthTarget": {"object": "Canvas/Target"}})");
    };
    const auto canvas = SpawnCanvas(
        Qualified(fmt::format("[{}, {}, {}]", rect("Target", 10, R"({"type": "~RectTransform_SetWidthTarget"})"),
                              reporter("Wide", 120), reporter("Narrow", 80))));
    const auto target = canvas->GetTransform()->Find("Target").Cast<RectTransform>();
    const auto width = [&] { return UI::RectTransformExtensions::GetWidth(target); };
    Step();
    // The target begins at 10 and hears of 120 and 80; the larger wins, and the height of 30 is
    // left alone.
    EXPECT_EQ(width(), 120);
    EXPECT_EQ(UI::RectTransformExtensions::GetHeight(target), 30);
    canvas->GetTransform()->Find("Wide")->GetGameObject()->SetActive(false);
    Step();
    // The maximum is taken anew in each frame. A remembered one would still be 120 here.
    EXPECT_EQ(width(), 80);
    // Another caller reports in the frame of its graph's start.
    RunGraph(Qualified(R"({"start": {"type": "Zendra.Start", "next": {"trigger": "set.enter"}},
        "this": {"type": "Zendra.This"},
        "set": {"type": "Zendra.InvokeMember", "settings": {"member": "~RectTransform_SetWidthTarget.SetWidth", "argumentCount": 1},
            "inputs": {"target": {"from": "this.self"}, "argument_0": 150}}})"),
             target->GetGameObject());
    Step();
    // The graph's 150 counts like any other report and beats the 80 that "Narrow" still gives.
    EXPECT_EQ(width(), 150);
    canvas->GetTransform()->Find("Narrow")->GetGameObject()->SetActive(false);
    Step();
    // With nobody reporting any more the width drops to 0, not back to the 10 it started with.
    EXPECT_EQ(width(), 0);
}

TEST_F(ViewsTest, CanvasesAndParticlesSortByThePlaneOfTheirViewChild) {
    // "Bare" has neither a canvas nor particles, so its component finds nothing to sort and must
    // not disturb the others.
    const auto root =
        Spawn(Qualified(R"({"name": "Root", "components": [{"type": "~ViewChild", "_currentOrderPlane": 4}],
        "children": [{"name": "First", "components": [{"type": "~ViewChild"}]},
            {"name": "Second", "components": [{"type": "~ViewChild"}], "children": [
                {"name": "Canvas", "components": [{"type": "Zendra.RectTransform"}, {"type": "Zendra.Canvas"},
                    {"type": "~ViewSetOrderByDepthAllocation", "_order": 2}]},
                {"name": "Sparks", "components": [{"type": "Zendra.ParticleSystem"}, {"type": "~ViewSetOrderByDepthAllocation", "_order": 3}]},
                {"name": "Bare", "components": [{"type": "~ViewSetOrderByDepthAllocation"}]}]}]})"));
    // Has no view child above it, so there is no plane to sort by. Its order of 9 has to survive,
    // as the last check shows.
    const auto loose = Spawn(
        Qualified(R"({"components": [{"type": "Zendra.RectTransform"}, {"type": "Zendra.Canvas", "sortingOrder": 9},
        {"type": "~ViewSetOrderByDepthAllocation", "_order": 2}]})"));
    const auto second = root->GetTransform()->Find("Second");
    const auto canvas = second->Find("Canvas")->GetComponent<Canvas>();
    const auto sparks = second->Find("Sparks")->GetComponent<ParticleSystem>();
    const auto order = [&] { return std::pair(canvas->sortingOrder, sparks->sortingOrder); };
    root->GetComponent<ViewChild>()->UpdateOrderViewChildren();
    // The root is on plane 4, so "First" gets 5 and "Second" 6. The canvas adds its 2 to make 8,
    // and the particles add their 3 to make 9.
    EXPECT_EQ(order(), std::pair(8, 9));
    const auto first = root->GetTransform()->Find("First")->GetGameObject();
    first->SetActive(false);
    // A switched-off child takes no plane, so "Second" moves down to 5. That gives 7 and 8,
    // without a separate call for the update.
    EXPECT_EQ(order(), std::pair(7, 8));
    canvas->GetGameObject()->SetActive(false);
    first->SetActive(true);
    // "Second" is back on plane 6, but the inactive canvas misses the change and keeps 7. It
    // catches up when it is switched on again.
    EXPECT_EQ(order(), std::pair(7, 9));
    canvas->GetGameObject()->SetActive(true);
    EXPECT_EQ(order(), std::pair(8, 9));
    EXPECT_EQ(loose->GetComponent<Canvas>()->sortingOrder, 9);
}

TEST_F(ViewsTest, TheNewestEnvironmentCameraHearsAndHandsBackWhenItGoes) {
    // The depth is a parameter because a camera at depth 0 is treated differently for rays; 1 is
    // the ordinary case here.
    const auto spawn = [&](std::string_view depth = "1") {
        const std::string object = R"({"components": [{"type": "Zendra.Camera", "depth": DEPTH},
            {"type": "Zendra.AudioListener"}, {"type": "~EnvironmentCamera"}]})";
        return Spawn(Qualified(Text::Replace(object, "DEPTH", depth)));
    };
    const auto older = spawn();
    const auto newer = spawn();
    // The newer camera takes over both roles, hearing and rays, and switching it off gives both
    // back to the older one.
    EXPECT_FALSE(older->GetComponent<AudioListener>()->Enabled());
    EXPECT_EQ(UI::ActiveCameraForRaycast::GetCamera(), newer->GetComponent<Camera>());
    newer->SetActive(false);
    EXPECT_TRUE(older->GetComponent<AudioListener>()->Enabled());
    EXPECT_EQ(UI::ActiveCameraForRaycast::GetCamera(), older->GetComponent<Camera>());

    // A camera at depth 0 hears once it is the newest, but the rays stay with the one above it.
    const auto flat = spawn("0");
    EXPECT_TRUE(flat->GetComponent<AudioListener>()->Enabled());
    EXPECT_EQ(UI::ActiveCameraForRaycast::GetCamera(), older->GetComponent<Camera>());
}

TEST_F(ViewsTest, EveryEnvironmentCameraStacksTheLayerCamerasItIsGiven) {
    // The callbacks stay registered until the engine shuts down.
    using Registries = std::vector<std::vector<Ref<EnvironmentCamera>>>;
    // Held by shared pointers that the callbacks copy, because they can still be called after this
    // test's locals are gone.
    const auto enabled = std::make_shared<Registries>();
    const auto disabled = std::make_shared<Registries>();
    EnvironmentCamera::OnEnableCamera([enabled](const auto& cameras) { enabled->push_back(cameras); });
    EnvironmentCamera::OnDisableCamera([disabled](const auto& cameras) { disabled->push_back(cameras); });
    const auto layers = SceneManager::FindObject("Manager/View/Layers")->GetTransform();
    // The texts are cut off before the closing brace, so that the components can be added behind
    // them. "Back" is switched off, which separates the two ways of stacking below.
    for (const char* layer : {R"({"name": "Front")", R"({"name": "Back", "active": false)"}) {
        Spawn(Qualified(std::string(layer) + R"(, "components": [{"type": "Zendra.Camera"}, {"type": "~UICamera"}]})"))
            ->GetTransform()
            ->SetParent(layers);
    }
    const auto layerCamera = [&](const char* name) { return layers->Find(name)->GetComponent<Camera>(); };
    const auto spawn = [&] {
        return Spawn(Qualified(R"({"components": [{"type": "Zendra.Camera"}, {"type": "~EnvironmentCamera"}]})"))
            ->GetComponent<EnvironmentCamera>();
    };
    const auto first = spawn();
    const auto second = spawn();
    // Each report carries the whole list of enabled cameras, oldest first, and not just the one
    // that was added.
    EXPECT_THAT(*enabled, ElementsAre(ElementsAre(first), ElementsAre(first, second)));

    // Stacks active layer cameras only, so "Back" is left out. The second variant below takes it
    // in, although it is still switched off.
    EnvironmentCamera::AddUICameraToStack(nullptr);
    for (const auto& camera : {first, second})
        EXPECT_THAT(camera->GetCamera()->stack, ElementsAre(layerCamera("Front")));
    EnvironmentCamera::AddUICameraToStack2();
    for (const auto& camera : {first, second})
        EXPECT_THAT(camera->GetCamera()->stack, ElementsAre(layerCamera("Front"), layerCamera("Back")));
    // From boot on, the layers' own order update restacks every camera.
    Spawn(Qualified(R"({"name": "Top", "components": [{"type": "Zendra.Camera"}, {"type": "~UICamera"}]})"))
        ->GetTransform()
        ->SetParent(layers);
    // Nothing here asks for a restack: "Top" arrives through its new parent's order update, which
    // also keeps the inactive "Back" in the stack.
    for (const auto& camera : {first, second}) {
        EXPECT_THAT(camera->GetCamera()->stack,
                    ElementsAre(layerCamera("Front"), layerCamera("Back"), layerCamera("Top")));
    }

    first->GetGameObject()->SetActive(false);
    // The report names the cameras that remain, not the one that went.
    EXPECT_THAT(*disabled, ElementsAre(ElementsAre(second)));
}

TEST_F(ViewsTest, AViewChildsCameraIsTheFirstOnItsActiveObjects) {
    const auto node = Spawn(Qualified(R"({"name": "Node", "components": [{"type": "~ViewChild"}], "children": [
        {"name": "Off", "active": false, "components": [{"type": "Zendra.Camera"}]},
        {"name": "On", "components": [{"type": "Zendra.Camera"}]}]})"));
    // "Off" comes first among the children and also has a camera, but its object is inactive, so
    // the search has to pass over it.
    EXPECT_EQ(node->GetComponent<ViewChild>()->GetCamera(), node->GetTransform()->Find("On")->GetComponent<Camera>());
}

TEST_F(ViewsTest, AStackHolderKeepsItsOwnAndItsTargetCamera) {
    const auto holder = Spawn(Qualified(R"({"name": "Holder", "components": [{"type": "Zendra.Camera"},
        {"type": "~AddUICameraToThisCameraStack", "_targetCamera": {"object": "Holder/Target"}}],
        "children": [{"name": "Target", "components": [{"type": "Zendra.Camera"}]}]})"));
    // The component is found by its place as the last in the content, and its members are then
    // read by name. Adding another component behind it would break this.
    const auto component = holder->GetComponents<Component>().back();
    const auto read = [&](std::string_view name) {
        return component->GetType().FindMember(name)->Get(component).As<Ref<Camera>>();
    };
    EXPECT_EQ(read("targetCamera"), holder->GetTransform()->Find("Target")->GetComponent<Camera>());
    EXPECT_EQ(read("camera"), holder->GetComponent<Camera>());
}

using LayerCameraTest = Zendra::Testing::UiTest;

TEST_F(LayerCameraTest, WithoutAViewManagerALayerCameraStacksItself) {
    const auto spawn = [&](std::string_view type) {
        const std::string object = R"({"components": [{"type": "Zendra.Camera"}, {"type": "TYPE"}]})";
        return Spawn(Qualified(Text::Replace(object, "TYPE", type)))->GetComponent<Camera>();
    };
    const auto older = spawn("~EnvironmentCamera");
    const auto front = spawn("~UICamera");
    const auto back = spawn("~UICamera");
    // Gives the layer cameras a frame to enter the stack of the camera that is already there. The
    // one spawned after it has to receive both as well, in the same order.
    Step();
    const auto newer = spawn("~EnvironmentCamera");
    for (const auto& camera : {older, newer})
        EXPECT_THAT(camera->stack, ElementsAre(front, back));
}

} // namespace
} // namespace Ostwick::ApplicationCore
