/*
 * Drives the interface widgets by pointer or method call and checks what they show: their sizes,
 * positions and events. Most scenes are spawned from JSON, then frames are stepped and the widget
 * or the log is read. The fixture holds the shared scenes, a carousel and a coin's flight, with
 * helpers that check a flight at an exact physics step. TakeInfos empties the log, so an expected
 * list covers what was logged since the last look. Reboot starts a case afresh within one test.
 */
#include "engine/core/files.h"
#include "engine/input/screen.h"
#include "support/temp_folder.h"
#include "support/ui_test.h"
#include "ui/effects/movement_to_component.h"
#include "ui/layout/rect_transform_extensions.h"
#include "ui/layout/rect_transform_safe_area.h"
#include "ui/lists/list_item_view_toggle.h"
#include "ui/widgets/button_tags.h"
#include "ui/widgets/json_data_component.h"
#include "ui/widgets/rect_transform_full_size_slider.h"
#include "ui/widgets/rect_transform_progress.h"
#include "ui/widgets/ui_hold_button.h"
#include "ui/widgets/ui_services.h"

#include <cstdlib>

namespace Ostwick::UI {
namespace {

using testing::ElementsAre;

// The centre of the default 1280 x 720 screen, where an element without an offset lies.
constexpr Vector2 middle = {640, 360};

class WidgetsTest : public Testing::UiTest {
protected:
    /// Calls a method as a graph does.
    static void Invoke(const Ref<Component>& target, std::string_view method, std::vector<Value> arguments) {
        target->GetType().FindMethod(method, arguments.size())->Invoke(target, arguments);
    }

    Ref<RectTransformFullSizeSlider> SpawnCarousel(int pages) {
        SpawnCanvas(R"([{"name": "Carousel", "components": [{"type": "Zendra.RectTransform", "sizeDelta": [600, 100]},
            {"type": "Zendra.Image"}, {"type": "Ostwick.UI.RectTransformFullSizeSlider", "_autoMovementSpeed": 6,
             "_autoFadingVelocity": 1e6, "_zPositionForOtherItems": 50, "_container": {"object": "Canvas/Carousel/Pages"}}],
            "children": [{"name": "Pages", "components": [{"type": "Zendra.RectTransform", "pivot": [0, 0.5]},
                {"type": "Zendra.HorizontalLayoutGroup", "fitChildren": true}]}]}])");
        // Pages have the default size of 100 x 100, so a page is 100 pixels of travel, although
        // the carousel itself is 600 wide.
        for (int page = 0; page < pages; ++page)
            RectTransform::Create("Page", Find<Transform>("Pages"));
        return Find<RectTransformFullSizeSlider>("Carousel");
    }

    /// A coin of the default size set to fly to a purse of 20 x 30 whose pivot is on its left edge.
    Ref<MovementToComponent> SpawnFlight(float purseX) {
        // The purse hangs under a parent of its own, so coin and purse share no parent and are
        // compared by world position.
        SpawnCanvas(R"([{"name": "Coin", "components": [{"type": "Zendra.RectTransform"}]},
            {"components": [{"type": "Zendra.RectTransform"}], "children": [{"name": "Purse",
                "components": [{"type": "Zendra.RectTransform", "pivot": [0, 0.5], "sizeDelta": [20, 30]}]}]}])");
        const auto flight = SceneManager::FindObject("Coin")->AddComponent<MovementToComponent>();
        flight->target = Find<RectTransform>("Purse");
        flight->target->SetAnchoredPosition({purseX, 0});
        return flight;
    }

    /// A flight of `SpawnFlight(400)` run on physics steps of 1/16 s, with where its coin starts and ends.
    struct Course {
        // 1/16 is exact in binary, so whole numbers of steps add up without rounding: eight are
        // exactly 0.5 s.
        static constexpr float step = 0.0625f;
        Ref<RectTransform> coin;
        Vector2 start, size, end;
        double begun;
    };

    Course StartFlight(const Ref<MovementToComponent>& flight) {
        flight->Run([] { Log::Info("arrived"); });
        const auto coin = Find<RectTransform>("Coin");
        // Read after Run, which has moved the coin's pivot to match the target's, on the left
        // edge. Half of the coin's 100 is thus added to the way: for a purse at 400 it is 450.
        return {coin, Vector2(coin->Position()), coin->GetRect().Size(), Vector2(Find<Transform>("Purse")->Position()),
                Time::FixedNow()};
    }

    /// A frame is shorter than a physics step, so no frame holds two.
    bool StepTo(const Course& course, int steps) {
        return StepUntil([&] { return Time::FixedNow() >= course.begun + steps * Course::step; });
    }

    /// The coin at `position`, its size `share` of the way from its own to the purse's.
    static void ExpectAt(const Course& course, Vector2 position, float share) {
        EXPECT_LT(Vector2::Distance(Vector2(course.coin->Position()), position), 1e-3);
        EXPECT_LT(Vector2::Distance(course.coin->GetRect().Size(), Vector2::Lerp(course.size, {20, 30}, share)), 1e-3);
    }

    /// Not before the step `steps`, and then once, at the purse.
    void ExpectArrivalOnStep(const Course& course, int steps) {
        // Looking one step early as well catches a flight that arrives too soon, not only one that
        // arrives too late.
        ASSERT_TRUE(StepTo(course, steps - 1));
        EXPECT_THAT(TakeInfos(), testing::IsEmpty()) << "before step " << steps;
        ASSERT_TRUE(StepTo(course, steps));
        EXPECT_THAT(TakeInfos(), ElementsAre("arrived"));
        EXPECT_EQ(Vector2(course.coin->Position()), course.end);
    }
};

