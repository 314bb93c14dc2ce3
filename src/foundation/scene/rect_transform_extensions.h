#pragma once

#include "engine/ui/rect_transform.h"
#include "foundation/prelude.h"

namespace Quarnel::RectTransformExtensions {

void SetPivotAndAnchors(const Ref<RectTransform>& rect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot);
/// Stretches it over its parent, unscaled and unturned.
void SetFullSize(const Ref<RectTransform>& rect);

} // namespace Quarnel::RectTransformExtensions
