#pragma once

#include "appcore/views/view_child.h"

namespace Ostwick::ApplicationCore {

/// Lays out a node's view children: the last at local z 0, each earlier one behind the depth of those after it.
class UpdateOrderViewChildOverrideComponent : public Scriptlet {
public:
    virtual void UpdateOrderViewChildren(const Ref<ViewChild>& viewChild);
};

/// Also lays them side by side, as pages of one width.
class HorizontalUpdateOrderViewChildOverrideComponent final : public UpdateOrderViewChildOverrideComponent {
public:
    void UpdateOrderViewChildren(const Ref<ViewChild>& viewChild) override;
    /// Shifts the first child of each of its canvases by that many widths.
    static void SetProgressViewChild(const Ref<ViewChild>& viewChild, float childProgress);
    /// Keeps the progress among the pages.
    void UpdateProgress();

private:
    static const Registration registered;

    /// The page that is in view.
    float _progress = 0;
};

} // namespace Ostwick::ApplicationCore
