/*
 * Loads UI content written as JSON into an engine scene and checks how windows, views, systems and
 * cameras are set up, handed over and destroyed. Window tests register the UI root and the menu as
 * content and then finish App::InitShared, since windows are placed on the layers that the root
 * declares. A system opens a view, the view's window moves onto the layer, and animation events
 * mark the end of showing and hiding, while TransitionHistory decides what going back does. A
 * destroyed object turns its Ref false after a step, so a Step stands between the destroying call
 * and the check.
 */
#include "engine/animation/animator.h"
#include "engine/camera/camera.h"
#include "engine/ui/button.h"
#include "shell/app/app.h"
#include "shell/cameras/active_camera.h"
#include "shell/cameras/plane_distance_rect_transform_component.h"
#include "shell/views/ui_system_base.h"
#include "shell/views/ui_view.h"
#include "shell/views/windows_layers.h"
#include "shell/windows/follower.h"
#include "shell/windows/transition_history.h"
#include "shell/windows/ui_manager.h"
#include "shell/windows/window_view.h"
#include "support/ui_test.h"

namespace Quarnel::UI {
namespace {

using Packages::Quarnel::UI::ActiveCameraUI;
using Packages::Quarnel::UI::IActiveCameraReceiver;
using Packages::Quarnel::UI::IActiveCameraUIReceiver;
using testing::ElementsAre;
using testing::IsEmpty;

struct MenuData final : Object {};
class MenuView final : public UIViewWithDataWith3DBase<MenuData> {};
class MenuSystem final : public UISystemBase<MenuView, MenuData> {};

// Content names component types by these strings, so they must match the "type" entries in the
// JSON of the tests.
const Registration registered[] = {Class<MenuView>("Test.MenuView"), Class<MenuSystem>("Test.MenuSystem")};

// A root with one layer, Lobby, whose canvas has sorting order 5. _viewsLayers lists Views/Lobby,
// an object of the same name, which becomes the viewTransform of that layer: windows go under the
// first, the views that own them under the second.
constexpr auto uiRoot = R"({"template": {"name": "Root", "components": [{"type": "Zendra.RectTransform"},
    {"type": "Zendra.Canvas"}, {"type": "Quarnel.UIManager", "_viewsLayers": [{"object": "Views/Lobby"}]}],
  "children": [
    {"name": "Lobby", "components": [{"type": "Zendra.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
      "sizeDelta": [0, 0]}, {"type": "Zendra.Canvas", "sortingOrder": 5}, {"type": "Quarnel.GUILayer"}]},
    {"name": "Views", "children": [{"name": "Lobby"}]}]}})";

// The view sits on the root object, its window with the animator on the child. Show and Hide each
// fire an event at 0.2 s, which is when showing or hiding counts as ended, so the tests step to
// either side of that time.
constexpr auto menuView = R"({"template": {"name": "Menu", "components": [
    {"type": "Test.MenuView", "_sorting": true, "_3dContainer": {"object": "Stage"}},
    {"type": "Quarnel.UI.Window.WindowViewOwner"}],
  "children": [
    {"name": "Window", "components": [{"type": "Zendra.RectTransform"}, {"type": "Zendra.Canvas"},
      {"type": "Karvo.UI.SetZLikeOrderLayer"},
      {"type": "Quarnel.UI.Window.WindowView", "_animator": {"object": "Window"}, "disableСlose": false},
      {"type": "Zendra.Animator", "controller": {"layers": [{"states": [{"name": "Idle"},
        {"name": "Show", "clip": {"events": [[0.2, "OnEndAnimationShowFromAnimator"]]}},
        {"name": "Hide", "clip": {"events": [[0.2, "OnEndAnimationHideFromAnimator"]]}}]}]}}]},
    {"name": "Overlay", "components": [{"type": "Karvo.UI.UniqueCanvas"}]},
    {"name": "Stage"}]}})";

using AppTest = Testing::EngineTest;

