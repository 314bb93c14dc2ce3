#pragma once

#include "shell/views/ui_system_base.h"

namespace Karvo::Track {

class Racer;
class Track;

/// What every track asks of the engine again, in frames a second.
inline constexpr int RaceFrameRate = 60;

/// A system that serves one track: the one above it, or else the first in the scene.
class TrackSystemBase : public Scriptlet {
protected:
    /// An heir calls this first.
    void Awake() override;
    /// Takes the windows along. An heir that overrides this calls it.
    void OnDestroy() override;

    /// A window made from a view template under the persistent interface root. It goes when this system does, which
    /// the unloading of the track's scene brings about; otherwise each race would leave its windows over the lobby.
    template <class TView>
    Ref<TView> CreateOwnWindow(const Ref<TView>& prefab) {
        Ref<TView> view = Quarnel::UI::WindowsLayers::CreateWindowFromView(prefab);
        _ownWindows.push_back(view->GetGameObject());
        return view;
    }

    Ref<Track> _track;

private:
    static const Registration registered;

    std::vector<Ref<GameObject>> _ownWindows;
};

/// A system with a window that serves the track above it. An heir includes the track's header.
template <class TView, class TViewData>
class TrackUISystemBase : public Quarnel::UI::UISystemBase<TView, TViewData> {
public:
    TrackUISystemBase() { static_cast<void>(registered); }

    const Ref<Track>& GetTrack() const { return _track; }

protected:
    void Awake() override {
        _track = this->template GetComponentInParent<Track>();
        Application::SetTargetFrameRate(RaceFrameRate);
    }

    /// The window lives under the persistent interface root, so it is taken along, as a plain system's are.
    void OnDestroy() override {
        if (const Ref<TView>& view = this->View())
            Destroy(view->GetGameObject());
    }

private:
    static const Registration registered;

    Ref<Track> _track;
};

template <class TView, class TViewData>
const Registration TrackUISystemBase<TView, TViewData>::registered =
    Class<TrackUISystemBase>()
        .State("_track", &TrackUISystemBase::_track)
        .Property("Track", &TrackUISystemBase::GetTrack);

} // namespace Karvo::Track