TEST_F(WidgetsTest, ProgressBarsDrawAndMoveSmoothly) {
    const std::string kinds[] = {
        R"("Ostwick.UI.RectTransformProgress", "_moveForSeconds": 2)",
        R"("Ostwick.UI.RectTransformProgress2", "_movementType": "BySpeed", "_moveSpeed": 0.2)"};
    for (const std::string& kind : kinds) {
        Reboot();
        Spawn(R"({"components": [{"type": "Zendra.RectTransform", "sizeDelta": [200, 10]}], "children": [
            {"name": "Bar", "components": [{"type": "Zendra.RectTransform"}, {"type": )" +
              kind + "}]}]}");
        const auto bar = Find<RectTransformProgress>("Bar");
        const auto width = [] { return Find<RectTransform>("Bar")->GetRect().width; };
        // Not smooth yet, so the bar jumps, and 1.7 is limited to 1, the parent's whole 200.
        bar->SetProgress(1.7f);
        EXPECT_EQ(width(), 200);
        bar->SetSmooth(true);
        // Both kinds need 2 s from 1 to 0.6: by time as set, by speed 0.4 / 0.2. After 1 s the
        // progress is 0.8, and 0.8 x 200 = 160, give or take a frame. After 2.5 s it rests at 0.6,
        // or 120.
        bar->SetProgress(0.6f);
        StepSeconds(1);
        EXPECT_NEAR(width(), 160, 1);
        StepSeconds(1.5f);
        EXPECT_EQ(bar->CurrentProgress(), 0.6f);
        EXPECT_NEAR(width(), 120, 1e-3);

        // A new parent gets the bar drawn over it at once.
        const auto wider = Spawn(R"({"components": [{"type": "Zendra.RectTransform", "sizeDelta": [400, 10]}]})");
        bar->GetTransform()->SetParent(wider->GetTransform());
        EXPECT_NEAR(width(), 240, 1e-3);
    }
}

TEST_F(WidgetsTest, CarouselIsDraggedAndSnapsToTheNearestPage) {
    const auto carousel = SpawnCarousel(3);
    carousel->SetProgress(2);
    Step(3);
    EXPECT_EQ(carousel->Progress(), 2);

    // Progress counts pages and a page is 100 wide, so these pulls amount to 1.4, 1.5, 0.5 and 6
    // pages. They settle on 1, 2, 0 and 2: a half goes to the even page, and a pull past the end
    // is held at the last.
    for (const auto [pixels, page] : {std::pair(-140.0f, 1), {-150, 2}, {-50, 0}, {-600, 2}}) {
        carousel->SetProgress(0);
        Step(3);
        Drag(middle, middle + Vector2(pixels, 0), 2);
        StepSeconds(1);
        EXPECT_NEAR(carousel->Progress(), page, 1e-5) << pixels;
        const auto shown = Find<Transform>("Pages")->GetChild(page);
        EXPECT_LT(Vector3::Distance(shown->Position(), Vector3(middle)), 1e-3) << pixels;
    }
    // The last drag ended on page 2, so page 0 is one of the others and stands back at
    // `_zPositionForOtherItems`.
    EXPECT_EQ(Find<Transform>("Pages")->GetChild(0)->LocalPosition().z, 50);

    // Held on the last page while it goes, the carousel keeps to the pages left.
    Press(middle);
    MoveTo(middle + Vector2(-600, 0));
    EXPECT_EQ(carousel->Progress(), 2);
    // Destroyed while the pointer is down: two pages remain, so the progress has to come down from
    // 2 to 1 without waiting for the release.
    DestroyImmediate(Find<Transform>("Pages")->GetChild(2)->GetGameObject());
    StepSeconds(0.1f);
    EXPECT_EQ(carousel->Progress(), 1);
    Release(middle + Vector2(-600, 0));
}

TEST_F(WidgetsTest, ACarouselWithNoWayToTravelStandsStill) {
    // The second page of two may have no width yet, which leaves no way to travel either.
    for (const int pages : {1, 2}) {
        Reboot();
        const auto carousel = SpawnCarousel(pages);
        if (pages == 2)
            Find<Transform>("Pages")->GetChild(1).Cast<RectTransform>()->SetSizeDelta({0, 100});
        // Neither the drag nor the setter may move a carousel whose way is zero. Dividing by that
        // way would give infinity or not a number, and neither passes the comparison with 0.
        Drag(middle, middle + Vector2(-80, 0));
        carousel->SetProgress(1);
        Step(3);
        EXPECT_EQ(carousel->Progress(), 0) << pages;
        EXPECT_EQ(Find<Transform>("Page")->Position(), Vector3(middle)) << pages;
    }
}

TEST_F(WidgetsTest, FlightsStartWithoutAJumpAndEndAtTheTargetsSize) {
    using enum MovementToComponent::MovementType;
    // The last starts on the target's pivot.
    for (const auto [type, x] : {std::pair(ByTime, 400.0f), {BySpeed, 400}, {BySpeed, -50}}) {
        Reboot();
        const auto flight = SpawnFlight(x);
        const auto coin = Find<RectTransform>("Coin");
        // At -50 the coin's left edge already lies on the purse's pivot, so the way is zero; the
        // flight must still arrive, with size and scale set.
        flight->movementType = type;
        flight->movementForSeconds = 0.5f;
        flight->movementSpeed = 2000;
        flight->localScaleMoveAtScale = {2, 2, 2};
        // Corners are compared because Run changes the pivot: what must stay is where the coin is
        // drawn, not its position value.
        const auto corners = coin->WorldCorners();
        flight->Run([] { Log::Info("arrived"); });
        EXPECT_EQ(coin->WorldCorners(), corners);

        // Several steps to a frame: those after the arrival must not arrive again.
        Time::SetTimeScale(7);
        Step(10);
        EXPECT_THAT(TakeInfos(), ElementsAre("arrived"));
        // The flight removes itself on arrival, so the reference now tests false.
        EXPECT_FALSE(flight);
        EXPECT_EQ(coin->GetRect().Size(), Vector2(20, 30));
        EXPECT_EQ(coin->LocalScale(), Vector3(2, 2, 2));
        EXPECT_EQ(coin->Position(), Find<Transform>("Purse")->Position());
    }
}

TEST_F(WidgetsTest, AFlightByTimeArrivesOnTheStepThatReachesItsDuration) {
    // Set before the flight starts, so that its steps are 1/16 s long from the first.
    Time::SetFixedDeltaTime(Course::step);
    const auto flight = SpawnFlight(400);
    flight->movementForSeconds = 0.5f;
    const Course course = StartFlight(flight);

    // Two steps are 0.125 s of 0.5, a quarter of the way and of the change in size. Arrival takes
    // 0.5 / 0.0625 = 8 steps.
    ASSERT_TRUE(StepTo(course, 2));
    ExpectAt(course, Vector2::Lerp(course.start, course.end, 0.25f), 0.25f);
    ExpectArrivalOnStep(course, 8);
}

TEST_F(WidgetsTest, AFlightBySpeedBlendsBySharesOfTheWayCoveredAndArrivesOnTheStepThatReachesItsTarget) {
    Time::SetFixedDeltaTime(Course::step);
    const auto flight = SpawnFlight(400);
    flight->movementType = MovementToComponent::MovementType::BySpeed;
    flight->movementSpeed = 800;
    flight->localScaleMoveAtScale = {3, 3, 3};
    const Course course = StartFlight(flight);
    ASSERT_TRUE(StepTo(course, 2));

    // Two steps of 50 each; a step blends by the way covered before it moves.
    const float way = Vector2::Distance(course.start, course.end);
    const float share = 50 / way;
    ASSERT_LT(share, 0.25f);
    // The coin has gone 100 of 450, but its size has taken only the share 50 / 450, about 0.111.
    ExpectAt(course, Vector2::MoveTowards(course.start, course.end, 100), share);
    // From 1 towards 3: 1 + 2 x 0.111 = 1.222.
    EXPECT_NEAR(course.coin->LocalScale().x, 1 + 2 * share, 1e-4);

    // The way is nine whole steps: the ninth, which has exactly one step left, lands and arrives.
    ASSERT_EQ(way, 9 * 50);
    ExpectArrivalOnStep(course, 9);
}

TEST_F(WidgetsTest, SafeAreaPanelsFollowTheScreenAndHandOnTheWatch) {
    const std::string panel =
        R"("components": [{"type": "Zendra.RectTransform"}, {"type": "Ostwick.UI.RectTransformSafeArea"}]})";
    SpawnCanvas(R"([{"name": "First", )" + panel + R"(, {"name": "Second", )" + panel + "]");
    *RectTransformSafeArea::OnResolutionOrOrientationChanged += [] { Log::Info("changed"); };
    // The frame lets First take up the watch before it is destroyed; Second then has to carry on.
    Step();
    DestroyImmediate(SceneManager::FindObject("First"));
    Screen::SetResolution({1080, 2340});
    Screen::SetSafeArea(Rect(0, 90, 1080, 2200));
    Step(2);
    // The new resolution and the new safe area together make one report.
    EXPECT_THAT(TakeInfos(), ElementsAre("changed"));
    // 90 / 2340 at the bottom and (90 + 2200) / 2340 at the top.
    EXPECT_NEAR(Find<RectTransform>("Second")->AnchorMin().y, 0.03846, 1e-5);
    EXPECT_NEAR(Find<RectTransform>("Second")->AnchorMax().y, 0.97863, 1e-5);
}

TEST_F(WidgetsTest, ATurnOfTheScreenIsToldOnceWhetherOrNotTheDeviceTurns) {
    for (const bool mobile : {true, false}) {
        Reboot();
        // Puts the default size back, so that 720 x 1280 is a change in the second pass too.
        Screen::SetResolution(Screen::DefaultResolution);
        Screen::SetMobile(mobile);
        SpawnCanvas(R"([{"name": "Panel", "components": [{"type": "Zendra.RectTransform"},
            {"type": "Ostwick.UI.RectTransformSafeArea"}]}])");
        *RectTransformSafeArea::OnResolutionOrOrientationChanged += [] { Log::Info("changed"); };
        Step();
        Screen::SetResolution({720, 1280});
        Step(3);
        EXPECT_THAT(TakeInfos(), ElementsAre("changed")) << mobile;
        // Called by hand, with the screen as it is, this gives one more report; the first line was
        // already taken from the log.
        RectTransformSafeArea::OrientationChanged();
        Step(2);
        EXPECT_THAT(TakeInfos(), ElementsAre("changed")) << mobile;
    }
    Screen::SetMobile(false);
}

