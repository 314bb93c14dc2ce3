/*
 * Plays races on a small track loaded from JSON and checks the interface around them: timer,
 * progress bar, top bar, driving buttons and finish screen. The fixture writes the window
 * templates as text, loads them under an inactive root beside the track and its systems, and
 * initializes the track. The usual path of a test is to add racers, spawn and run them, set a
 * checkpoint active instead of riding to it, and step so that the systems react. Members that
 * content or graphs use are reached through their registered names. Time formatting is tested
 * without the fixture.
 */
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "race/hud/track_finished_view.h"
#include "race/hud/track_progress_view.h"
#include "race/hud/track_timer_view.h"
#include "race/racer/racer.h"
#include "race/racer/track_rail_follow.h"
#include "race/track/check_point.h"
#include "race/track/track.h"
#include "race/volumes/track_test_racer.h"
#include "shell/app/system_base.h"
#include "shell/views/ui_system_base.h"
#include "shell/windows/window_view.h"
#include "ui/widgets/ui_hold_button.h"
#include "vehicle/bike_test.h"

namespace Karvo::Track {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::FloatNear;
using testing::IsEmpty;

/// A track without a rail, with checkpoints at x = 0, 25 and 100, and every system of the HUD.
class RaceHudTest : public Vehicle::BikeTest {
protected:
    RaceHudTest() {
        // This has to come before the scene loads, so that the track does not start by itself and
        // each test decides when racers are added, spawned and run.
        Track::DisableAutoStart();
        // The object paths inside are resolved from the scene's root, so they name the templates
        // by their place below Templates. Renaming an element means changing its path as well.
        const std::string templates[] = {
            View("Timer",
                 R"("type": "Karvo.Track.TrackTimerView", "_timerText": {"object": "Templates/Timer/Window/Clock"})",
                 Elements("Zendra.Label", {"Clock"})),
            View("Progress", R"("type": "Karvo.Track.TrackProgressView",
                "_racerPointSliderViewPrefab": {"object": "Templates/PlayerMark"},
                "_racerOpponentPointSliderViewPrefab": {"object": "Templates/GhostMark"},
                "_checkPointSliderViewPrefab": {"object": "Templates/PointMark"},
                "_container": {"object": "Templates/Progress/Window"})",
                 ""),
            View("TopBar", R"("type": "Karvo.Track.TrackTopBarView",
                "_leaveButton": {"object": "Templates/TopBar/Window/Leave"},
                "_restartButton": {"object": "Templates/TopBar/Window/Restart"},
                "_restartFromCheckPointButton": {"object": "Templates/TopBar/Window/Retry"})",
                 Elements("Zendra.Button", {"Leave", "Restart", "Retry"})),
            View("Controls", R"("type": "Karvo.Track.TrackRacerControlView"},
                {"type": "Karvo.Track.GUIVehicleInput", "sourceTag": "LocalPlayer",
                 "leftButton": {"object": "Templates/Controls/Window/Left"},
                 "rightButton": {"object": "Templates/Controls/Window/Right"},
                 "throttleButton": {"object": "Templates/Controls/Window/Throttle"},
                 "brakeButton": {"object": "Templates/Controls/Window/Brake"},
                 "jumpButton": {"object": "Templates/Controls/Window/Jump"})",
                 Elements("Quarnel.Utils.UIHoldButton", {"Left", "Right", "Throttle", "Brake", "Jump"})),
            View("Finish",
                 R"("type": "Karvo.Track.TrackFinishedView", "_okeyButton": {"object": "Templates/Finish/Window/Ok"})",
                 Elements("Zendra.Button", {"Ok"})),
            Mark("PlayerMark", R"("type": "Karvo.Track.TrackProgress_RacerPointSliderView")"),
            Mark("GhostMark", R"("type": "Karvo.Track.TrackProgress_RacerPointSliderView")"),
            Mark("PointMark", R"("type": "Karvo.Track.TrackProgress_CheckPointSliderView",
                "_passiveState": {"object": "Templates/PointMark/Dark"}, "_activeState": {"object": "Templates/PointMark/Lit"})"),
        };
        // The Templates root is inactive, so what a test sees on the screen is a copy made by a
        // system. The windows go below Ui/Views, outside the track's own object. The progress
        // system starts disabled; the tests of the bar enable it when they need it. Doubled braces
        // stand for single ones, as the text passes through fmt.
        LoadScene(fmt::format(R"([{{"name": "Templates", "active": false, "children": [{}]}},
            {{"name": "Ui", "components": [{{"type": "Zendra.RectTransform"}}, {{"type": "Zendra.Canvas"}}, {{"type": "Quarnel.UIManager"}}],
              "children": [{{"name": "Views"}}, {{"name": "Lobby", "components": [{{"type": "Zendra.RectTransform"}},
                  {{"type": "Quarnel.GUILayer", "viewTransform": {{"object": "Ui/Views"}}}}]}}]}},
            {{"name": "Track", "children": [{}, {}, {}], "components": [{{"type": "Karvo.Track.Track"}},
                {{"type": "Karvo.Track.TrackTimerSystem", "_trackTimerViewPrefab": {{"object": "Templates/Timer"}}}},
                {{"type": "Karvo.Track.TrackProgressSystem", "enabled": false, "_trackProgressViewPrefab": {{"object": "Templates/Progress"}}}},
                {{"type": "Karvo.Track.TrackTopBarSystem", "_trackTopBarViewPrefab": {{"object": "Templates/TopBar"}}}},
                {{"type": "Karvo.Track.TrackRacerControlSystem", "_racerControlViewPrefab": {{"object": "Templates/Controls"}}}},
                {{"type": "Karvo.Track.TrackRacerInputSystem"}}, {{"type": "Karvo.Track.TrackFinishDetectionSystem"}},
                {{"type": "Karvo.Track.TrackFinishedSystem", "_viewPrefab": {{"object": "Templates/Finish"}}}}]}}])",
                              fmt::join(templates, ","), CheckPoint(0), CheckPoint(25), CheckPoint(100)));
        track = Track::Instance();
        // The track's systems are ready only after this task, and the step after it lets the
        // components start before a test adds a racer.
        Finish(track->GetComponent<Quarnel::SystemBase>()->Initialize());
        Step();
    }

    // Gives a comma-separated list without brackets, one object for each name, which View puts
    // into the window's children. An empty list would leave that array empty.
    static std::string Elements(std::string_view type, std::initializer_list<std::string_view> names) {
        std::vector<std::string> elements;
        for (const std::string_view name : names)
            elements.push_back(
                fmt::format(R"({{"name": "{}", "components": [{{"type": "Zendra.RectTransform"}}, {{"type": "{}"}}]}})",
                            name, type));
        return fmt::to_string(fmt::join(elements, ","));
    }

    // The component text comes without its outer braces, which are added here. A caller can
    // therefore close the first component and open a second one inside the text, as the Controls
    // template does to add its vehicle input. The owner and the window it holds are separate
    // objects, and the elements are children of the window.
    static std::string View(std::string_view name, std::string_view component, std::string_view elements) {
        return fmt::format(R"({{"name": "{}", "components": [{{"type": "Quarnel.UI.Window.WindowViewOwner"}}, {{{}}}],
            "children": [{{"name": "Window", "children": [{}],
                "components": [{{"type": "Zendra.RectTransform"}}, {{"type": "Quarnel.UI.Window.WindowView"}}]}}]}})",
                           name, component, elements);
    }

    // The slider reference is appended to the component text, so that text must end inside the
    // open component. Dark and Lit are made for each kind of mark, though only the checkpoint's
    // mark refers to them. The name is used twice, hence the numbered fields.
    static std::string Mark(std::string_view name, std::string_view component) {
        return fmt::format(R"({{"name": "{0}", "children": [{{"name": "Dark"}}, {{"name": "Lit"}}], "components": [
            {{"type": "Zendra.RectTransform"}}, {{"type": "Zendra.Slider"}}, {{{1}, "_slider": {{"object": "Templates/{0}"}}}}]}})",
                           name, component);
    }

    // Turned by 90 degrees, the point faces along +x, the direction in which the checkpoints
    // follow one another.
    static std::string CheckPoint(int x) {
        return fmt::format(R"({{"name": "Point", "position": [{}, 0, 0], "rotation": [0, 90, 0],
            "components": [{{"type": "Karvo.Track.TrackCheckPoint"}}]}})",
                           x);
    }

    // The tests need this to pass over inactive objects: the Ok button counts as absent before the
    // finish although its template is loaded, and so does the Lit half of a mark while it is
    // switched off.
    static Ref<GameObject> Shown(std::string_view name) { return SceneManager::FindObject(name); }

    // The first racer added is the one the track treats as its player; those added later are
    // opponents. The order of the calls in a test therefore matters.
    Ref<Racer> AddRacer() {
        const Ref<Racer> racer = Finish(Racer::Create("Sam", "", "Trial"));
        Finish(track->AddRacer(racer));
        return racer;
    }

    // Spawning only puts the racers in place; they race after Run. Tests that look at the time
    // between the two call them separately.
    void StartRace() {
        Finish(track->Spawn(false));
        Finish(track->Run());
    }

    // The index counts from 0 in the order of the track's children: 0 is the start, 1 the point at
    // x = 25, and 2 the last one at x = 100, which finishes the race.
    void Reach(int checkPoint) { track->GetCheckPoints()[checkPoint]->SetState(TrackCheckPoint::State::Active); }

    /// A member of a system or component, read by its registered name as content reads it.
    static const Member& MemberOf(std::string_view type, std::string_view member) {
        const Member* found = Type::Find(type)->FindMember(member);
        EXPECT_TRUE(found) << type << "." << member;
        return *found;
    }

    Ref<Component> System(std::string_view type) const {
        return track->GetGameObject()->FindComponent(*Type::Find(type));
    }

    Ref<Track> track;
};