TEST_F(AppTest, AFailedLoadOfTheUiRootIsTriedAgain) {
    // With no content named UIManager the load fails: the error reaches the caller and is also
    // reported once. It is not remembered, so the next call loads again.
    EXPECT_THROW(Finish(App::InitShared()), Error);
    EXPECT_EQ(TakeFailures().size(), 1);

    AddContent("UIManager", uiRoot);
    const Task<> loading = App::InitShared();
    // A call during a running load gets a completed task and does not wait, so whoever needs the
    // root must finish the task of the first call.
    EXPECT_TRUE(App::InitShared().IsCompleted());
    Finish(loading);
    const auto root = UIManager::Instance();
    EXPECT_EQ(root->GetTransform()->Parent()->Name(), "App");
    // A layer that does not exist is null from GetLayer but an error from GetLayerTransform.
    EXPECT_FALSE(UIManager::GetLayer("Game"));
    EXPECT_THROW(UIManager::GetLayerTransform("Game"), NullReferenceError);

    // A second UIManager destroys itself within a step and leaves Instance as it was.
    const auto duplicate = Instantiate(root);
    Step();
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(UIManager::Instance(), root);
}

TEST_F(AppTest, TheMainCanvasIsTheFirstActiveOneOnTheRootAndALayerClears) {
    // Hidden stands first but is inactive, so the search goes past it to Lobby/Main. Lobby gets a
    // view transform through _viewsLayers, while Game is not listed there and has none.
    AddContent("UIManager", R"({"template": {"name": "Root", "components": [
        {"type": "Quarnel.UIManager", "_viewsLayers": [{"object": "Views/Lobby"}]}],
      "children": [
        {"name": "Hidden", "active": false, "components": [{"type": "Zendra.RectTransform"}, {"type": "Zendra.Canvas"},
          {"type": "Zendra.CanvasScaler"}]},
        {"name": "Lobby", "children": [{"name": "Main", "components": [{"type": "Zendra.RectTransform"},
            {"type": "Zendra.Canvas"}, {"type": "Zendra.CanvasScaler"}]}, {"name": "Window"}],
          "components": [{"type": "Quarnel.GUILayer"}]},
        {"name": "Game", "children": [{"name": "Hud"}], "components": [{"type": "Quarnel.GUILayer"}]},
        {"name": "Views", "children": [{"name": "Lobby", "children": [{"name": "Menu"}, {"name": "Shop"}]}]}]}})");
    Finish(App::InitShared());
    const auto find = [](std::string_view path) {
        const auto found = UIManager::Instance()->GetTransform()->Find(path);
        return found ? found->GetGameObject() : nullptr;
    };
    const auto main = find("Lobby/Main");
    ASSERT_TRUE(main);
    EXPECT_EQ(UIManager::GetMainCanvas(), main->GetComponent<Canvas>());
    EXPECT_EQ(UIManager::GetMainCanvasScaler(), main->GetComponent<CanvasScaler>());

    // The canvases found are kept while they live; then the search is made again.
    const auto hidden = find("Hidden");
    hidden->SetActive(true);
    EXPECT_EQ(UIManager::GetMainCanvas(), main->GetComponent<Canvas>());
    EXPECT_EQ(UIManager::GetMainCanvasScaler(), main->GetComponent<CanvasScaler>());

    const auto lobby = UIManager::GetLayer("Lobby");
    const auto views = lobby->viewTransform;
    ASSERT_EQ(views, find("Views/Lobby")->GetTransform());
    // Clear empties the layer and its view transform but keeps those two objects. Main is
    // destroyed with the rest, so the kept canvas is gone and the new search finds Hidden, which
    // is active by now.
    lobby->Clear();
    Step();
    EXPECT_TRUE(lobby && views);
    EXPECT_EQ(lobby->GetTransform()->Children().size() + views->Children().size(), 0);
    EXPECT_EQ(UIManager::GetMainCanvas(), hidden->GetComponent<Canvas>());
    EXPECT_EQ(UIManager::GetMainCanvasScaler(), hidden->GetComponent<CanvasScaler>());

    // Without a view transform, the layer's own children go and then it fails.
    const auto game = UIManager::GetLayer("Game");
    EXPECT_THROW(game->Clear(), NullReferenceError);
    Step();
    EXPECT_FALSE(find("Game/Hud"));
}

