/*
 * Ties a system to its track, asks for the race's frame rate and removes the system's windows at
 * the end.
 */
#include "race/hud/track_system_base.h"

#include "race/track/track.h"

namespace Karvo::Track {

const Registration TrackSystemBase::registered =
    Class<TrackSystemBase>("Karvo.Track.TrackSystemBase").State("_track", &TrackSystemBase::_track);

void TrackSystemBase::Awake() {
    _track = GetComponentInParent<Track>();
    if (!_track)
        _track = SceneManager::FindComponent<Track>();
    Application::SetTargetFrameRate(RaceFrameRate);
}

void TrackSystemBase::OnDestroy() {
    // The list is emptied before the loop, and windows already gone are skipped.
    for (const Ref<GameObject>& window : std::exchange(_ownWindows, {}))
        if (window)
            Destroy(window);
}

} // namespace Karvo::Track