TEST(TrackTimerViewTest, ShowsMinutesSecondsAndMilliseconds) {
    // The hours are dropped, so 3,600,250 ms shows just its 250 ms. Rounding comes before the
    // split into minutes and seconds: 59,999.5 ms becomes 60,000 and carries over to 01:00.000,
    // where rounding the parts one by one could show 60 seconds or 1000 milliseconds.
    for (const auto& [milliseconds, text] :
         {std::pair(0.0, "00:00.000"), {75'500, "01:15.500"}, {3'600'250, "00:00.250"}, {59'999.5, "01:00.000"}})
        EXPECT_EQ(TrackTimerView::ConvertMillisecondsToTime(milliseconds), text);
    // 3675.5 s are one hour, one minute and 15 seconds; this form leaves out the milliseconds.
    EXPECT_EQ(TrackTimerView::ConvertMillisecondsToTimeWithHours(3'675'500), "01:01:15");
}

TEST_F(RaceHudTest, TheFinishSwapsTheHudForTheFinishScreen) {
    const Ref<Racer> player = AddRacer();
    StartRace();
    // Paused, so that the step does not add to the elapsed time and the clock shows exactly the
    // 75.5 s set here.
    track->SetPause(true);
    track->SetElapsedTime(75.5f);
    Step();
    EXPECT_EQ(Shown("Clock")->GetComponent<Label>()->GetText(), "01:15.500");
    track->SetPause(false);

    Shown("Restart")->GetComponent<Button>()->onClick();
    EXPECT_FALSE(player->IsRun());

    // The second round shows that a restart takes the finish screen away and that the next finish
    // brings it back.
    for (int race = 0; race < 2; ++race) {
        StartRace();
        EXPECT_FALSE(Shown("Ok"));
        Reach(2);
        Step();
        EXPECT_TRUE(player->finished);
        EXPECT_FALSE(Shown("Clock") || Shown("Restart") || Shown("Throttle"));
        ASSERT_TRUE(Shown("Ok"));
        // One handler in both rounds: a second race must not leave the button wired twice, or a
        // click would count double.
        EXPECT_EQ(Shown("Ok")->GetComponent<Button>()->onClick.Count(), 1);
        track->Restart(false);
        Step();
    }
}

