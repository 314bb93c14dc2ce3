#pragma once

#include "engine/core/matrix.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"

namespace Zendra {

class Camera;
class Transform;

/// Flat pictures and texts that are sorted as one. Later strokes cover earlier ones.
struct DrawList {
    struct Stroke {
        /// From the rectangle's space to the world or, in a list on the screen, to pixels from the bottom left.
        Matrix4 transform;
        Rect rect;
        Color color = Color::White;
        /// Absent fills the rectangle with the colour.
        Ref<Texture> texture;
        /// In fractions of the texture, from its bottom left.
        Rect texturePart = {0, 0, 1, 1};
        /// When there is one, it is drawn in place of the rectangle.
        std::optional<std::string> text;
        TextStyle style;
        /// In the rectangle's space; nothing is drawn outside it.
        std::optional<Rect> clip;
    };

    /// Covers all that the cameras draw. Otherwise it stands in the world, among what is see-through.
    bool onScreen = true;
    /// In the world: the only camera that shows it. Absent, every camera that shows `layer` does.
    Ref<Camera> camera;
    int layer = 0;
    /// In the world: what it is attached to. It is sorted by that distance, and shown moving with it.
    Ref<Transform> anchor;
    /// Lists of equal order stay as they were added; in the world, the farther one goes first.
    int sortingOrder = 0;
    std::vector<Stroke> strokes;
};

/// A constant at namespace scope whose function adds its lists to each frame that is drawn, and only to those.
struct DrawListSource {
    using Function = void (*)(std::vector<DrawList>& lists);

    /// A lower `order` adds its lists first.
    explicit DrawListSource(Function function, int order = 0);
};

/// Asks every source. A failure is logged.
std::vector<DrawList> CollectDrawLists();

} // namespace Zendra
