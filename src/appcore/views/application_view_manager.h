#pragma once

#include "appcore/views/view.h"

namespace Ostwick::ApplicationCore {

/// The persistent owner of the layers and of the views loaded by key. The first one to wake wins.
class ApplicationViewManager final : public Scriptlet {
public:
    /// The order of its start-up hook; whoever waits for the manager from a hook comes later.
    static constexpr int StartupOrder = 0;

    /// Absent until the first one has woken.
    static Ref<ApplicationViewManager> Instance();
    static void GetOrWaitAddition(const Callback<Ref<ApplicationViewManager>>& callback);
    static void RuntimeInitClear();

    /// Requests for one key share one load and one view. After a failed load the callback gets an absent view, and the
    /// next request tries again.
    static void GetOrLoadView(const std::string& assetKey, const Callback<Ref<View>>& callback);

    static Ref<ViewLayer> GetLayer(std::string_view layerName) { return Instance()->GetLayer_(layerName); }
    /// The first of that name, or absent.
    Ref<ViewLayer> GetLayer_(std::string_view layerName) const;
    void SetActiveViewLayer(std::string_view layerName, bool state);

    const Ref<ViewChild>& LayersContainer() const { return _layersContainer; }
    /// Holds the views that are on layers.
    Ref<Transform> ViewsContainer();

private:
    static const Registration registered;

    void Awake() override;

    Ref<ViewChild> _layersContainer;
    std::vector<Ref<ViewLayer>> _layers;
};

} // namespace Ostwick::ApplicationCore