TEST_F(RaceHudTest, TheWindowsGoWithTheTrackAndLeaveNothingOverTheLobby) {
    AddRacer();
    StartRace();
    const Ref<GameObject> views = Shown("Ui/Views");
    // The progress system is disabled in the fixture, so it adds no window to these three.
    EXPECT_EQ(views->GetTransform()->ChildCount(), 3) << "the timer, the top bar and the controls";
    Reach(2);
    Step();
    ASSERT_TRUE(Shown("Ok"));
    // At the finish the three race windows are hidden but stay as children, and the finish screen
    // becomes the fourth.
    EXPECT_EQ(views->GetTransform()->ChildCount(), 4);
    // What unloading the track's scene does to it: the interface root lives on, and the windows made for the race go.
    Destroy(track->GetGameObject());
    Step();
    EXPECT_EQ(views->GetTransform()->ChildCount(), 0);
}

TEST_F(RaceHudTest, TheProgressBarMarksCheckPointsAndEveryRacer) {
    const Ref<Racer> player = AddRacer();
    AddRacer();
    // Enabled between the second and the third racer, so the bar has to mark those already on the
    // track as well as the one who comes later.
    track->GetGameObject()->FindComponent(*Type::Find("Karvo.Track.TrackProgressSystem"))->SetEnabled(true);
    AddRacer();
    Finish(track->Spawn(false));
    player->Spawn(track->GetCheckPoints()[1]->GetTransform(), true);
    Step(2);

    std::vector<std::string> marks;
    for (const auto& mark : SceneManager::FindComponents<TrackProgressMark>())
        marks.push_back(mark->Name());
    // There are three checkpoints but one mark: the first and the last are the ends of the bar, so
    // just the middle one is shown. The first racer gets the player's mark, the other two the
    // opponents'.
    EXPECT_THAT(marks, ElementsAre("PointMark", "PlayerMark", "GhostMark", "GhostMark"));
    // Without a rail the progress is the share of the x distance from the first to the last
    // checkpoint, here 25 / 100 = 0.25. The player was spawned at that same point.
    for (const char* mark : {"PointMark", "PlayerMark"})
        EXPECT_THAT(Shown(mark)->GetComponent<Slider>()->GetValue(), FloatNear(0.25f, 0.01f));

    EXPECT_FALSE(Shown("PointMark/Lit"));
    Reach(1);
    EXPECT_TRUE(Shown("PointMark/Lit") && !Shown("PointMark/Dark"));
    // A new spawn sets the checkpoints back, and the mark has to go dark with them.
    Finish(track->Spawn(false));
    EXPECT_FALSE(Shown("PointMark/Lit"));

    // A racer added twice keeps its one marker.
    Finish(track->AddRacer(player));
    Step();
    EXPECT_EQ(SceneManager::FindComponents<TrackProgressMark>().size(), 4u);

    // A crashed racer's marker stays until it is spawned again.
    Finish(track->Run());
    const auto playerMark = Shown("PlayerMark")->GetComponent<Slider>();
    const float before = playerMark->GetValue();
    player->Kill(false);
    ASSERT_TRUE(player->crashed);
    // Both the visible bike and its physics object are moved to x = 60. A marker that still
    // followed either of them would show 0.6 and not the value from before the crash.
    for (const auto& object : {player->GetVehicle()->View(), player->GetVehicle()->DynamicObject()})
        object->GetTransform()->SetPosition({60, 0, 0});
    Step(2);
    EXPECT_THAT(playerMark->GetValue(), FloatNear(before, 0.01f));
    player->Spawn(track->GetCheckPoints()[1]->GetTransform(), true);
    Step(2);
    EXPECT_THAT(playerMark->GetValue(), FloatNear(0.25f, 0.01f));
}