TEST_F(AppTest, SystemsStartTogetherAndAreKnownWhileEnabled) {
    // Makes a dormant template whose readiness the caller chooses. The creation of a system is
    // finished once its isCompleted is true.
    const auto source = [](bool ready) {
        const auto system = GameObject::CreateDormant("System")->AddComponent<WaitCompleteSystem>();
        system->isCompleted = ready;
        return system;
    };
    // The first source is not ready and holds up the whole creation, although the third is. The
    // null entry keeps its place in the result, so index 2 is still the third source.
    const auto creation = App::CreateSystems({source(false), nullptr, source(true)});
    Step(3);
    EXPECT_FALSE(creation.IsCompleted());
    // GetSystem already finds a system whose creation is still waiting. It passes over disabled
    // ones, so switching this one off below makes the lookup give the third instead.
    const auto slow = App::GetSystem<WaitCompleteSystem>();
    slow->isCompleted = true;
    const App::Systems systems = Finish(creation);
    EXPECT_EQ(systems.at(0), slow);
    EXPECT_FALSE(systems.at(1));
    slow->SetEnabled(false);
    EXPECT_EQ(App::GetSystem<WaitCompleteSystem>(), systems.at(2));
    EXPECT_EQ(App::CreateSystem<MenuSystem>().GetResult()->Name(), "MenuSystem");

    // A copy of a template goes under the systems' own object.
    const auto copied = App::CreateSystem(source(true));
    // Even a system that is ready at once is not complete inside the call. The copy ends up active
    // although its template is dormant.
    EXPECT_FALSE(copied.IsCompleted());
    const auto copy = Finish(copied);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetTransform()->Parent(), systems.at(2)->GetTransform()->Parent());
    EXPECT_TRUE(copy->GetGameObject()->ActiveSelf());
}

class WindowTest : public Testing::EngineTest {
protected:
    WindowTest() {
        // Must come before InitShared, which loads this content and fails without it.
        AddContent("UIManager", uiRoot);
        AddContent("Menu", menuView);
        Finish(App::InitShared());
    }

    // Each call spawns a system of its own, so several Menu windows can be open together.
    Ref<MenuSystem> MakeSystem() {
        return Spawn(R"({"components": [{"type": "Test.MenuSystem", "_viewPrefab": {"asset": "Menu"}}]})")
            ->GetComponent<MenuSystem>();
    }
};

