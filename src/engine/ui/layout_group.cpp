/*
 * Places the children of a group one after another along its axis, 0 for x and 1 for y. Enabled
 * groups enter themselves in a shared list, and a hook in the layout phase calls Arrange() on
 * them. That measures the line, may fit the group to it, and hands each child to Place().
 */
#include "engine/ui/layout_group.h"

#include "engine/core/hooks.h"
#include "engine/core/log.h"

namespace Zendra {
namespace {

PerBoot<std::vector<Ref<LayoutGroup>>> enabledGroups;

int Depth(const Ref<LayoutGroup>& group) {
    int depth = 0;
    for (const Transform* above = group->GetTransform().Get(); above; above = above->Parent().Get())
        ++depth;
    return depth;
}

/// The innermost first: the length that one fits itself to counts in the line around it.
void ArrangeAll() {
    // Checked in every run, as objects may get other parents.
    if (!std::ranges::is_sorted(*enabledGroups, std::greater(), &Depth))
        std::ranges::stable_sort(*enabledGroups, std::greater(), &Depth);
    for (const Ref<LayoutGroup>& group : *enabledGroups)
        Log::Guard(group, [&] { group->Arrange(); });
}

const FrameHook arrangeAll(FramePhase::Layout, &ArrangeAll);

const Registration registered[] = {
    Class<LayoutGroup>("Zendra.LayoutGroup")
        .Field("padding", &LayoutGroup::padding)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("alignment", &LayoutGroup::alignment)
        .Field("stretchChildren", &LayoutGroup::stretchChildren)
        .Field("fitChildren", &LayoutGroup::fitChildren)
        .Method("Arrange", &LayoutGroup::Arrange),
    Class<HorizontalLayoutGroup>("Zendra.HorizontalLayoutGroup"),
    Class<VerticalLayoutGroup>("Zendra.VerticalLayoutGroup"),
};

} // namespace

void LayoutGroup::Arrange() {
    const auto own = GetTransform().As<RectTransform>();
    if (!own)
        return;

    std::vector<std::pair<Ref<RectTransform>, float>> line;
    float length = 0;
    for (const Ref<Transform>& transform : own->Children()) {
        if (const auto child = transform.As<RectTransform>(); child && child->GetGameObject()->ActiveSelf()) {
            length += line.empty() ? 0 : spacing;
            length += line.emplace_back(child, child->GetRect().Size()[_axis]).second;
        }
    }
    // Places are counted from the bottom, so the first child must come last to end up on top.
    if (_axis == 1)
        std::ranges::reverse(line);

    Vector2 size = own->GetRect().Size();
    if (fitChildren) {
        // This leaves no spare room, so the alignment has no effect along the line.
        size[_axis] = length + 2 * padding[_axis];
        Vector2 delta = own->SizeDelta();
        delta[_axis] = size[_axis] - own->AnchorSpan()[_axis];
        own->SetSizeDelta(delta);
    }
    // Width 300, padding 10 and a line of 125 leave 155: alignment 0 starts at 10, 1 at 165, which
    // ends the line at 290.
    float start = padding[_axis] + (size[_axis] - 2 * padding[_axis] - length) * alignment[_axis];
    for (const auto& [child, childLength] : line) {
        Place(*child, start, childLength);
        start += childLength + spacing;
    }
}

void LayoutGroup::Place(RectTransform& child, float start, float length) const {
    const int across = 1 - _axis;
    const auto join = [this](float along, float other) {
        return _axis == 0 ? Vector2(along, other) : Vector2(other, along);
    };
    // Stretched, the breadth is a size delta: padding 10 makes it -20, the parent's breadth less
    // 20.
    const float breadth = stretchChildren ? -2 * padding[across] : child.GetRect().Size()[across];
    // Counted from the anchor, not from the rectangle's edge: in a row with padding 10, breadth 40
    // and alignment 1 it is 10 - 60 = -50, so the child lies 50 to 10 below the top.
    const float edge =
        stretchChildren ? padding[across] : padding[across] - (2 * padding[across] + breadth) * alignment[across];

    // Anchored across the line, the children follow a change of this rectangle at once.
    child.SetAnchorMin(join(0, stretchChildren ? 0 : alignment[across]));
    child.SetAnchorMax(join(0, stretchChildren ? 1 : alignment[across]));
    child.SetSizeDelta(join(length, breadth));
    // The anchored position is the pivot's, hence the added share of the size delta, which must be
    // set by now.
    child.SetAnchoredPosition(join(start, edge) + Vector2::Scale(child.SizeDelta(), child.Pivot()));
}

void LayoutGroup::OnEnable() {
    enabledGroups->emplace_back(this);
}

void LayoutGroup::OnDisable() {
    std::erase(*enabledGroups, Ref(this));
}

} // namespace Zendra