TEST_F(WidgetsTest, GraphsReachTheSafeAreasScreenEventThroughItsProperty) {
    *RectTransformSafeArea::OnResolutionOrOrientationChanged += [] { Log::Info("changed"); };
    // The event belongs to the type, so an empty Value stands for the instance. Calling what comes
    // back reaches the listener added above.
    const Value event = TypeOf<RectTransformSafeArea>().FindMember("OnResolutionOrOrientationChanged")->Get(Value());
    event.As<Callback<>>()();
    EXPECT_THAT(TakeInfos(), ElementsAre("changed"));
}

TEST_F(WidgetsTest, ResizingKeepsThePivotAndAnchoredSizeSpansTheAnchors) {
    using namespace RectTransformExtensions;
    enum class Operation { AnchoredSize, Height100, Width50 };
    // The anchored size, or the size after the change.
    const auto run = [](Operation operation, const Ref<RectTransform>& rect) {
        switch (operation) {
        case Operation::AnchoredSize: return GetAnchoredSize(rect);
        case Operation::Height100: SetHeight(rect, 100); break;
        case Operation::Width50: SetWidth(rect, 50); break;
        }
        return GetSize(rect);
    };
    // Offsets are measured from the anchors. Height 100 on Box, whose anchors span 360, needs a
    // size delta of -260; the pivot at 0.75 splits it into 195 at the bottom and -65 at the top.
    // On Loose the anchors span nothing, and the same height gives -75 and 25.
    struct Case {
        Operation operation;
        const char* rect;
        Vector2 result;
        Vector2 offsetMin;
        Vector2 offsetMax;
    };
    // Both start 10 x 20 beyond their anchors, pivot (0.25, 0.75); Box's anchors span half the 1280 x 720 canvas.
    const Case cases[] = {
        {Operation::AnchoredSize, "Box", {640, 360}, {-2.5f, -15}, {7.5f, 5}},
        {Operation::AnchoredSize, "Loose", {0, 0}, {-2.5f, -15}, {7.5f, 5}},
        {Operation::Height100, "Box", {650, 100}, {-2.5f, 195}, {7.5f, -65}},
        {Operation::Height100, "Loose", {10, 100}, {-2.5f, -75}, {7.5f, 25}},
        {Operation::Width50, "Box", {50, 380}, {147.5f, -15}, {-442.5f, 5}},
    };
    const std::string rect =
        R"("components": [{"type": "Zendra.RectTransform", "sizeDelta": [10, 20], "pivot": [0.25, 0.75]}])";
    SpawnCanvas(R"([{"name": "Box", )" + rect + "}]");
    // A parent without a rectangle gives the anchors nothing to span, so size and size delta are
    // the same here.
    Spawn(R"({"children": [{"name": "Loose", )" + rect + "}]}");
    Find<RectTransform>("Box")->SetAnchorMin({0.25f, 0});
    Find<RectTransform>("Box")->SetAnchorMax({0.75f, 0.5f});
    for (const auto& [operation, name, result, offsetMin, offsetMax] : cases) {
        const auto target = Find<RectTransform>(name);
        // The cases share two rectangles, so each begins by undoing the resize before it.
        target->SetSizeDelta({10, 20});
        const std::string label = fmt::format("{} on {}", static_cast<int>(operation), name);
        // Compared as text, which passes over differences too small to be printed.
        EXPECT_EQ(run(operation, target).ToString(), result.ToString()) << label;
        EXPECT_EQ(target->OffsetMin().ToString(), offsetMin.ToString()) << label;
        EXPECT_EQ(target->OffsetMax().ToString(), offsetMax.ToString()) << label;
    }
}

