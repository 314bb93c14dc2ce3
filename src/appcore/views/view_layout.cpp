#include "appcore/views/view_layout.h"

#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Ostwick::ApplicationCore {
namespace {

/// Keeps the sorting order of its canvas or particles at an offset from its view child's first plane.
class ViewSetOrderByDepthAllocation final : public Scriptlet {
public:
    void OnUpdateOrderDepth() {
        if (!_viewChild)
            return;
        const int order = Math::WrappingAdd(_viewChild->CurrentOrderPlane(), _order);
        if (const auto canvas = GetComponent<Canvas>())
            canvas->sortingOrder = order;
        else if (const auto particles = GetComponent<ParticleSystem>())
            particles->sortingOrder = order;
    }

private:
    static const Registration registered;

    void Awake() override { _viewChild = GetComponentInParent<ViewChild>(); }

    void OnEnable() override {
        if (_viewChild)
            _viewChild->OnUpdateOrderDepth += {this, &ViewSetOrderByDepthAllocation::OnUpdateOrderDepth};
        OnUpdateOrderDepth();
    }

    void OnDisable() override {
        if (_viewChild)
            _viewChild->OnUpdateOrderDepth -= {this, &ViewSetOrderByDepthAllocation::OnUpdateOrderDepth};
    }

    int _order = 0;
    Ref<ViewChild> _viewChild;
};

/// A marker that content may carry.
class CanvasOrderDepthAllocation final : public Scriptlet {};

const Registration ViewSetOrderByDepthAllocation::registered =
    Class<ViewSetOrderByDepthAllocation>("Ostwick.ApplicationCore.ViewSetOrderByDepthAllocation")
        .Field("_order", &ViewSetOrderByDepthAllocation::_order)
        .State("_viewChild", &ViewSetOrderByDepthAllocation::_viewChild)
        .Method("OnUpdateOrderDepth", &ViewSetOrderByDepthAllocation::OnUpdateOrderDepth);

const Registration registeredComponents[] = {
    Class<CanvasOrderDepthAllocation>("Ostwick.ApplicationCore.CanvasOrderDepthAllocation"),
    Class<UpdateOrderViewChildOverrideComponent>("Ostwick.ApplicationCore.UpdateOrderViewChildOverrideComponent")
        .Method("UpdateOrderViewChildren", &UpdateOrderViewChildOverrideComponent::UpdateOrderViewChildren),
};

} // namespace

const Registration HorizontalUpdateOrderViewChildOverrideComponent::registered =
    Class<HorizontalUpdateOrderViewChildOverrideComponent>(
        "Ostwick.ApplicationCore.HorizontalUpdateOrderViewChildOverrideComponent")
        .Field("_progress", &HorizontalUpdateOrderViewChildOverrideComponent::_progress)
        .Method("SetProgressViewChild", &HorizontalUpdateOrderViewChildOverrideComponent::SetProgressViewChild)
        .Method("UpdateProgress", &HorizontalUpdateOrderViewChildOverrideComponent::UpdateProgress);

void UpdateOrderViewChildOverrideComponent::UpdateOrderViewChildren(const Ref<ViewChild>& viewChild) {
    float z = 0;
    for (const auto children = SwitchedOn(viewChild->ViewChilds());
         const Ref<ViewChild>& child : children | std::views::reverse) {
        Transform& transform = *child->GetTransform();
        transform.SetLocalPosition(Vector3(Vector2(transform.LocalPosition()), z));
        z += child->Far();
    }
}

void HorizontalUpdateOrderViewChildOverrideComponent::UpdateOrderViewChildren(const Ref<ViewChild>& viewChild) {
    UpdateOrderViewChildOverrideComponent::UpdateOrderViewChildren(viewChild);
    for (int position = 0; const Ref<ViewChild>& page : std::vector(viewChild->ViewChilds())) {
        // Every entry takes a position, those that are switched off or gone too.
        const float offset = static_cast<float>(position++) - _progress;
        if (!page)
            continue;
        for (const Ref<ViewChild>& part : page->GetComponentsInChildren<ViewChild>())
            SetProgressViewChild(part, offset);
        SetProgressViewChild(page, offset);
    }
}

void HorizontalUpdateOrderViewChildOverrideComponent::SetProgressViewChild(const Ref<ViewChild>& viewChild,
                                                                           float childProgress) {
    for (const Ref<Canvas>& canvas : viewChild->GetCanvases()) {
        if (canvas->GetTransform()->ChildCount() == 0)
            continue;
        RectTransform& rect = *canvas->GetTransform()->GetChild(0).Cast<RectTransform>();
        rect.SetAnchorMin({childProgress, rect.AnchorMin().y});
        rect.SetAnchorMax({childProgress + 1, rect.AnchorMax().y});
    }
}

void HorizontalUpdateOrderViewChildOverrideComponent::UpdateProgress() {
    const auto viewChild = GetComponent<ViewChild>();
    const float lastPage = viewChild ? static_cast<float>(viewChild->ViewChilds().size()) - 1 : 0;
    _progress = std::max(std::min(_progress, lastPage), 0.0f);
}

} // namespace Ostwick::ApplicationCore