TEST_F(RaceHudTest, OnARailTheMarkersShowTheFollowersProgress) {
    // Both entries have to be in the catalog before the racer is turned into a ghost further down.
    // The tag's container is spawned for the same step.
    AddContent("GhostMaterial", R"({"asset": {"type": "Zendra.Material"}})");
    AddContent("GhostNameView", R"({"template": {"name": "Tag", "components": [{"type": "Zendra.RectTransform"},
        {"type": "Zendra.Image"}, {"type": "Zendra.Label"}, {"type": "Karvo.Vehicle.Code.GhostNameView",
         "_iconImage": {"object": ""}, "_nameText": {"object": ""}}]}})");
    Spawn(R"({"name": "Tags", "components": [{"type": "Zendra.RectTransform"},
        {"type": "Karvo.Vehicle.Code.BeforeGameLayerContainerComponent"}]})");
    // From x = -100 to 100, so that the middle checkpoint lies at 0.625 of the rail and at 0.25 of the x distance.
    Spawn(R"({"name": "Rail", "components": [{"type": "Zendra.Spline", "points": [[-100, 0, 0], [100, 0, 0]]},
        {"type": "Karvo.Track.TrackRail", "_spline": {"object": "Rail"}}]})");
    const Ref<Racer> player = AddRacer();
    const Ref<Racer> ghost = AddRacer();
    ASSERT_TRUE(Finish(Racer::ConvertToGhost(ghost, "Ghost", "")));
    const Ref<TrackRailFollow> ghostFollower = ghost->GetComponentInChildren<TrackRailFollow>();
    // What its replay does.
    ghostFollower->SetProgress(0.6f);
    const Ref<Racer> withoutFollower = Finish(Racer::Create("Sam", "", "Trial"));
    // The follower is removed before the racer joins the track, so the bar meets a racer without
    // one from the beginning. Its marker stays at 0.
    DestroyImmediate(withoutFollower->GetVehicle()->GetDynamic()->GetTrackRailFollow());
    Finish(track->AddRacer(withoutFollower));
    System("Karvo.Track.TrackProgressSystem")->SetEnabled(true);
    Finish(track->Spawn(false));
    player->Spawn(track->GetCheckPoints()[1]->GetTransform(), true);
    Step(2);

    const auto marks = SceneManager::FindComponents<TrackProgressMark>();
    ASSERT_EQ(marks.size(), 4u);
    // The ghost has no place on the rail to read, so its 0.6 can only come from the progress
    // stored in the follower.
    ASSERT_FALSE(ghostFollower->CurrentRailItem()) << "switched off, it never looks for one";
    const auto shows = [&](size_t mark) { return marks[mark]->GetComponent<Slider>()->GetValue(); };
    const struct {
        const char* name;
        size_t mark;
        float progress;
    } cases[] = {
        {"the middle checkpoint", 0, 0.625f},
        {"the player on the rail", 1, 0.625f},
        {"a ghost", 2, 0.6f},
        {"a racer without a follower", 3, 0},
    };
    for (const auto& [name, mark, progress] : cases)
        EXPECT_THAT(shows(mark), FloatNear(progress, 0.01f)) << name;
    // The racer without a follower must not cause a logged failure either.
    EXPECT_THAT(TakeFailures(), IsEmpty());

    // A player whose follower lets go of the rail without a crash (a racer event from a graph) keeps its marker.
    player->SendRacerEvent(Vehicle::Code::RacerEvents::Die);
    ASSERT_FALSE(player->crashed || player->GetVehicle()->GetDynamic()->GetTrackRailFollow()->CurrentRailItem());
    Step(2);
    EXPECT_THAT(shows(1), FloatNear(0.625f, 0.01f));
}