TEST_F(WidgetsTest, CornerSettersPutTheirCornerOnThePoint) {
    using namespace RectTransformExtensions;
    // The second value is where the pivot ends up. In a box of 100 x 40 it lies 25 from the left,
    // 75 from the right, 30 from the bottom and 10 from the top, so the left bottom corner on (10,
    // 20) puts it at (35, 50).
    const std::pair<void (*)(const Ref<RectTransform>&, Vector2), Vector2> cases[] = {
        {&SetLeftBottomPosition, {35, 50}},
        {&SetLeftTopPosition, {35, 10}},
        {&SetRightBottomPosition, {-65, 50}},
        {&SetRightTopPosition, {-65, 10}},
    };
    SpawnCanvas(R"([{"name": "Box", "components": [{"type": "Zendra.RectTransform", "sizeDelta": [100, 40],
        "pivot": [0.25, 0.75]}]}])");
    const auto box = Find<RectTransform>("Box");
    // The setters take a 2D point and have to leave the depth alone.
    box->SetLocalPosition({0, 0, 5});
    for (const auto& [place, pivot] : cases) {
        place(box, {10, 20});
        EXPECT_EQ(box->LocalPosition(), Vector3(pivot, 5)) << pivot.ToString();
    }
}

TEST_F(WidgetsTest, ATagLocksButtonsThatComeLater) {
    using ButtonDisableInteractableByGlobalTagSystem::SetInteractableButtons;
    // The tag is locked before a button exists and is remembered for those that come. In the JSON
    // the tag component even stands before its button.
    SetInteractableButtons("shop", false);
    const auto canvas = SpawnCanvas(R"([{"name": "Buy", "components": [{"type": "Zendra.RectTransform"},
        {"type": "Zendra.Image"}, {"type": "Ostwick.UI.ButtonTagComponent", "_tag": "shop"}, {"type": "Zendra.Button"}]}])");
    Find<Button>("Buy")->onClick += [] { Log::Info("bought"); };
    // Case matters in tags: `Shop` is another one, so the first click still finds the button
    // locked.
    SetInteractableButtons("Shop", true);
    Click(middle);
    SetInteractableButtons("shop", true);
    Click(middle);
    EXPECT_THAT(TakeInfos(), ElementsAre("bought"));

    // Taken off its tag, the button keeps its state; put back, it takes the tag's.
    const auto tag = Find<ButtonTagComponent>("Buy");
    ButtonDisableInteractableByGlobalTagSystem::RemoveButtonDisableInteractableByGlobalTag(tag);
    SetInteractableButtons("shop", false);
    EXPECT_TRUE(Find<Button>("Buy")->Interactable());
    ButtonDisableInteractableByGlobalTagSystem::AddButtonDisableInteractableByGlobalTag(tag);
    EXPECT_FALSE(Find<Button>("Buy")->Interactable());
    DestroyImmediate(canvas);
    // The button is gone by now, and setting its tag must cope with that.
    SetInteractableButtons("shop", false);
}

