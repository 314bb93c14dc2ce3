/*
 * Sends clicks and drags through an interface element that covers the screen and checks what they
 * do to the 3D scene behind it: toggles hit by a ray, and a map that is panned. Those tests share
 * one scene in which pixels convert to metres by plain arithmetic, so pointer positions are given
 * in metres over the ground. The later tests check sizes that depend on the canvas scale or the
 * screen.
 */
#include "engine/input/screen.h"
#include "engine/ui/image.h"
#include "support/ui_test.h"
#include "ui/map/map_panning.h"
#include "ui/toggles/active_camera_for_raycast.h"
#include "ui/toggles/toggle_3d_system.h"

namespace Ostwick::UI {
namespace {

using testing::ElementsAre;

/// A camera looks straight down, 100 pixels to a metre, from behind an element that covers the screen.
class ScenePointerTest : public Testing::UiTest {
protected:
    // `component` goes last on the covering element. `objects` is one or more JSON objects joined
    // by commas, and may not be empty because it follows a comma. The camera's half height of 3.6
    // over half of 720 pixels gives the 100 pixels to a metre.
    void MakeScene(const std::string& component, const std::string& objects) {
        LoadScene(R"([{"name": "Eye", "position": [0, 10, 0], "rotation": [90, 0, 0],
                "components": [{"type": "Zendra.Camera", "orthographic": true, "orthographicSize": 3.6}]},
            {"name": "Glass", "components": [{"type": "Zendra.RectTransform"}, {"type": "Zendra.Canvas"},
                {"type": "Zendra.Image"}, )" +
                  component + "]}, " + objects + "]");
    }

    // The screen's centre lies over the origin: `Over(-1, 2)` is the pixel (540, 560).
    static Vector2 Over(float x, float z) { return {640 + 100 * x, 360 + 100 * z}; }
};

TEST_F(ScenePointerTest, AClickFlipsOnlyTheToggleOfTheNearestCollider) {
    // Lamp's box reaches from x = -2 to 2. Lid, its child, covers x = 0.5 to 1.5 and lies nearer
    // to the camera, with no toggle of its own.
    MakeScene(R"({"type": "Ostwick.UI.ImageClickerForToggle3DSystem"})", R"(
        {"name": "Lamp", "components": [{"type": "Zendra.BoxCollider", "size": [4, 1, 1]}, {"type": "Ostwick.UI.Toggle3D"}],
         "children": [{"name": "Lid", "position": [1, 2, 0], "components": [{"type": "Zendra.BoxCollider"}]}]})");
    Find<Toggle3D>("Lamp")->onValueChanged += [](bool on) { Log::Info(on ? "on" : "off"); };
    // Of these three clicks only the last counts: the first comes before a raycast camera is set,
    // and the second hits Lid, whose parent's toggle is not taken instead.
    Click(Over(-1, 0));
    ActiveCameraForRaycast::SetCamera(Find<Camera>("Eye"));
    Click(Over(1, 0));
    Click(Over(-1, 0));
    EXPECT_THAT(TakeInfos(), ElementsAre("on"));

    // The click on the disabled clicker is ignored. If it counted, the log would read off, on.
    for (const bool enabled : {false, true}) {
        Find<ImageClickerForToggle3DSystem>("Glass")->SetEnabled(enabled);
        Click(Over(-1, 0));
    }
    EXPECT_THAT(TakeInfos(), ElementsAre("off"));
}

TEST_F(ScenePointerTest, TheSystemsObjectLastsWhileTogglesAreRegistered) {
    const auto toggle = GameObject::Create()->AddComponent<Toggle3D>();
    // Registrations are counted, even of the same toggle: 1 - 1 + 1 + 1 leaves two. The first
    // removal in the loop leaves one and the object stays; the second leaves none and it goes.
    Toggle3DSystem::RegisterToggle(toggle);
    Toggle3DSystem::UnregisterToggle(toggle);
    Toggle3DSystem::RegisterToggle(toggle);
    Toggle3DSystem::RegisterToggle(toggle);
    for (const bool remains : {true, false}) {
        Toggle3DSystem::UnregisterToggle(toggle);
        Step();
        EXPECT_EQ(static_cast<bool>(SceneManager::FindObject("Toggle3DSystem")), remains);
    }
}

TEST_F(ScenePointerTest, OnlyADragThatStartsOnTheGroundPansTheMap) {
    const std::tuple<std::string, const char*, Vector3> cases[] = {
        {R"("Karvo.UI.Map.MovementContainerByRaycastOnPlane")", "Map", {2, 0, -1}},
        {R"("Karvo.UI.Map.Movement3DContainerByRaycastOnPlane")", "Map", {2, 0, -1}},
        {R"("Karvo.UI.Map.Movement3DContainerByRaycastOnPlane", "_cameraTarget": {"object": "Aim"})",
         "Aim",
         {-2, 0, 1}},
    };
    for (const auto& [kind, moved, position] : cases) {
        Reboot();
        // The ground is the box on the TransparentFX layer, 8 by 8 metres. The larger box lies
        // nearer to the camera but is not on that layer, so it must not take the drag.
        MakeScene(R"({"_camera": {"object": "Eye"}, "_container": {"object": "Map"}, "_moveSpeed": 1, "type": )" +
                      kind + "}",
                  R"({"name": "Map"}, {"name": "Aim"},
            {"layer": "TransparentFX", "components": [{"type": "Zendra.BoxCollider", "size": [8, 1, 8]}]},
            {"position": [0, 3, 0], "components": [{"type": "Zendra.BoxCollider", "size": [99, 1, 99]}]})");
        const auto panning = Find<Karvo::UI::Map::MapPanning>("Glass");
        panning->OnBeginDragEvent += [] { Log::Info("begin"); };
        panning->OnEndDragEvent += [] { Log::Info("end"); };
        // The pointer travels (4, 0, -2) over the ground in two moves, and the expected shift is
        // half of that. With a camera target, that object moves the opposite way instead of the
        // map.
        Drag(Over(-1, 2), Over(3, 0), 2);
        // This drag starts at x = -6, off the ground that ends at -4: nothing moves and no begin
        // is reported, yet an end is.
        Drag(Over(-6, 0), Over(-2, 0));
        EXPECT_LT(Vector3::Distance(Find<Transform>(moved)->Position(), position), 1e-3) << kind;
        EXPECT_THAT(TakeInfos(), ElementsAre("begin", "end", "end"));
    }

    // Without the container that it moves, the ground is never looked for.
    Reboot();
    MakeScene(
        R"({"_camera": {"object": "Eye"}, "_moveSpeed": 1, "type": "Karvo.UI.Map.MovementContainerByRaycastOnPlane"})",
        R"({"layer": "TransparentFX", "components": [{"type": "Zendra.BoxCollider", "size": [8, 1, 8]}]})");
    Find<Karvo::UI::Map::MapPanning>("Glass")->OnBeginDragEvent += [] { Log::Info("begin"); };
    Drag(Over(-1, 2), Over(3, 0), 2);
    EXPECT_THAT(TakeInfos(), testing::IsEmpty());
    EXPECT_THAT(TakeFailures(), testing::IsEmpty());
}

TEST_F(ScenePointerTest, ARenderTextureIsAsLargeAsItsRectangleOnTheScreen) {
    LoadScene(
        R"([{"name": "Eye", "components": [{"type": "Zendra.Camera"}, {"type": "Packages.Quarnel.UI.ActiveCameraUI"}]},
        {"name": "Studio", "components": [{"type": "Zendra.Camera"}]},
        {"name": "Canvas", "components": [{"type": "Zendra.RectTransform"},
            {"type": "Zendra.Canvas", "renderMode": "Camera", "worldCamera": {"object": "Eye"}},
            {"type": "Zendra.CanvasScaler", "referenceResolution": [640, 360]}],
         "children": [{"name": "View", "components": [{"type": "Zendra.RectTransform", "sizeDelta": [150, 50.4]},
            {"type": "Zendra.RawImage"}, {"type": "Karvo.UI.SetSizeRenderTextureByCanvasScaler",
             "_camera": {"object": "Studio"}, "_rawImage": {"object": "Canvas/View"}}]}]}])");
    Step();
    // The scaler doubles 640 x 360 to the 1280 x 720 screen: 150 x 50.4 becomes 300 x 100.8, and
    // the texture takes whole pixels, dropping the fraction.
    EXPECT_EQ(Find<RawImage>("View")->texture->Size(), Vector2(300, 100));
    EXPECT_EQ(Find<Camera>("Studio")->targetTexture, Find<RawImage>("View")->texture);
}

TEST_F(ScenePointerTest, WithoutAUiCameraTheSizerOnlyLightsItsImageAndReportsTheScreen) {
    Screen::SetResolution({1920, 1080});
    SpawnCanvas(R"([{"name": "View", "components": [{"type": "Zendra.RectTransform"},
        {"type": "Zendra.RawImage", "color": [0, 0, 0, 0]}, {"type": "Karvo.UI.SetSizeRenderTextureByCanvasScaler",
         "_rawImage": {"object": "Canvas/View"}}]}])");
    Step();
    EXPECT_EQ(Find<RawImage>("View")->color, Color::White);
    EXPECT_FALSE(Find<RawImage>("View")->texture);
    const auto sizer = SceneManager::FindObject("View")->Components().back();
    const auto resolution = sizer->GetType().FindMethod("GetCurrentResolution", 0)->Invoke(sizer, {}).As<Resolution>();
    EXPECT_EQ(std::pair(resolution.width, resolution.height), std::pair(1920, 1080));
}