TEST_F(RaceHudTest, EachHeldButtonAddsItsOwnInput) {
    AddRacer();
    const auto source = Shown("Controls")->GetComponentInChildren<Vehicle::IVehicleInputSource>();
    ASSERT_TRUE(source);
    struct Case {
        std::vector<const char*> held;
        float tilt, forward, backward;
        bool jump;
    };
    // Left and right held together cancel out. The brake button gives backward throttle and leaves
    // the brake value itself at 0.
    const Case cases[] = {
        {{"Left"}, -1, 0, 0, false},    {{"Right"}, 1, 0, 0, false}, {{"Left", "Right"}, 0, 0, 0, false},
        {{"Throttle"}, 0, 1, 0, false}, {{"Brake"}, 0, 0, 1, false}, {{"Jump"}, 0, 0, 0, true},
    };
    for (const Case& row : cases) {
        for (const char* name : row.held)
            Shown(name)->GetComponent<Quarnel::Utils::UIHoldButton>()->OnPointerDown({});
        const auto input = New<Vehicle::VehicleInputData>();
        // Starting from 0.5 shows that the source adds to what is there and does not overwrite it:
        // with the left button held, -1 + 0.5 gives -0.5.
        input->tilt = 0.5f;
        source->UpdateInput(input);
        EXPECT_EQ(std::tuple(input->tilt, input->forwardThrottle, input->backwardThrotlle, input->brake, input->jump),
                  std::tuple(row.tilt + 0.5f, row.forward, row.backward, 0.0f, row.jump))
            << testing::PrintToString(row.held);
        // Released again, as the buttons are shared by all rows and a held one would count in the
        // next.
        for (const char* name : row.held)
            Shown(name)->GetComponent<Quarnel::Utils::UIHoldButton>()->OnPointerUp({});
    }
}

TEST_F(RaceHudTest, TheButtonsDriveOnlyWhileThePlayerRaces) {
    // The base fixture has an input source of its own; with it gone, just the buttons on the
    // screen can move the bike.
    Vehicle::VehicleInput::RemoveInputSource(controls);
    const Ref<Racer> player = AddRacer();
    // Points the base fixture at the player's bike and input, so that its helpers for position and
    // speed measure this racer.
    bike = player->GetVehicle()->GetDynamic();
    updater = player->GetComponent<Vehicle::VehicleInputUpdater>();
    // The button stays held through the whole test. What changes afterwards is whether the racer
    // listens to it.
    Shown("Throttle")->GetComponent<Quarnel::Utils::UIHoldButton>()->OnPointerDown({});
    Finish(track->Spawn(false));
    StepSeconds(1);
    // Spawned but not running: a full second of held throttle must leave the bike near the start.
    EXPECT_LT(Position().x, 0.5f);

    Finish(track->Run());
    StepSeconds(1);
    EXPECT_GT(Speed(), 1);

    player->Kill(false);
    // A crash switches the updater off, and the next spawn switches it on again with the player's
    // tag, so the buttons work once more.
    EXPECT_FALSE(updater->Enabled());
    player->Spawn(true);
    EXPECT_TRUE(updater->Enabled());
    EXPECT_EQ(updater->sourceTag, "LocalPlayer");
    Reach(2);
    // The finish leaves the updater enabled but changes its tag. The buttons give their input
    // under LocalPlayer, so they no longer reach the bike.
    EXPECT_EQ(updater->sourceTag, "StopInput");
}

