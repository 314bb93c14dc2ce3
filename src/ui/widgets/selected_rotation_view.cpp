/*
 * Keeps the shown model under a container and turns the container, not the model, on a drag.
 * SetView resets the model's own position and angles but leaves the container's, so a new model
 * appears at the angle to which the last one was turned.
 */
#include "engine/ui/pointer_events.h"
#include "foundation/prelude.h"

namespace Karvo::UI {
namespace {

/// Shows one model, which a drag turns about the vertical axis.
class SelectedRotationView final : public Scriptlet, public IDragListener {
public:
    Ref<Transform> Container() const { return _container; }

    // Null just empties the view.
    void SetView(const Ref<GameObject>& view) {
        // The model on show may be set again, and must then outlive the clearing.
        if (view && view->GetTransform()->IsChildOf(_container))
            view->GetTransform()->SetParent(nullptr);
        // Must come before the new model is attached, or the model would be destroyed with the old
        // children.
        Clear();
        if (!view)
            return;
        const Ref<Transform> transform = view->GetTransform();
        transform->SetParent(_container);
        // Places the model at the container's origin, facing as the container does; its scale is
        // left alone.
        transform->SetLocalPosition(Vector3::Zero);
        transform->SetLocalEulerAngles(Vector3::Zero);
    }

    void Clear() {
        for (const Ref<Transform>& child : _container->Children())
            DestroyItem(child->GetGameObject());
    }

    void DestroyItem(const Ref<GameObject>& item) { Destroy(item); }

    // Vertical movement is ignored. At speed 1 a drag of 10 pixels to the right lowers the y angle
    // by 10 degrees, and one to the left raises it.
    void OnDrag(const PointerEvent& event) override {
        if (_container)
            _container->SetLocalEulerAngles(_container->LocalEulerAngles() - Vector3::Up * (event.delta.x * _speed));
    }

private:
    static const Registration registered;

    Ref<Transform> _container;
    /// Degrees per pixel.
    float _speed = 1;
};

const Registration SelectedRotationView::registered = Class<SelectedRotationView>("Karvo.UI.SelectedRotationView")
                                                          .Field("_container", &SelectedRotationView::_container)
                                                          .Field("_speed", &SelectedRotationView::_speed)
                                                          .Property("Container", &SelectedRotationView::Container)
                                                          .Method("SetView", &SelectedRotationView::SetView)
                                                          .Method("Clear", &SelectedRotationView::Clear)
                                                          .Method("DestroyItem", &SelectedRotationView::DestroyItem);

} // namespace
} // namespace Karvo::UI
