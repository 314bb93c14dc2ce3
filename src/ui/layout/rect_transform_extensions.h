#pragma once

#include "engine/ui/rect_transform.h"
#include "foundation/prelude.h"

namespace Ostwick::UI::RectTransformExtensions {

void SetDefaultScale(const Ref<RectTransform>& rect);
void SetPivotAndAnchors(const Ref<RectTransform>& rect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot);

Vector2 GetSize(const Ref<RectTransform>& rect);
float GetWidth(const Ref<RectTransform>& rect);
float GetHeight(const Ref<RectTransform>& rect);

// Each moves the rectangle so that the named point of it lies at a position in the parent's space.
void SetPositionOfPivot(const Ref<RectTransform>& rect, Vector2 position);
void SetLeftBottomPosition(const Ref<RectTransform>& rect, Vector2 position);
void SetLeftTopPosition(const Ref<RectTransform>& rect, Vector2 position);
void SetRightBottomPosition(const Ref<RectTransform>& rect, Vector2 position);
void SetRightTopPosition(const Ref<RectTransform>& rect, Vector2 position);

/// The distance between the anchors; zero when the parent is no rectangle.
Vector2 GetAnchoredSize(const Ref<RectTransform>& rect);

// These resize about the pivot.
void SetSize(const Ref<RectTransform>& rect, Vector2 size);
/// Sets the size delta that gives the rectangle this size.
void SetSizeDelta(const Ref<RectTransform>& rect, Vector2 size);
void SetWidth(const Ref<RectTransform>& rect, float width);
void SetHeight(const Ref<RectTransform>& rect, float height);

/// Stretches it over its parent, unscaled and unturned.
void SetFullSize(const Ref<RectTransform>& rect);

} // namespace Ostwick::UI::RectTransformExtensions