TEST_F(RaceHudTest, ADeathVolumeCrashesTheTestRacerOnceItRaces) {
    const auto asset = New<TrackTestRacerAsset>();
    // The asset holds its parts as JSON text, so the scheme, the items and the stats are written
    // out here for the track to read back when it makes the test racer.
    const auto text = [](const JsonNode& json) {
        const auto file = New<TextAsset>();
        file->text = json.ToString();
        return file;
    };
    asset->schemeJson = text(JsonNode::NewArray(Scheme()));
    asset->dataJson = text(JsonNode::NewArray(Items()));
    asset->statsJson = text(New<TrackLoadVehicle>()->GetStatsJson());
    asset->characterKey = "Sam";
    track->GetGameObject()->AddComponent<TrackTestRacer>()->asset = asset;
    Finish(track->CreateEditorRacers());
    // An assertion that ends the test, because the lines below use the player without checking for
    // null.
    ASSERT_EQ(track->Racers().size(), 1);
    EXPECT_EQ(track->Player()->Name(), "TestEditor Racer");

    Finish(track->Spawn(false));
    // The first round puts the volume over the spawned racer before the race, and nothing may
    // happen. In the second, Run comes before the new volume appears, so the racer meets it while
    // racing and has to crash.
    for (const bool racing : {false, true}) {
        if (racing)
            Finish(track->Run());
        Spawn(R"({"name": "Pit", "components": [{"type": "Zendra.BoxCollider", "size": [9, 9, 9]},
            {"type": "Karvo.Track.TrackDeathTrigger"}]})");
        Step(5);
        EXPECT_EQ(track->Player()->crashed, racing);
    }
}

TEST_F(RaceHudTest, TheHudSystemsAreReachedByNameWithTheWindowsTheyMade) {
    const Ref<Racer> player = AddRacer();
    StartRace();
    const struct {
        const char* system;
        const char* view;
        const char* shownElement;
    } cases[] = {
        {"Karvo.Track.TrackTimerSystem", nullptr, "Clock"},
        {"Karvo.Track.TrackTopBarSystem", "TrackTopBarView", "Restart"},
        {"Karvo.Track.TrackRacerControlSystem", "TrackRacerControlView", "Throttle"},
    };
    // The instance member is static and is read without a target; it must be the very component on
    // the track. The timer's row names no view, so its check ends there.
    for (const auto& [system, view, shownElement] : cases) {
        EXPECT_EQ(MemberOf(system, "instance").Get({}).As<Ref<Component>>(), System(system)) << system;
        if (!view)
            continue;
        const auto window = MemberOf(system, view).Get(System(system)).As<Ref<Component>>();
        ASSERT_TRUE(window) << system;
        const auto owner = window->GetComponent<Quarnel::UI::Window::WindowViewOwner>();
        // The element found on the screen must lie directly in the window of the view that the
        // system's member gives. This ties the member to the window on show and not to some other
        // copy.
        EXPECT_EQ(Shown(shownElement)->GetTransform()->Parent(), owner->GetWindowView()->GetTransform()) << system;
    }

    // The leave button shows once the bar starts, and does nothing of its own when clicked.
    ASSERT_TRUE(Shown("Leave"));
    Shown("Leave")->GetComponent<Button>()->onClick();
    Step();
    EXPECT_TRUE(player->IsRun());
    EXPECT_TRUE(Shown("Restart"));
}

TEST_F(RaceHudTest, TheRetryButtonRestartsFromTheLastCheckPointOnceTheSecondIsReached) {
    const Ref<Racer> player = AddRacer();
    StartRace();
    // Index 1 is the second checkpoint. Once it is reached, the retry button restarts from there
    // and not from the beginning.
    Reach(1);
    Shown("Retry")->GetComponent<Button>()->onClick();
    Step();
    // A full restart would put every checkpoint back and stop the player at the start.
    EXPECT_TRUE(track->GetCheckPoints()[1]->IsReady());
    EXPECT_TRUE(player->IsRun());
}

TEST_F(RaceHudTest, TheRetryButtonShowsAtEverySpawnOfThePlayerAndHidesAtItsFinish) {
    AddRacer();
    const Ref<Racer> ghost = AddRacer();
    // The button is kept in a variable, because Shown would no longer find it once it is hidden.
    const Ref<GameObject> retry = Shown("Retry");
    ASSERT_TRUE(retry);
    StartRace();
    Reach(2);
    Step();
    EXPECT_FALSE(retry->ActiveSelf());
    // As a replay respawns its ghost after a crash.
    ghost->Spawn(true);
    EXPECT_FALSE(retry->ActiveSelf()) << "only the player's spawns show it";
    // A whole new start includes a spawn of the player, which brings the button back after the
    // finish had hidden it.
    StartRace();
    EXPECT_TRUE(retry->ActiveSelf());
}

