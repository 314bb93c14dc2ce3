#pragma once

#include "engine/physics/contact.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "foundation/prelude.h"
#include "race/racer/track_rail.h"

namespace Karvo::Track {

class Track;

/// The lamp of a checkpoint.
class CheckpointVisual final : public Scriptlet {
public:
    /// Spins the head for a second: the lamp lights before the spin, and goes dark after it.
    void SetLight(bool on);

    Ref<Material> On;
    Ref<Material> Off;
    Ref<MeshRenderer> lamp;
    Ref<MeshRenderer> light;
    Ref<Transform> head;

private:
    void Start() override { Show(false); }

    void Show(bool on) const;
    Routine Spin(bool on);
};

/// A trigger volume under a track. Once the player has passed it, it is where a crash respawns.
class TrackCheckPoint final : public Scriptlet, public IContactListener {
public:
    enum class State { Passive, Active };

    State GetState() const { return _state; }
    void SetState(State state);
    bool IsReady() const { return _state == State::Active; }
    /// Along the rail; 0 on a track without one.
    float Distance() const;

    void SetTrack(const Ref<Track>& track) { _track = track; }
    void SetTrackRailItem(const Ref<TrackRail::RailItem>& item) { _railItem = item; }
    void Clear() { OnTrigger = nullptr; }

    Callback<> OnChangedState;
    Callback<> reset;
    Callback<> achieved;
    /// An object entered while it was passive and its track was not paused.
    Callback<Ref<TrackCheckPoint>, Ref<GameObject>> OnTrigger;

private:
    static const Registration registered;

    void OnTriggerEnter(const Ref<Collider>& other) override;

    Ref<CheckpointVisual> _visual;
    State _state = State::Passive;
    Ref<Track> _track;
    Ref<TrackRail::RailItem> _railItem;
};

} // namespace Karvo::Track