TEST_F(WidgetsTest, HoldButtonIsHeldUntilReleasedOrHidden) {
    const auto canvas = SpawnCanvas(R"([{"name": "Gas", "components": [{"type": "Zendra.RectTransform"},
        {"type": "Zendra.Image"}, {"type": "Quarnel.Utils.UIHoldButton"}]}])");
    const auto gas = Find<Quarnel::Utils::UIHoldButton>("Gas");
    Press(middle);
    // Leaving the element does not let the button go; the release does, even away from it.
    MoveTo({0, 0});
    EXPECT_TRUE(gas->Pressed());
    Release({0, 0});
    EXPECT_FALSE(gas->Pressed());

    Press(middle);
    // The release comes while the button is hidden and cannot reach it, so hiding must itself end
    // the press.
    canvas->SetActive(false);
    Release(middle);
    canvas->SetActive(true);
    EXPECT_FALSE(gas->Pressed());
}

TEST_F(WidgetsTest, SwapperFollowsItsToggle) {
    SpawnCanvas(R"([{"name": "On"}, {"name": "Off"}, {"name": "T", "components": [{"type": "Zendra.RectTransform"},
        {"type": "Zendra.Image"}, {"type": "Zendra.Toggle"}, {"type": "ToggleStateSwapper",
         "_targetToggle": {"object": "Canvas/T"}, "_on": {"object": "Canvas/On"}, "_off": {"object": "Canvas/Off"}}]}])");
    const auto swapper = SceneManager::FindObject("T")->Components().back();
    // FindObject passes over inactive objects, so a null result means hidden.
    EXPECT_FALSE(SceneManager::FindObject("On"));
    // The swapper ends disabled with one listener on the toggle: disabling does not remove it, and
    // enabling adds no second. The click below therefore still swaps.
    for (const bool enabled : {false, true, false})
        swapper->SetEnabled(enabled);
    EXPECT_EQ(Find<Toggle>("T")->onValueChanged.Count(), 1);
    Click(middle);
    EXPECT_TRUE(SceneManager::FindObject("On"));
    EXPECT_FALSE(SceneManager::FindObject("Off"));
}