TEST_F(WindowTest, AViewOpensOnItsLayerAndClosesByItsAnimationEvents) {
    const auto system = MakeSystem();
    const auto view = system->OpenView(false, false);
    const auto window = view->GetWindowView();
    const auto data = view->viewData();
    int shown = 0;
    window->OnEndAnimationShow += [&] { ++shown; };
    // 0.1 s lies before the Show event at 0.2 s; the next wait brings the total to 0.3 s, past it.
    StepSeconds(0.1f);
    EXPECT_EQ(shown, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(shown, 1);

    // The window has left its view for the layer and fills it, while the view waits under
    // viewTransform. The sorting order of 1005 is 1000 above the layer's own 5.
    const auto layer = UIManager::GetLayer("Lobby");
    EXPECT_EQ(window->GetTransform()->Parent(), layer->GetTransform());
    EXPECT_EQ(view->GetTransform()->Parent(), layer->viewTransform);
    EXPECT_EQ(RectTransform::Of(*window)->GetRect(), RectTransform::Of(*layer)->GetRect());
    EXPECT_EQ(window->GetComponent<Canvas>()->sortingOrder, 1005);
    EXPECT_NEAR(window->GetComponent<Canvas>()->planeDistance, 0.106933f, 1e-6f);
    // Overlay now sits under the root and the stage under App with a new name. Neither is a child
    // of the layer, so parenting does not switch them; the checks below show that they follow its
    // active state all the same.
    const auto overlay = SceneManager::FindObject("App/Root/Overlay");
    const auto stage = SceneManager::FindObject("App/3D - Menu");
    ASSERT_TRUE(overlay && stage);

    layer->GetGameObject()->SetActive(false);
    EXPECT_FALSE(overlay->ActiveSelf() || stage->ActiveSelf());
    layer->GetGameObject()->SetActive(true);
    EXPECT_TRUE(overlay->ActiveSelf() && window->IsActiveAndEnabled());

    // Going back plays Hide, so the window lives on until the event at 0.2 s. Then the view, the
    // overlay and the stage go with it.
    TransitionHistory::CancelTransitionStep();
    StepSeconds(0.1f);
    EXPECT_TRUE(window);
    StepSeconds(0.2f);
    EXPECT_FALSE(window || view || overlay || stage);
    EXPECT_NE(system->OpenView(true, true)->viewData(), data);
}

TEST_F(WindowTest, GoingBackShowsTheWindowBelowAndPassesOverClosedOnes) {
    const auto bottom = MakeSystem()->OpenView(true, true)->GetWindowView();
    const auto middle = MakeSystem()->OpenView(true, true)->GetWindowView();
    const auto top = MakeSystem()->OpenView(true, true)->GetWindowView();
    // Closing a window directly leaves its step in the history: three steps were added and two are
    // taken back, so one remains.
    middle->Close();
    StepSeconds(0.3f);
    int changes = 0;
    int shown = 0;
    TransitionHistory::OnChangedSteps() += [&] { ++changes; };
    bottom->OnEndAnimationShow += [&] { ++shown; };
    // The first call closes top and finds middle, below it, already gone; the second reaches
    // bottom. That window is reopened at the end of its Show state, so its event comes within one
    // step instead of after 0.2 s.
    TransitionHistory::CancelTransitionStep();
    TransitionHistory::CancelTransitionStep();
    Step();
    EXPECT_EQ(shown, 1);
    StepSeconds(0.3f);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(TransitionHistory::Steps(), 1);
    EXPECT_TRUE(bottom && !top);
}

TEST_F(AppTest, TheHistoryGoesBackAStepOrForgetsEverythingWithoutRunningIt) {
    std::vector<std::string> ran;
    int changes = 0;
    TransitionHistory::OnChangedSteps() += [&] { ++changes; };
    // Steps: "add X" opens window X with history, "back" goes back one step, "clear" forgets the history.
    struct Case {
        std::vector<std::string> steps;
        std::vector<std::string> ran;
        int stepsLeft;
        int changes;
    };
    // An open action gets 0 when it is added and 1 when going back uncovers it again; a close
    // action gets 0. In the third case "open a 1" runs before "close b 0". Clear runs no action
    // but notifies even if the history is empty, whereas "back" on an empty history does nothing.
    const Case cases[] = {
        {{"add a"}, {"open a 0"}, 1, 1},
        {{"add a", "back"}, {"open a 0", "close a 0"}, 0, 2},
        {{"add a", "add b", "back"}, {"open a 0", "open b 0", "open a 1", "close b 0"}, 1, 3},
        {{"back"}, {}, 0, 0},
        {{"add a", "add b", "clear"}, {"open a 0", "open b 0"}, 0, 3},
        {{"add a", "clear", "back"}, {"open a 0"}, 0, 2},
        {{"clear"}, {}, 0, 1},
    };
    for (const Case& test : cases) {
        // Clear notifies as well, so the count has to be reset after it.
        TransitionHistory::Clear();
        ran.clear();
        changes = 0;
        for (const std::string& step : test.steps) {
            if (step.starts_with("add ")) {
                const std::string window = step.substr(4);
                // window is captured by value, because the history keeps these actions beyond this
                // pass of the loop.
                TransitionHistory::AddTransitionAction(
                    [&, window](float progress) { ran.push_back(fmt::format("open {} {}", window, progress)); },
                    [&, window](float progress) { ran.push_back(fmt::format("close {} {}", window, progress)); });
            } else if (step == "back") {
                TransitionHistory::CancelTransitionStep();
            } else {
                TransitionHistory::Clear();
            }
        }
        const std::string trace = Text::Join(test.steps, ", ");
        EXPECT_THAT(ran, testing::ElementsAreArray(test.ran)) << trace;
        EXPECT_EQ(TransitionHistory::Steps(), test.stepsLeft) << trace;
        EXPECT_EQ(changes, test.changes) << trace;
    }

    // Content sets and reads the listener through the type table.
    const Member& listener = *Type::Find("Quarnel.UI.TransitionHistory")->FindMember("OnChangedSteps");
    int heard = 0;
    const int before = changes;
    // Set replaces the whole callback, including the counter added with += above. Clear therefore
    // raises heard to 1 and leaves changes as it was.
    listener.Set(Value(), Value::Of(Callback<>([&] { ++heard; })));
    EXPECT_EQ(listener.Get(Value()).As<Callback<>>().Count(), 1);
    TransitionHistory::Clear();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(changes, before);
}

TEST_F(WindowTest, APersistentWindowClosesOnlyWhenAskedAndAllowed) {
    const auto window =
        WindowsLayers::CreateWindowFromView(Content::LoadNow("Menu").Cast<GameObject>())->GetWindowView();
    // The last argument of Open and the first of Hide say where in the animation to start, with 1
    // as its end. The events then come within two steps, without waiting out the 0.2 s.
    window->Open(false, false, 1);
    Step(2);
    // With this flag the same Hide call leaves the window alive; once it is cleared, the call
    // destroys it.
    window->disableClose = true;
    window->Hide(1, true);
    Step(2);
    ASSERT_TRUE(window);
    window->disableClose = false;
    window->Hide(1, true);
    Step(2);
    EXPECT_FALSE(window);
}

TEST_F(WindowTest, AWindowWithoutAnimatorIsSwitchedAndOneOnItsViewKeepsItsOwnSorting) {
    AddContent("Bare", R"({"template": {"name": "Bare", "components": [{"type": "Zendra.RectTransform"},
        {"type": "Zendra.Canvas", "overrideSorting": true, "sortingOrder": 7},
        {"type": "Test.MenuView", "_sorting": true}, {"type": "Quarnel.UI.Window.WindowViewOwner"},
        {"type": "Quarnel.UI.Window.WindowView"}]}})");
    const auto view = WindowsLayers::CreateWindowFromView(Content::LoadNow("Bare").Cast<GameObject>());
    const auto window = view->GetComponent<Window::WindowView>();
    ASSERT_TRUE(window);
    EXPECT_EQ(view->GetComponent<Window::WindowViewOwner>()->GetWindowView(), window);
    // The canvas keeps the 7 from its content although _sorting is on, unlike a window on a child
    // object, which is sorted by its layer.
    EXPECT_EQ(window->GetComponent<Canvas>()->sortingOrder, 7);

    int shows = 0;
    int hides = 0;
    window->OnShow += [&] { ++shows; };
    window->OnHide += [&] { ++hides; };
    // Without an animator the second argument switches the object directly: false leaves it
    // inactive and raises OnHide, true activates it and raises OnShow. With the later Hide that
    // makes one show and two hides. The window is switched off there, not destroyed.
    window->Open(false, false, 0);
    EXPECT_FALSE(window->GetGameObject()->ActiveSelf());
    window->Open(false, true, 0);
    EXPECT_TRUE(window->GetGameObject()->ActiveSelf());
    window->Hide(0, true);
    Step(2);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->GetGameObject()->ActiveSelf());
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hides, 2);
}

