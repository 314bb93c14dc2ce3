#pragma once

#include "shell/app/system_base.h"
#include "shell/views/windows_layers.h"

namespace Quarnel::UI {

/// A system that owns one view, which it creates when it is opened and has none.
template <class TView, class TViewData>
class UISystemBase : public SystemBase {
public:
    UISystemBase() { static_cast<void>(registered); }

    const Ref<TView>& View() const { return _view; }
    const Ref<TViewData>& ViewData() const { return _viewData; }

    Task<> Initialize() override { return Task<>::Completed(); }

    /// Always shows the window and adds a step to the history; the arguments are for heirs.
    virtual Ref<TView> OpenView(bool /*withHistory*/, bool /*show*/) {
        if (!_view) {
            _view = WindowsLayers::CreateWindowFromView<TView>(_viewPrefab);
            ViewConnectWithData(_view, false);
        }
        _view->GetWindowView()->Open(true, true, 1);
        return _view;
    }

    /// Gives the view a fresh record. An heir calls this first and then wires the view's controls.
    virtual void ViewConnectWithData(Ref<TView> view, bool /*force*/) {
        _viewData = CreateViewData();
        _view = std::move(view);
        _view->SetData(_viewData);
    }

    virtual Ref<TViewData> CreateViewData() {
        if constexpr (std::is_default_constructible_v<TViewData>)
            return New<TViewData>();
        else
            throw InvalidImplementationError("This view data cannot be created without arguments.");
    }

protected:
    Ref<TView> _viewPrefab;
    Ref<TView> _view;
    Ref<TViewData> _viewData;

private:
    static const Registration registered;
};

template <class TView, class TViewData>
const Registration UISystemBase<TView, TViewData>::registered =
    Class<UISystemBase>()
        .Field("_viewPrefab", &UISystemBase::_viewPrefab)
        .State("_view", &UISystemBase::_view)
        .State("_viewData", &UISystemBase::_viewData)
        .Property("View", &UISystemBase::View)
        .Property("ViewData", &UISystemBase::ViewData)
        .Method("OpenView", &UISystemBase::OpenView)
        .Method("ViewConnectWithData", &UISystemBase::ViewConnectWithData)
        .Method("CreateViewData", &UISystemBase::CreateViewData);

} // namespace Quarnel::UI
