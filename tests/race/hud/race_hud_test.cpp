#include "engine/ui/button.h"
#include "race/hud/track_finished_view.h"
#include "race/hud/track_progress_view.h"
#include "race/hud/track_timer_view.h"
#include "race/racer/racer.h"
#include "race/track/check_point.h"
#include "race/track/track.h"
#include "race/volumes/track_test_racer.h"
#include "shell/app/system_base.h"
#include "ui/widgets/ui_hold_button.h"
#include "vehicle/bike_test.h"

namespace Karvo::Track {
namespace {

using testing::ElementsAre;
using testing::FloatNear;

/// A track without a rail, with checkpoints at x = 0, 25 and 100, and every system of the HUD.
class RaceHudTest : public Vehicle::BikeTest {
protected:
    RaceHudTest() {
        Track::DisableAutoStart();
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
        Finish(track->GetComponent<Quarnel::SystemBase>()->Initialize());
        Step();
    }

    static std::string Elements(std::string_view type, std::initializer_list<std::string_view> names) {
        std::vector<std::string> elements;
        for (const std::string_view name : names)
            elements.push_back(
                fmt::format(R"({{"name": "{}", "components": [{{"type": "Zendra.RectTransform"}}, {{"type": "{}"}}]}})",
                            name, type));
        return fmt::to_string(fmt::join(elements, ","));
    }

    static std::string View(std::string_view name, std::string_view component, std::string_view elements) {
        return fmt::format(R"({{"name": "{}", "components": [{{"type": "Quarnel.UI.Window.WindowViewOwner"}}, {{{}}}],
            "children": [{{"name": "Window", "children": [{}],
                "components": [{{"type": "Zendra.RectTransform"}}, {{"type": "Quarnel.UI.Window.WindowView"}}]}}]}})",
                           name, component, elements);
    }

    static std::string Mark(std::string_view name, std::string_view component) {
        return fmt::format(R"({{"name": "{0}", "children": [{{"name": "Dark"}}, {{"name": "Lit"}}], "components": [
            {{"type": "Zendra.RectTransform"}}, {{"type": "Zendra.Slider"}}, {{{1}, "_slider": {{"object": "Templates/{0}"}}}}]}})",
                           name, component);
    }

    static std::string CheckPoint(int x) {
        return fmt::format(R"({{"name": "Point", "position": [{}, 0, 0], "rotation": [0, 90, 0],
            "components": [{{"type": "Karvo.Track.TrackCheckPoint"}}]}})",
                           x);
    }

    static Ref<GameObject> Shown(std::string_view name) { return SceneManager::FindObject(name); }

    Ref<Racer> AddRacer() {
        const Ref<Racer> racer = Finish(Racer::Create("Sam", "", "Trial"));
        Finish(track->AddRacer(racer));
        return racer;
    }

    void StartRace() {
        Finish(track->Spawn(false));
        Finish(track->Run());
    }

    void Reach(int checkPoint) { track->GetCheckPoints()[checkPoint]->SetState(TrackCheckPoint::State::Active); }

    Ref<Track> track;
};

TEST(TrackTimerViewTest, ShowsMinutesSecondsAndMilliseconds) {
    for (const auto& [milliseconds, text] :
         {std::pair(0.0, "00:00.000"), {75'500, "01:15.500"}, {3'600'250, "00:00.250"}, {59'999.5, "01:00.000"}})
        EXPECT_EQ(TrackTimerView::ConvertMillisecondsToTime(milliseconds), text);
    EXPECT_EQ(TrackTimerView::ConvertMillisecondsToTimeWithHours(3'675'500), "01:01:15");
}

TEST_F(RaceHudTest, TheFinishSwapsTheHudForTheFinishScreen) {
    const Ref<Racer> player = AddRacer();
    StartRace();
    track->SetPause(true);
    track->SetElapsedTime(75.5f);
    Step();
    EXPECT_EQ(Shown("Clock")->GetComponent<Label>()->GetText(), "01:15.500");
    track->SetPause(false);

    Shown("Restart")->GetComponent<Button>()->onClick();
    EXPECT_FALSE(player->IsRun());

    for (int race = 0; race < 2; ++race) {
        StartRace();
        EXPECT_FALSE(Shown("Ok"));
        Reach(2);
        Step();
        EXPECT_TRUE(player->finished);
        EXPECT_FALSE(Shown("Clock") || Shown("Restart") || Shown("Throttle"));
        ASSERT_TRUE(Shown("Ok"));
        EXPECT_EQ(Shown("Ok")->GetComponent<Button>()->onClick.Count(), 1);
        track->Restart(false);
        Step();
    }
}