TEST_F(WindowTest, AViewWithoutWindowOrStageIsPlacedAsItIs) {
    AddContent("Empty", R"({"template": {"name": "Empty", "components": [{"type": "Test.MenuView"},
        {"type": "Quarnel.UI.Window.WindowViewOwner"}], "children": [{"name": "Inside"}]}})");
    // There is no window to move and no _3dContainer to take out, so the view goes under
    // viewTransform with its child still inside, and no "3D - " object appears.
    const auto view = WindowsLayers::CreateWindowFromView(Content::LoadNow("Empty").Cast<GameObject>());
    Step(2);
    EXPECT_FALSE(view->GetWindowView());
    EXPECT_EQ(view->GetTransform()->Parent(), UIManager::GetLayer("Lobby")->viewTransform);
    EXPECT_EQ(view->GetTransform()->Find("Inside")->Parent(), view->GetTransform());
    EXPECT_FALSE(SceneManager::FindObject("3D - Empty(Clone)"));
}

TEST_F(WindowTest, AWindowPlaysOnTheAnimatorsItListsAndSetsItsPlaneDistance) {
    std::string layered = menuView;
    // Both searched texts are pieces of menuView and must match it character for character, so a
    // change there has to be repeated here. The replacements add a plane distance component, a
    // list of animators, and an Extra object whose Show clip lasts 1 s.
    layered = Text::Replace(
        layered, R"({"type": "Karvo.UI.SetZLikeOrderLayer"},)",
        R"({"type": "Karvo.UI.SetZLikeOrderLayer"}, {"type": "Packages.Quarnel.UI.PlaneDistanceRectTransformComponent"},
      {"type": "Quarnel.UI.AnimatorReferences", "_animators": [{"object": "Extra"}]},)");
    layered = Text::Replace(layered, R"({"name": "Stage"}]}})",
                            R"({"name": "Stage"}, {"name": "Extra", "components": [{"type": "Zendra.Animator",
      "controller": {"layers": [{"states": [{"name": "Idle"}, {"name": "Show", "clip": {"length": 1}}]}]}}]}]}})");
    AddContent("Layered", layered);
    const auto view = WindowsLayers::CreateWindowFromView(Content::LoadNow("Layered").Cast<GameObject>());
    const auto window = view->GetComponent<Window::WindowViewOwner>()->GetWindowView();
    const auto extra = view->GetTransform()->Find("Extra")->GetComponent<Animator>();
    const auto plane = window->GetComponent<Packages::Quarnel::UI::PlaneDistanceRectTransformComponent>();
    // The content gives this component no _distance; its value has to agree with the plane
    // distance of the window's canvas.
    EXPECT_NEAR(plane->Distance(), window->GetComponent<Canvas>()->planeDistance, 1e-6f);
    EXPECT_NEAR(plane->Distance(), 0.106933f, 1e-6f);
    // Extra lies outside the window but is on its list, so Open plays Show there too. The state is
    // read without a step in between, so normalizedTime is still exactly the 0.5 passed in.
    window->Open(false, true, 0.5f);
    EXPECT_EQ(extra->CurrentState().name, "Show");
    EXPECT_FLOAT_EQ(extra->CurrentState().normalizedTime, 0.5f);
}

