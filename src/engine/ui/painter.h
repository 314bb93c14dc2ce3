#pragma once

#include "engine/render/draw_list.h"

namespace Zendra {

/// Adds what one interface element looks like to a draw list, in the element's own space.
class Painter {
public:
    Painter(DrawList& list, const Matrix4& transform) : _list(list), _transform(transform) {}

    void Fill(Rect rect, Color color) { _list.strokes.push_back({_transform, rect, color}); }
    /// `part` is in fractions of the texture, from its bottom left.
    void Picture(Rect rect, Color color, Ref<Texture> texture, Rect part) {
        _list.strokes.push_back({_transform, rect, color, std::move(texture), part});
    }
    void Write(Rect rect, Color color, std::string text, const TextStyle& style) {
        _list.strokes.push_back(
            {.transform = _transform, .rect = rect, .color = color, .text = std::move(text), .style = style});
    }

private:
    DrawList& _list;
    Matrix4 _transform;
};

} // namespace Zendra