TEST_F(RaceHudTest, TheWindowsGoWithTheTrackAndLeaveNothingOverTheLobby) {
    AddRacer();
    StartRace();
    const Ref<GameObject> views = Shown("Ui/Views");
    EXPECT_EQ(views->GetTransform()->ChildCount(), 3) << "the timer, the top bar and the controls";
    Reach(2);
    Step();
    ASSERT_TRUE(Shown("Ok"));
    EXPECT_EQ(views->GetTransform()->ChildCount(), 4);
    // What unloading the track's scene does to it: the interface root lives on, and the windows made for the race go.
    Destroy(track->GetGameObject());
    Step();
    EXPECT_EQ(views->GetTransform()->ChildCount(), 0);
}

TEST_F(RaceHudTest, TheProgressBarMarksCheckPointsAndEveryRacer) {
    const Ref<Racer> player = AddRacer();
    AddRacer();
    track->GetGameObject()->FindComponent(*Type::Find("Karvo.Track.TrackProgressSystem"))->SetEnabled(true);
    AddRacer();
    Finish(track->Spawn(false));
    player->Spawn(track->GetCheckPoints()[1]->GetTransform(), true);
    Step(2);

    std::vector<std::string> marks;
    for (const auto& mark : SceneManager::FindComponents<TrackProgressMark>())
        marks.push_back(mark->Name());
    EXPECT_THAT(marks, ElementsAre("PointMark", "PlayerMark", "GhostMark", "GhostMark"));
    for (const char* mark : {"PointMark", "PlayerMark"})
        EXPECT_THAT(Shown(mark)->GetComponent<Slider>()->GetValue(), FloatNear(0.25f, 0.01f));

    EXPECT_FALSE(Shown("PointMark/Lit"));
    Reach(1);
    EXPECT_TRUE(Shown("PointMark/Lit") && !Shown("PointMark/Dark"));
    Finish(track->Spawn(false));
    EXPECT_FALSE(Shown("PointMark/Lit"));
}

TEST_F(RaceHudTest, TheButtonsDriveOnlyWhileThePlayerRaces) {
    Vehicle::VehicleInput::RemoveInputSource(controls);
    const Ref<Racer> player = AddRacer();
    bike = player->GetVehicle()->GetDynamic();
    updater = player->GetComponent<Vehicle::VehicleInputUpdater>();
    Shown("Throttle")->GetComponent<Quarnel::Utils::UIHoldButton>()->OnPointerDown({});
    Finish(track->Spawn(false));
    StepSeconds(1);
    EXPECT_LT(Position().x, 0.5f);

    Finish(track->Run());
    StepSeconds(1);
    EXPECT_GT(Speed(), 1);

    player->Kill(false);
    EXPECT_FALSE(updater->Enabled());
    player->Spawn(true);
    EXPECT_TRUE(updater->Enabled());
    EXPECT_EQ(updater->sourceTag, "LocalPlayer");
    Reach(2);
    EXPECT_EQ(updater->sourceTag, "StopInput");
}

TEST_F(RaceHudTest, ADeathVolumeCrashesTheTestRacerOnceItRaces) {
    const auto asset = New<TrackTestRacerAsset>();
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
    ASSERT_EQ(track->Racers().size(), 1);
    EXPECT_EQ(track->Player()->Name(), "TestEditor Racer");

    Finish(track->Spawn(false));
    for (const bool racing : {false, true}) {
        if (racing)
            Finish(track->Run());
        Spawn(R"({"name": "Pit", "components": [{"type": "Zendra.BoxCollider", "size": [9, 9, 9]},
            {"type": "Karvo.Track.TrackDeathTrigger"}]})");
        Step(5);
        EXPECT_EQ(track->Player()->crashed, racing);
    }
}

} // namespace
} // namespace Karvo::Track