TEST_F(AppTest, AFollowerThatIsGivenAnotherTargetLetsTheFirstGo) {
    const auto root = Spawn(R"({"name": "Root", "children": [{"name": "First"}, {"name": "Second"},
        {"name": "Follower", "components": [{"type": "Quarnel.UI.GameObjectFollowingAliveAndActiveStateOtherGameObject",
            "_target": {"object": "Root/First"}}]}]})");
    const auto find = [&](std::string_view name) { return root->GetTransform()->Find(name)->GetGameObject(); };
    const auto follower = find("Follower")->GetComponent<Follower>();
    const auto second = find("Second");
    // The new target takes the place of First, and the null after it is ignored. From here on
    // First can be switched off or destroyed without effect, while the active state and the
    // destruction of Second pass to the follower.
    follower->SetTarget(second);
    follower->SetTarget(nullptr);
    EXPECT_EQ(follower->target(), second);
    find("First")->SetActive(false);
    EXPECT_TRUE(follower->GetGameObject()->ActiveSelf());
    second->SetActive(false);
    EXPECT_FALSE(follower->GetGameObject()->ActiveSelf());
    second->SetActive(true);
    EXPECT_TRUE(follower->GetGameObject()->ActiveSelf());
    Destroy(find("First"));
    Step();
    EXPECT_TRUE(follower);
    Destroy(second);
    Step();
    EXPECT_FALSE(follower);
}

TEST_F(AppTest, AViewFollowsOnlyTheDataThatIsBound) {
    struct Model final : Object, IPropertyNotifier {};
    struct CountingView final : UIView {
        Task<> UpdateView() override {
            ++refreshes;
            return UIView::UpdateView();
        }
        int refreshes = 0;
    };
    const auto view = GameObject::Create()->AddComponent<CountingView>();
    const auto first = New<Model>();
    const auto second = New<Model>();
    // Three Bind calls give three refreshes, the repeated model included. The fourth comes from
    // the change of second; first was let go when second was bound, so its change adds nothing.
    for (const auto& model : {first, first, second})
        view->Bind(model);
    first->propertyChanged("speed");
    second->propertyChanged("speed");
    EXPECT_EQ(view->refreshes, 4);
    // Disabling the view takes its subscription back, which leaves the model's callback empty.
    view->SetEnabled(false);
    EXPECT_FALSE(second->propertyChanged);
}