TEST_F(RaceHudTest, TheFinishScreensDataHoldsTheTaskItemAndTheFinishTime) {
    const auto task = New<Quarnel::Server::ItemData>();
    task->key = "Task";
    const Ref<Component> system = System("Karvo.Track.TrackFinishedSystem");
    const std::array<Value, 1> arguments = {Value(task)};
    // The data is set by the method's registered name with one argument, before the race, so that
    // it is there when the finish builds the view's data.
    Type::Find("Karvo.Track.TrackFinishedSystem")->FindMethod("SetTaskData", 1)->Invoke(system, arguments);
    AddRacer();
    StartRace();
    // Half a second of racing gives a finish time clearly above zero; the check at 0.4 leaves room
    // for the length of a frame.
    StepSeconds(0.5f);
    Reach(2);
    Step();
    const auto data =
        MemberOf("Karvo.Track.TrackFinishedSystem", "ViewData").Get(system).As<Ref<TrackFinishedViewData>>();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->meta, task);
    EXPECT_GT(data->elapsedTime, 0.4f);
    EXPECT_EQ(data->elapsedTime, track->ElapsedTimeMax);

    // The screen shows none of it; the condition of a reward only checks that its amount fits.
    const auto view = MemberOf("Karvo.Track.TrackFinishedSystem", "View").Get(system).As<Ref<TrackFinishedView>>();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->viewData());
    // An item's amount has to fit a 32-bit integer: -2e9 lies above the lower limit of
    // -2,147,483,648, while 3e9 exceeds the upper limit of 2,147,483,647 and faults. A currency is
    // not held to this, so 1e12 passes. The task is complete in each case, even a faulted one,
    // without a frame being stepped.
    const struct {
        const char* type;
        float amount;
        bool faults;
    } conditions[] = {{"Currency", 1e12f, false}, {"Item", 3, false}, {"Item", -2e9f, false}, {"Item", 3e9f, true}};
    for (const auto& [type, amount, faults] : conditions) {
        const Task<> condition = view->CreateMetaItemViewCondition(type, "Gold", amount);
        EXPECT_TRUE(condition.IsCompleted()) << type << " " << amount;
        EXPECT_EQ(condition.IsFaulted(), faults) << type << " " << amount;
    }

    // A graph on the track makes the data anew and connects the view again, which wires its OK button once more.
    int clicks = 0;
    Callback<> clicked;
    clicked += [&clicks] { ++clicks; };
    // Set after the finish screen was first connected, so both connections have to call whatever
    // the member holds at the time of the click.
    MemberOf("Karvo.Track.TrackFinishedSystem", "OnClickOkeyButton").Set(system, Value::Of(clicked));
    // Control runs from start through make and connect to log. The view and time nodes have no
    // place in that chain; they are read when a node needs their value. The logged time comes from
    // the result of make, which shows that a graph can use the new data.
    RunGraph(R"({"start": {"type": "Zendra.Start", "next": {"trigger": "make.enter"}},
        "make": {"type": "Zendra.InvokeMember", "settings": {"member": "Karvo.Track.TrackFinishedSystem.CreateViewData"},
            "next": {"exit": "connect.enter"}},
        "view": {"type": "Zendra.GetMember", "settings": {"member": "Karvo.Track.TrackFinishedSystem.View"}},
        "connect": {"type": "Zendra.InvokeMember",
            "settings": {"member": "Karvo.Track.TrackFinishedSystem.ViewConnectWithData", "argumentCount": 2},
            "inputs": {"argument_0": {"from": "view.value"}, "argument_1": false}, "next": {"exit": "log.enter"}},
        "time": {"type": "Zendra.GetMember", "settings": {"member": "Karvo.Track.TrackFinishedViewData.elapsedTime"},
            "inputs": {"target": {"from": "make.result"}}},
        "log": {"type": "Test.Log", "inputs": {"value": {"from": "time.value"}}}})",
             track->GetGameObject());
    Step();
    EXPECT_THAT(TakeInfos(), ElementsAre(Value(track->ElapsedTimeMax).ToString()));
    const auto connected =
        MemberOf("Karvo.Track.TrackFinishedSystem", "ViewData").Get(system).As<Ref<TrackFinishedViewData>>();
    ASSERT_TRUE(connected);
    // The data is a new object, yet it still carries the task set before the race.
    EXPECT_NE(connected, data);
    EXPECT_EQ(connected->meta, task);
    view->OkeyButton()->onClick();
    // One click counts twice: the finish wired the button once and the graph's connection wired it
    // again.
    EXPECT_EQ(clicks, 2);
}