TEST_F(WidgetsTest, SwapperTakesTheStateThatTheToggleHasWhenItStarts) {
    SpawnCanvas(R"([{"name": "On"}, {"name": "Off"}, {"name": "T", "components": [{"type": "Zendra.RectTransform"},
        {"type": "Zendra.Toggle"}, {"type": "ToggleStateSwapper", "_targetToggle": {"object": "Canvas/T"},
         "_on": {"object": "Canvas/On"}, "_off": {"object": "Canvas/Off"}}]}])");
    EXPECT_FALSE(SceneManager::FindObject("On"));
    // No event is sent, so the swapper can learn of the change only by reading the toggle when it
    // starts, in the frame below.
    Find<Toggle>("T")->SetIsOnWithoutNotify(true);
    Step();
    EXPECT_TRUE(SceneManager::FindObject("On"));
    EXPECT_FALSE(SceneManager::FindObject("Off"));
}

TEST_F(WidgetsTest, AButtonHandsItsAddressToTheOpener) {
    const Testing::TempFolder folder;
    // This script is found in place of the system's opener. It writes its argument to a side file
    // and renames it, so that `xdg-open.out` is complete as soon as it exists.
    folder.Write("xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.part\" && mv \"$0.part\" \"$0.out\"\n");
    std::filesystem::permissions(folder.Path() / "xdg-open", std::filesystem::perms::owner_all);
    const char* inherited = std::getenv("PATH");
    // Copied, because setenv may invalidate the pointer that getenv gave.
    const std::string path = inherited ? inherited : "";
    setenv("PATH", (folder.Path().string() + ':' + path).c_str(), 1);
    SpawnCanvas(R"([{"name": "Site", "components": [{"type": "Zendra.RectTransform"}, {"type": "Zendra.Image"},
        {"type": "Zendra.Button"}, {"type": "Ostwick.UI.ButtonOpenUrlByClick", "_url": "https://example.org/shop?a=1"}]}])");
    Click(middle);
    setenv("PATH", path.c_str(), 1);
    ASSERT_TRUE(StepUntil([&] { return exists(folder.Path() / "xdg-open.out"); }));
    EXPECT_EQ(Files::Read(folder.Path() / "xdg-open.out"), "https://example.org/shop?a=1");
}