using ActiveCameraTest = Testing::UiTest;

TEST_F(ActiveCameraTest, CamerasAreStackedAndHandedOverWhenTheyAppear) {
    using namespace Packages::Quarnel::UI;
    LoadScene(R"([
      {"name": "World", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Zendra.Camera"}, {"type": "Packages.Quarnel.UI.ActiveCamera3D"}]},
      {"name": "Hud", "components": [{"type": "Zendra.RectTransform"}, {"type": "Zendra.Canvas"},
        {"type": "Packages.Quarnel.UI.SetActiveCameraUIToCanvas"}]},
      {"name": "Holder", "scale": [2, 2, 2], "children": [
        {"name": "Plane", "components": [{"type": "Zendra.RectTransform", "sizeDelta": [1920, 1080]},
          {"type": "Packages.Quarnel.UI.SetActiveCamera3DComponent", "findName": "Other"},
          {"type": "Packages.Quarnel.UI.PlaneDistanceRectTransformComponent", "_distance": 10}]},
        {"name": "Picky", "components": [{"type": "Zendra.RectTransform"},
          {"type": "Packages.Quarnel.UI.SetActiveCamera3DComponent", "findName": "World"},
          {"type": "Packages.Quarnel.UI.PlaneDistanceRectTransformComponent", "_distance": 10}]},
        {"name": "Flat", "components": [{"type": "Zendra.RectTransform", "sizeDelta": [1920, 0]},
          {"type": "Packages.Quarnel.UI.SetActiveCamera3DComponent", "findName": "Other"},
          {"type": "Packages.Quarnel.UI.PlaneDistanceRectTransformComponent", "_distance": 10}]}]}])");
    Step(10);
    // At distance 10 a field of view of 60 degrees covers a height of 2 * 10 * tan(30°) = 11.547.
    // Divided by the plane's height of 1080 this is a scale of 0.010692, which is halved because
    // Holder already scales by 2.
    EXPECT_NEAR(Find<Transform>("Plane")->LocalScale().y, 0.010692f / 2, 1e-6f);
    // Turned by 90 degrees about y, World looks along +x, so 10 units ahead of (1, 2, 3) is (11,
    // 2, 3).
    EXPECT_LT(Vector3::Distance(Find<Transform>("Plane")->Position(), {11, 2, 3}), 1e-4f);
    // Picky has World as its findName and keeps its scale, whereas Plane has Other and is fitted
    // to World.
    EXPECT_EQ(Find<Transform>("Picky")->LocalScale(), Vector3::One);
    // A rectangle without height is left where it is.
    EXPECT_EQ(Find<Transform>("Flat")->LocalScale(), Vector3::One);
    EXPECT_EQ(Find<Transform>("Flat")->LocalPosition(), Vector3::Zero);
    // So is one seen by a camera without a field of view.
    Find<Camera>("World")->fieldOfView = 0;
    // Puts the scale back first, so that finding it unchanged shows that Execute wrote nothing.
    Find<Transform>("Plane")->SetLocalScale(Vector3::One);
    Find<PlaneDistanceRectTransformComponent>("Plane")->Execute();
    Step(2);
    EXPECT_EQ(Find<Transform>("Plane")->LocalScale(), Vector3::One);
    Find<Camera>("World")->fieldOfView = 60;

    const auto overlay =
        Spawn(R"({"components": [{"type": "Zendra.Camera"}, {"type": "Packages.Quarnel.UI.ActiveCameraUI"}]})")
            ->GetComponent<Camera>();
    Step(2);
    // A UI camera that appears later is stacked on the 3D camera that is already active and is
    // given to the canvas of Hud.
    EXPECT_EQ(Find<Camera>("World")->stack, std::vector{overlay});
    EXPECT_EQ(Find<Canvas>("Hud")->worldCamera, overlay);

    Destroy(SceneManager::FindObject("Holder"));
    Step();
    // The components under Holder were listening for camera changes; once they are destroyed, no
    // listener may stay behind.
    EXPECT_FALSE(ActiveCamera3D::OnChange());
    ActiveCamera3D::GetActiveCamera()->SetEnabled(false);
    EXPECT_FALSE(ActiveCamera3D::GetCameraInActiveCamera3D());
}

