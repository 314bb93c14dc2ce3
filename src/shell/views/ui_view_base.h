#pragma once

#include "shell/windows/window_view.h"

namespace Quarnel::UI {

/// The root of a screen that a system owns. Its window and its unique canvases follow it, wherever they are moved.
/// Its object needs a `WindowViewOwner`. An heir that overrides `Awake` or `Start` calls the base's first.
class UIViewBase : public Scriptlet {
public:
    /// The name of the UI root's layer that it is shown on.
    const std::string& Layer() const { return _layer; }
    /// Whether its window gets a sorting order of its own there.
    bool sorting() const { return _sorting; }
    /// None when the view has no window.
    const Ref<Window::WindowView>& GetWindowView() const { return _windowView; }

protected:
    void Awake() override;
    /// Makes the object of `part` follow the view's active state and lifetime.
    void Lead(const Component& part) const;

private:
    static const Registration registered;

    std::string _layer = "Lobby";
    bool _sorting = false;
    Ref<Window::WindowView> _windowView;
};

template <class TViewData>
class UIViewWithDataBase : public UIViewBase {
public:
    UIViewWithDataBase() { static_cast<void>(registered); }

    const Ref<TViewData>& viewData() const { return _viewData; }
    virtual void SetData(Ref<TViewData> data) { _viewData = std::move(data); }

private:
    static const Registration registered;

    Ref<TViewData> _viewData;
};

template <class TViewData>
const Registration UIViewWithDataBase<TViewData>::registered = Class<UIViewWithDataBase>()
                                                                   .State("_viewData", &UIViewWithDataBase::_viewData)
                                                                   .Property("viewData", &UIViewWithDataBase::viewData)
                                                                   .Method("SetData", &UIViewWithDataBase::SetData);

/// A view with a 3D container, which leaves the interface's hierarchy but follows the view.
template <class TViewData>
class UIViewWithDataWith3DBase : public UIViewWithDataBase<TViewData> {
public:
    UIViewWithDataWith3DBase() { static_cast<void>(registered); }

    const Ref<Transform>& Container3D() const { return _3dContainer; }

protected:
    void Awake() override {
        UIViewBase::Awake();
        if (_3dContainer)
            this->Lead(*_3dContainer);
    }

    void Start() override {
        if (!_3dContainer)
            return;
        _3dContainer->SetParent(this->GetTransform()->Root(), false);
        _3dContainer->SetName("3D - " + this->Name());
    }

private:
    static const Registration registered;

    Ref<Transform> _3dContainer;
};

template <class TViewData>
const Registration UIViewWithDataWith3DBase<TViewData>::registered =
    Class<UIViewWithDataWith3DBase>()
        .Field("_3dContainer", &UIViewWithDataWith3DBase::_3dContainer)
        .Property("Container3D", &UIViewWithDataWith3DBase::Container3D);

} // namespace Quarnel::UI