TEST_F(RaceHudTest, ARewardBoxShowsTheLastResourceAndStopsAtAMissingIcon) {
    // Keys gets no icon here on purpose; the second row depends on that being missing.
    for (const char* key : {"Gold@Icon", "Gems@Icon"})
        AddContent(key, New<Texture>(1, 1, std::vector<Color32>(1))->EncodePng(), ".png");
    // The image and the label sit on the box itself, so both references name the box.
    const auto box = Spawn(R"({"name": "Box", "components": [{"type": "Zendra.RectTransform"}, {"type": "Zendra.Image"},
        {"type": "Zendra.Label"}, {"type": "TrackFinishedView_BoxItem", "_resourceIconImage": {"object": "Box"},
         "_resourceValueText": {"object": "Box"}}, {"type": "Karvo.Track.OpenChestEvent"}]})");
    const struct {
        std::vector<std::pair<std::string, int>> resources;
        const char* icon;
        const char* amount;
        bool fails;
    } cases[] = {
        {{{"Gold", 5}, {"Gems", 12}}, "Gems@Icon", "12", false},
        {{{"Gold", 7}, {"Keys", 1}, {"Gems", 3}}, "Gold@Icon", "7", true},
    };
    // Both rows use the same box. In the first, each resource replaces the one before, so Gems
    // with 12 remains. In the second, Gold is shown, the icon for Keys fails to load, and Gems is
    // not reached, which leaves Gold with 7.
    for (const auto& [resources, icon, amount, fails] : cases) {
        const auto dictionary = New<Dictionary>();
        for (const auto& [key, value] : resources)
            dictionary->Set(key, value);
        box->GetComponent<TrackFinishedView_BoxItem>()->SetResources(dictionary);
        // The icons are loaded over several frames, one resource after another, so the box gets
        // ten steps to finish.
        Step(10);
        const Ref<Sprite> shown = box->GetComponent<Image>()->sprite;
        ASSERT_TRUE(shown) << amount;
        EXPECT_EQ(shown->Name(), icon);
        EXPECT_EQ(box->GetComponent<Label>()->GetText(), amount);
        // Taking the failures also empties the list, so a row is judged by its own messages.
        const auto logged = TakeFailures();
        if (fails)
            EXPECT_THAT(logged, Contains("ContentError: No catalog has the key \"Keys@Icon\".")) << amount;
        else
            EXPECT_THAT(logged, IsEmpty()) << amount;
    }

    // The chest animation calls it by name; it answers nothing.
    const Ref<Component> chest = box->FindComponent(*Type::Find("Karvo.Track.OpenChestEvent"));
    EXPECT_TRUE(Type::Find("Karvo.Track.OpenChestEvent")->FindMethod("Open", 0)->Invoke(chest, {}).IsNone());
}

TEST_F(RaceHudTest, AnInputDetectorHearsWhatTheSourcesOfItsTagGaveBeforeIt) {
    // A source that adds a fixed tilt. Because each one adds its own share, the sum seen by the
    // detector tells which sources ran before it.
    struct Source final : Object, Vehicle::IVehicleInputSource {
        const std::string& SourceTag() const override { return tag; }
        void UpdateInput(const Ref<Vehicle::VehicleInputData>& inputData) override { inputData->tilt += tilt; }

        std::string tag = "Probe";
        float tilt = 0;
    };
    const auto before = New<Source>();
    before->tilt = 0.25f;
    const auto after = New<Source>();
    after->tilt = 0.5f;
    Vehicle::VehicleInput::AddInputSource(before);
    const auto detector = [this](std::string_view tag, std::vector<float>& heard) {
        const auto object = Spawn(
            fmt::format(R"({{"components": [{{"type": "Karvo.Track.DetectVehicleInput", "sourceTag": "{}"}}]}})", tag));
        const Ref<Component> component = object->FindComponent(*Type::Find("Karvo.Track.DetectVehicleInput"));
        Callback<Ref<Vehicle::VehicleInputData>> hearing;
        // The vector is captured by reference, so it has to outlive the detector. The two vectors
        // are therefore declared before the detectors that fill them.
        hearing += [&heard](const Ref<Vehicle::VehicleInputData>& input) { heard.push_back(input->tilt); };
        MemberOf("Karvo.Track.DetectVehicleInput", "onUpdateInput").Set(component, Value::Of(hearing));
        return object;
    };
    std::vector<float> probeHeard;
    std::vector<float> otherHeard;
    const auto probe = detector("Probe", probeHeard);
    detector("Other", otherHeard);
    // The order of joining decides what is heard: the source with 0.25 joined before the detector,
    // this one with 0.5 after it. The detector hears 0.25, while the caller ends with 0.75.
    Vehicle::VehicleInput::AddInputSource(after);

    const auto input = New<Vehicle::VehicleInputData>();
    Vehicle::VehicleInput::UpdateInput(input, "Probe");
    EXPECT_THAT(probeHeard, ElementsAre(0.25f));
    EXPECT_EQ(input->tilt, 0.75f) << "it adds nothing";
    // The second detector has another tag, so an update for Probe passes it by.
    EXPECT_TRUE(otherHeard.empty());

    probe->SetActive(false);
    Vehicle::VehicleInput::UpdateInput(input, "Probe");
    EXPECT_EQ(probeHeard.size(), 1u) << "it leaves the registry when disabled";
}

} // namespace
} // namespace Karvo::Track