TEST_F(WidgetsTest, SizeHelpersFollowTheirTargets) {
    Screen::SetResolution({1920, 1080});
    SpawnCanvas(R"([
        {"name": "Target", "components": [{"type": "Zendra.RectTransform", "sizeDelta": [1080.75, 1], "anchoredPosition": [7, 9]}]},
        {"name": "Square", "components": [{"type": "Zendra.RectTransform"}, {"_size": 50,
            "type": "Quarnel.UI.ChangeSizeByTargetRectTransform", "_targetRectTransform": {"object": "Canvas/Target"}}]},
        {"name": "Copy", "components": [{"type": "Zendra.RectTransform"},
            {"type": "Quarnel.UI.ChangeSizeByScreenHeight", "_size": 100},
            {"type": "Ostwick.UI.CopyWidthFromTarget", "_target": {"object": "Canvas/Target"}},
            {"type": "Ostwick.UI.CopyAnchoredPositionXFromTarget", "_target": {"object": "Canvas/Target"}}]},
        {"name": "Loose", "components": [{"type": "Zendra.RectTransform", "sizeDelta": [30, 20]},
            {"type": "Ostwick.UI.CopyWidthFromTarget"}]}])");
    Step();
    // 50 percent of Target's 1080.75 is 540.375, which comes out as whole units. Copy keeps the
    // fraction in its width, and its height is 100 x 1080 / 1920 = 56.25.
    EXPECT_EQ(Find<RectTransform>("Square")->GetRect().Size(), Vector2(540, 540));
    EXPECT_EQ(Find<RectTransform>("Copy")->GetRect().Size(), Vector2(1080.75f, 56.25f));
    EXPECT_EQ(Find<RectTransform>("Copy")->AnchoredPosition(), Vector2(7, 0));
    EXPECT_EQ(Find<RectTransform>("Loose")->GetRect().Size(), Vector2(30, 20)) << "without a target it keeps its own";
}

TEST_F(WidgetsTest, ChildrenStandOnACircleFacingItsCentre) {
    const auto ring =
        Spawn(R"({"components": [{"type": "Ostwick.Utilities.ChildrenPositionAroundParent", "_distance": 2}]})");
    for (int child = 0; child < 4; ++child)
        GameObject::Create()->GetTransform()->SetParent(ring->GetTransform());
    // Four children stand a quarter turn apart, and the second lands on the negative x side, so
    // facing the centre means facing right.
    const auto second = ring->GetTransform()->GetChild(1);
    EXPECT_TRUE(Vector3::Approximately(second->Position(), {-2, 0, 0}));
    EXPECT_TRUE(Vector3::Approximately(second->Forward(), Vector3::Right));
}

TEST_F(WidgetsTest, ModelViewTurnsByDragAndKeepsAModelThatIsSetAgain) {
    SpawnCanvas(
        R"([{"name": "Stand", "children": [{"name": "Old"}, {"name": "Model"}]}, {"name": "View", "components": [
        {"type": "Zendra.RectTransform"}, {"type": "Zendra.Image"},
        {"type": "Karvo.UI.SelectedRotationView", "_container": {"object": "Canvas/Stand"}, "_speed": 2}]}])");
    // Model is already in the container: it has to survive the clearing that removes Old.
    Invoke(SceneManager::FindObject("View")->Components().back(), "SetView", {SceneManager::FindObject("Model")});
    Drag(middle, middle + Vector2(-40, 0), 2);
    EXPECT_FALSE(SceneManager::FindObject("Old"));
    // 40 pixels to the left at a speed of 2 turn it by +80 degrees.
    EXPECT_NEAR(Find<Transform>("Model")->EulerAngles().y, 80, 1e-3);
}

TEST_F(WidgetsTest, ModelViewShowsItsContainerAndEmptiesIt) {
    SpawnCanvas(R"([{"name": "Stand", "children": [{"name": "Old"}]}, {"name": "View",
        "components": [{"type": "Karvo.UI.SelectedRotationView", "_container": {"object": "Canvas/Stand"}}]}])");
    const auto view = SceneManager::FindObject("View")->Components().back();
    EXPECT_EQ(view->GetType().FindMember("Container")->Get(view), Value(Find<Transform>("Stand")));
    // An empty value is a valid argument: it clears the container and puts nothing in.
    Invoke(view, "SetView", {Value()});
    Step();
    EXPECT_EQ(Find<Transform>("Stand")->ChildCount(), 0);
}

