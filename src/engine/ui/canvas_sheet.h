#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/visual.h"

namespace Zendra {

/// What is sorted as one: the visuals of a root canvas, or of a nested one that overrides the sorting.
/// Drawing and the pointer's ray cast both go by these, so they agree on what is in front.
struct CanvasSheet {
    struct Element {
        Ref<Visual> visual;
        /// Both with the canvas groups above it taken in.
        float alpha;
        bool takesPointer;
    };

    Ref<Canvas> canvas;
    std::vector<Element> elements;
};

/// All that is shown now, from back to front.
std::vector<CanvasSheet> CollectCanvasSheets();

} // namespace Zendra