TEST_F(ScenePointerTest, MapHelpersKeepTheirSizeAndReportClicks) {
    Spawn(R"({"name": "Canvas", "components": [{"type": "Zendra.RectTransform"}, {"type": "Zendra.Canvas"},
            {"type": "Zendra.CanvasScaler", "referenceResolution": [320, 180]}],
        "children": [{"name": "Pin", "components": [{"type": "Zendra.RectTransform", "sizeDelta": [50, 50]},
            {"type": "Zendra.Image"}, {"type": "Karvo.UI.Map.ClickOnImage"},
            {"type": "Karvo.UI.Map.InvertCanvasScaleComponent", "_targetCanvas": {"object": "Canvas"}}]}]})");
    Step();
    // The canvas is scaled by 1280 / 320 = 4, so the pin takes 1 / 4 and keeps its 50 pixels on
    // the screen.
    EXPECT_TRUE(Vector3::Approximately(Find<Transform>("Pin")->LocalScale(), {0.25f, 0.25f, 0.25f}));

    const auto pin = SceneManager::FindObject("Pin")->Components();
    // The index follows the order in the JSON: rectangle, image, then the click component.
    const auto click = pin[2];
    click->GetType().FindMember("OnClick")->Set(click, Value::Of(Callback<>([] { Log::Info("clicked"); })));
    Press(Over(0, 0));
    Release(Over(0, 0));
    Press(Over(0, 0));
    // (940, 660) is far off the pin, so this release completes no click.
    Release(Over(3, 3));
    EXPECT_THAT(TakeInfos(), ElementsAre("clicked"));
}

} // namespace
} // namespace Ostwick::UI