TEST_F(WidgetsTest, SteppedProgressRebuildsItsRow) {
    const auto row =
        Spawn(R"({"name": "Row", "children": [{"name": "P"}, {"name": "N"}, {"name": "F"}, {"name": "Steps"}],
        "components": [{"type": "Quarnel.UI.UISteppedProgress", "_container": {"object": "Row/Steps"},
            "_passedStepPrefab": {"object": "Row/P"}, "_nextStepPrefab": {"object": "Row/N"},
            "_futureStepPrefab": {"object": "Row/F"}}]})");
    // The arguments are the number of steps, how many are passed and whether the next one is
    // marked. (5, 2, true) gives two P, one N and two F; more passed than there are, as in (3, 5),
    // stops at three.
    const std::pair<std::vector<Value>, const char*> cases[] = {
        {{5, 2, true}, "PPNFF"}, {{5, 2, false}, "PPFFF"}, {{3, 5, true}, "PPP"}, {{0, 0, true}, ""}};
    for (const auto& [arguments, expected] : cases) {
        // The row is used again for each case with no frame between, so the old steps must be out
        // of the container when the call returns.
        Invoke(row->Components().back(), "UpdateView", arguments);
        std::string names;
        for (const Ref<Transform>& step : Find<Transform>("Steps")->Children())
            names += step->Name();
        EXPECT_EQ(names, expected);
    }
}

TEST_F(WidgetsTest, PointerChecksSeeOnlyInterfaceElementsAndOnlyAFreshPress) {
    SpawnCanvas(R"([{"name": "Button", "components": [{"type": "Zendra.RectTransform", "sizeDelta": [100, 100]},
        {"type": "Zendra.Image"}]}])");
    // The button covers 590 to 690 by 310 to 410, so (10, 10) is well off it.
    EXPECT_TRUE(UIExt::CheckPointOnOverUI(middle));
    EXPECT_FALSE(UIExt::CheckPointOnOverUI({10, 10}));
    const auto press = [&](Vector2 position) {
        Input::Feed(Input::PointerAction{Input::PointerAction::Kind::Down, position, Input::Mouse});
        Step();
        return UIExt::CheckPointerOnOverUI();
    };
    EXPECT_TRUE(press(middle));
    // The button is still held, but the press is a frame old and no longer counts.
    Step();
    EXPECT_FALSE(UIExt::CheckPointerOnOverUI());
    Release(middle);
    EXPECT_FALSE(press({10, 10}));
    Release({10, 10});
}

TEST_F(WidgetsTest, TheUpdaterIsOnePersistentObjectPerBoot) {
    const auto updater = UIUpdater::Instance();
    EXPECT_EQ(UIUpdater::Instance(), updater);
    EXPECT_EQ(updater->GetGameObject(), SceneManager::FindObject("UIUpdater"));
    EXPECT_EQ(updater->GetGameObject()->GetScene(), SceneManager::PersistentScene());
    Reboot();
    EXPECT_TRUE(UIUpdater::Instance());
    // The old reference is held across the reboot, so the two can be told apart.
    EXPECT_NE(UIUpdater::Instance(), updater);
}

TEST_F(WidgetsTest, AJsonHolderKeepsOnlyJsonAndReportsEverySet) {
    const auto holder = GameObject::Create()->AddComponent<Karvo::JsonDataComponent>();
    std::vector<Ref<JsonData>> reported;
    holder->OnChangeData += [&](const JsonNode& node) { reported.push_back(node.Data()); };
    const JsonNode json = JsonNode::Parse(R"({"coins": 3})");
    // Text is not JSON data: the holder goes to null rather than keeping what it had, and the
    // change is still reported.
    const std::pair<Value, Ref<JsonData>> cases[] = {{Value(json.Data()), json.Data()}, {Value("text"), nullptr}};
    for (const auto& [argument, kept] : cases) {
        Invoke(holder, "SetData", {argument});
        EXPECT_EQ(holder->GetType().FindMember("data")->Get(holder).AsObject<JsonData>(), kept);
        EXPECT_THAT(reported, ElementsAre(kept));
        reported.clear();
    }
}

} // namespace
} // namespace Ostwick::UI
