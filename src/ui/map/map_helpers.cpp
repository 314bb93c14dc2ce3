/*
 * Holds two small interface helpers: one rescales its object each frame against a target canvas,
 * the other passes a pointer click on to its listeners.
 */
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_events.h"
#include "foundation/prelude.h"

namespace Karvo::UI::Map {
namespace {

/// Undoes a canvas's scaling, so that its object keeps its size.
class InvertCanvasScaleComponent final : public Scriptlet {
    static const Registration registered;

    void Update() override {
        // The canvas's x scale stands for all three axes: a world scale of 2 gives a local scale
        // of 0.5 on each, which assumes a canvas that is scaled evenly.
        GetTransform()->SetLocalScale(Vector3::One / _targetCanvas->GetTransform()->WorldScale().x);
    }

    Ref<Canvas> _targetCanvas;
};

class ClickOnImage final : public Scriptlet, public IPressListener {
public:
    Callback<> OnClick;

    void OnPointerClick(const PointerEvent& /*event*/) override { OnClick(); }
};

const Registration InvertCanvasScaleComponent::registered =
    Class<InvertCanvasScaleComponent>("Karvo.UI.Map.InvertCanvasScaleComponent")
        .Field("_targetCanvas", &InvertCanvasScaleComponent::_targetCanvas);

const auto registered = Class<ClickOnImage>("Karvo.UI.Map.ClickOnImage").State("OnClick", &ClickOnImage::OnClick);

} // namespace
} // namespace Karvo::UI::Map