// Global because the takers are created from content by type name and cannot be handed a local of
// the test. The test has to clear it before use.
std::vector<std::string> camerasGiven;

/// Writes down each camera that it is given, and as which kind of receiver.
template <class Receiver>
class CameraTaker final : public Scriptlet, public Receiver {
    void SetCamera(Ref<Camera> camera) override {
        camerasGiven.push_back(fmt::format("{} {} {}", std::is_same_v<Receiver, IActiveCameraReceiver> ? "any" : "ui",
                                           GetGameObject()->Name(), camera->GetGameObject()->Name()));
    }
};

const Registration takers[] = {Class<CameraTaker<IActiveCameraUIReceiver>>("Test.UiCameraTaker"),
                               Class<CameraTaker<IActiveCameraReceiver>>("Test.AnyCameraTaker")};

TEST_F(ActiveCameraTest, TheUiCameraIsHandedOverOnceItIsOn) {
    camerasGiven.clear();
    const auto taker = [&](std::string_view name) {
        // Doubled braces are how fmt writes a single one. Both takers sit on one object with the
        // component that looks for the camera, so a handover shows up as two entries.
        return Spawn(fmt::format(R"({{"name": "{}", "components": [{{"type": "Test.AnyCameraTaker"}},
            {{"type": "Test.UiCameraTaker"}}, {{"type": "Packages.Quarnel.UI.SetActiveCameraUIComponent"}}]}})",
                                 name));
    };
    taker("Early");
    // Gone is destroyed before a UI camera is on, so it must not be given one later. Neither the
    // 3D camera nor the disabled UI camera counts, so the list stays empty.
    Destroy(taker("Gone"));
    Spawn(R"({"components": [{"type": "Zendra.Camera"}, {"type": "Packages.Quarnel.UI.ActiveCamera3D"}]})");
    const auto off = Spawn(R"({"name": "Off", "components": [{"type": "Zendra.Camera"},
        {"type": "Packages.Quarnel.UI.ActiveCameraUI", "enabled": false}]})");
    Step(5);
    EXPECT_THAT(camerasGiven, IsEmpty());

    const auto overlay = Spawn(
        R"({"name": "Overlay", "components": [{"type": "Zendra.Camera"}, {"type": "Packages.Quarnel.UI.ActiveCameraUI"}]})");
    Step(2);
    // The UI receiver is served first, although its component stands after the other one in the
    // content.
    EXPECT_THAT(camerasGiven, ElementsAre("ui Early Overlay", "any Early Overlay"));

    // It does not follow a change; a later one takes the camera that is on when it looks.
    off->GetComponent<ActiveCameraUI>()->SetEnabled(true);
    overlay->SetActive(false);
    const auto late = taker("Late");
    Step(3);
    EXPECT_THAT(camerasGiven, ElementsAre("ui Early Overlay", "any Early Overlay", "ui Late Off", "any Late Off"));

    // A graph hands a camera over itself, to the receiver of the kind that it names.
    camerasGiven.clear();
    const std::vector<Value> camera = {overlay->GetComponent<Camera>()};
    // late is the game object, not a component: the interface that is named decides which of its
    // two takers is called.
    for (const char* receiver : {"IActiveCameraReceiver", "IActiveCameraUIReceiver"})
        Type::Find(fmt::format("Packages.Quarnel.UI.{}", receiver))->FindMethod("SetCamera", 1)->Invoke(late, camera);
    EXPECT_THAT(camerasGiven, ElementsAre("any Late Overlay", "ui Late Overlay"));
}

TEST_F(ActiveCameraTest, AButtonDestroysItsObject) {
    const auto panel = Spawn(R"({"name": "Panel", "components": [{"type": "Zendra.RectTransform"},
        {"type": "Zendra.Button"}, {"type": "Packages.Quarnel.UI.DestroyGameObjectByOnClickButton",
         "_button": {"object": "Panel"}, "_gameObject": {"object": "Panel"}}]})");
    // Both references name Panel, so the click destroys the very object that holds the button. The
    // Ref turns false after the step.
    panel->GetComponent<Button>()->onClick();
    Step();
    EXPECT_FALSE(panel);
}

} // namespace
} // namespace Quarnel::UI
