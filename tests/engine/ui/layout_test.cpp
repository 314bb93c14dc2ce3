/*
 * Checks where rectangles land on screen, in pixels from the lower left corner. Layouts are
 * spawned from JSON and then changed through setters, reparenting, canvas scaling or layout
 * groups. Direct changes must show at once, whereas the scaler and the groups are given a step
 * first.
 */
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "support/ui_test.h"

namespace Zendra::Testing {
namespace {

class LayoutTest : public UiTest {
protected:
    // Uses the lower left and upper right corners only, so it is exact for unrotated rectangles.
    static Rect OnScreen(const Ref<RectTransform>& rect) {
        const auto corners = rect->WorldCorners();
        return Rect::FromMinMax(Vector2(corners[0]), Vector2(corners[2]));
    }
};

TEST_F(LayoutTest, AnchorsOffsetsSizeAndPositionAgreeAtOnce) {
    SpawnCanvas(R"([{"name": "Panel", "components": [{"type": "Zendra.RectTransform", "anchorMin": [0, 0],
            "anchorMax": [0.5, 1], "pivot": [0, 1], "offsetMin": [10, 20], "offsetMax": [-30, -40]}],
        "children": [{"name": "Corner", "components": [{"type": "Zendra.RectTransform", "anchorMin": [1, 0],
            "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [50, 60]}]}]}])");
    const auto panel = Find<RectTransform>("Panel");
    const auto corner = Find<RectTransform>("Corner");
    // The anchors span x from 0 to 640 and y from 0 to 720. The offsets cut this to 10 to 610 and
    // 20 to 680. The corner hangs on the panel's lower right, so its 50 units start at 560.
    EXPECT_EQ(OnScreen(panel), Rect(10, 20, 600, 660));
    EXPECT_EQ(OnScreen(corner), Rect(560, 20, 50, 60));

    panel->SetOffsetMax({-130, -40});
    EXPECT_EQ(OnScreen(corner), Rect(460, 20, 50, 60));
    corner->SetPosition({500, 25, 0});
    // The pivot at (500, 25) is measured from the panel's lower right corner, now (510, 20).
    EXPECT_EQ(corner->AnchoredPosition(), Vector2(-10, 5));

    const auto copy = Instantiate(panel, panel->Parent());
    EXPECT_EQ(OnScreen(copy->GetChild(0).As<RectTransform>()), OnScreen(corner));

    corner->SetParent(panel->Parent(), true);
    EXPECT_EQ(OnScreen(corner), Rect(450, 25, 50, 60));
    corner->SetParent(panel, false);
    // Kept in place under the canvas, the pivot at x = 500 was 780 left of the anchor at 1280.
    // Reparenting with false carries that anchored position over unchanged and lets the place on
    // screen move.
    EXPECT_EQ(corner->AnchoredPosition(), Vector2(-780, 25));

    // A NaN size is refused with one logged failure and the old rectangle stays.
    panel->SetSizeDelta({NAN, 0});
    EXPECT_EQ(TakeFailures().size(), 1);
    EXPECT_EQ(OnScreen(panel), Rect(10, 20, 500, 660));
}

TEST_F(LayoutTest, ScaledCanvasFollowsTheScreen) {
    const auto canvas = SpawnCanvas(R"([{"name": "Box", "components": [{"type": "Zendra.RectTransform"}]}])");
    canvas->AddComponent<CanvasScaler>()->matchHeight = 1;
    Screen::SetResolution({2000, 1440});
    Step();
    // Matching the height makes the scale 1440 / 720 = 2, so the width is 2000 / 2 = 1000 units
    // and the box of 100 units covers 200 pixels.
    EXPECT_EQ(canvas->GetComponent<RectTransform>()->GetRect().Size(), Vector2(1000, 720));
    EXPECT_EQ(OnScreen(Find<RectTransform>("Box")), Rect(900, 620, 200, 200));
}

TEST_F(LayoutTest, GroupsLineUpTheirActiveChildrenInnermostFirst) {
    SpawnCanvas(R"([{"name": "Column", "components": [{"type": "Zendra.RectTransform", "sizeDelta": [400, 400]},
            {"type": "Zendra.VerticalLayoutGroup", "padding": [5, 10], "spacing": 20, "alignment": [1, 1]}],
        "children": [
            {"name": "Top", "components": [{"type": "Zendra.RectTransform"}]},
            {"name": "Row", "components": [{"type": "Zendra.RectTransform", "sizeDelta": [1, 40]},
                {"type": "Zendra.HorizontalLayoutGroup", "fitChildren": true, "stretchChildren": true}],
             "children": [{"components": [{"type": "Zendra.RectTransform"}]},
                {"active": false, "components": [{"type": "Zendra.RectTransform"}]},
                {"name": "Last", "components": [{"type": "Zendra.RectTransform", "pivot": [0, 1]}]}]}]}])");
    Step();
    // The column's upper right corner is (840, 560), or (835, 550) inside the padding. The row
    // must first grow from 1 to 200, two active children of 100, before the column can align its
    // right edge; hence innermost first.
    EXPECT_EQ(OnScreen(Find<RectTransform>("Top")), Rect(735, 450, 100, 100));
    EXPECT_EQ(OnScreen(Find<RectTransform>("Row")), Rect(635, 390, 200, 40));
    EXPECT_EQ(OnScreen(Find<RectTransform>("Last")), Rect(735, 390, 100, 40));
}

} // namespace
} // namespace Zendra::Testing
