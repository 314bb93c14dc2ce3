/*
 * Gathers the visuals below enabled canvases into sheets, sorts these from back to front and
 * paints each into a draw list. SheetCollector walks down from each root and hands the current
 * sheet, alpha and pointer setting on to the children; Rank then orders the sheets. They are
 * collected anew on each call, so nothing has to be told when the hierarchy changes.
 */
#include "engine/ui/canvas_sheet.h"

#include "engine/ui/canvas_group.h"

namespace Zendra {
namespace {

class SheetCollector {
public:
    std::vector<CanvasSheet> sheets;

    void AddRoot(const Canvas& root) { Visit(*root.GetGameObject(), {}); }

private:
    struct Inherited {
        // An index, since adding a sheet may move the others in memory. Visit takes the struct by
        // value, so what one child changes does not reach its siblings.
        std::optional<size_t> sheet;
        float alpha = 1;
        bool takesPointer = true;
    };

    void Visit(const GameObject& object, Inherited inherited) {
        if (const auto canvas = object.GetComponent<Canvas>()) {
            // A disabled canvas hides everything below it, nested canvases included.
            if (!canvas->IsActiveAndEnabled())
                return;
            if (!inherited.sheet || canvas->overrideSorting) {
                inherited.sheet = sheets.size();
                sheets.push_back({canvas});
            }
        }
        if (const auto group = object.GetComponent<CanvasGroup>(); group && group->Enabled()) {
            // Two nested groups of 0.5 leave 0.25.
            inherited.alpha *= Math::Clamp01(group->alpha);
            inherited.takesPointer &= group->takesPointer;
        }
        // An object's own visuals go in before those of its children, and so are painted behind
        // them within a sheet.
        for (const Ref<Component>& component : object.Components()) {
            if (const auto visual = component.As<Visual>(); visual && visual->IsActiveAndEnabled()) {
                const bool takesPointer = inherited.takesPointer && visual->takesPointer;
                // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the root's own canvas opens a sheet
                sheets[*inherited.sheet].elements.push_back({visual, inherited.alpha, takesPointer});
            }
        }
        for (const Ref<Transform>& child : object.GetTransform()->Children()) {
            if (child->GetGameObject()->ActiveSelf())
                Visit(*child->GetGameObject(), inherited);
        }
    }
};

/// Each camera, followed by its stack.
std::vector<Ref<Camera>> CamerasInDrawingOrder() {
    std::vector<Ref<Camera>> cameras;
    for (const Ref<Camera>& camera : Camera::AllEnabled()) {
        // Overlay cameras enter the list only through a stack that holds them.
        if (camera->isOverlay)
            continue;
        cameras.push_back(camera);
        cameras.insert(cameras.end(), camera->stack.begin(), camera->stack.end());
    }
    return cameras;
}

/// Ascends from back to front.
auto Rank(const Canvas& canvas, const std::vector<Ref<Camera>>& cameras) {
    const Ref<Camera> camera = canvas.ViewCamera();
    const float distance = camera ? camera->WorldToCamera().MultiplyPoint(canvas.GetTransform()->Position()).z : 0;
    // False sorts before true, so overlays end up in front. A camera missing from the list ranks
    // after the listed ones. At equal sorting order the farther canvas comes first, as -10 sorts
    // before -3.
    return std::tuple(canvas.EffectiveMode() == CanvasMode::Overlay,
                      camera ? std::ranges::find(cameras, camera) - cameras.begin() : 0, canvas.sortingOrder,
                      -distance);
}

DrawList ToDrawList(const CanvasSheet& sheet) {
    const Canvas& canvas = *sheet.canvas;
    const CanvasMode mode = canvas.EffectiveMode();
    DrawList list = {.onScreen = mode == CanvasMode::Overlay,
                     .camera = mode == CanvasMode::Camera ? canvas.ViewCamera() : nullptr,
                     .layer = canvas.GetGameObject()->Layer(),
                     .anchor = canvas.GetTransform(),
                     .sortingOrder = canvas.sortingOrder};
    for (const CanvasSheet::Element& element : sheet.elements) {
        const Visual& visual = *element.visual;
        // The alphas multiply: a tint of 0.55 in a group of 0.5, with the rest at 1, leaves 0.275.
        // At zero nothing is painted, but the element stays in its sheet.
        const Color shade = visual.color * visual.tint * Color::White.WithAlpha(visual.fade * element.alpha);
        if (const auto rect = visual.GetTransform().As<RectTransform>(); rect && shade.a > 0) {
            Painter painter(list, rect->LocalToWorld());
            visual.Paint(painter, rect->GetRect(), shade);
        }
    }
    return list;
}

const DrawListSource drawCanvases([](std::vector<DrawList>& lists) {
    for (const CanvasSheet& sheet : CollectCanvasSheets())
        lists.push_back(ToDrawList(sheet));
});

} // namespace

std::vector<CanvasSheet> CollectCanvasSheets() {
    SheetCollector collector;
    for (const Ref<Canvas>& root : Canvas::EnabledRoots())
        collector.AddRoot(*root);
    const std::vector<Ref<Camera>> cameras = CamerasInDrawingOrder();
    // Stable, so sheets of equal rank keep the order of the walk: roots as they were enabled, and
    // a nested sheet after the one it lies in.
    std::ranges::stable_sort(collector.sheets, {},
                             [&](const CanvasSheet& sheet) { return Rank(*sheet.canvas, cameras); });
    return std::move(collector.sheets);
}

} // namespace Zendra
