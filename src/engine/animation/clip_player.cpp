/*
 * Plays the clips of a hierarchy one at a time, each through a playback held by its state. Play
 * picks the state, Animate advances that playback in the animation phase, and StopPlaying cancels
 * it and puts a fresh one in its place, which rewinds the state. Events fired during an advance
 * may call back into the player.
 */
#include "engine/animation/clip_player.h"

#include <fmt/format.h>

namespace Zendra {
namespace {

const auto registeredState = Class<ClipState>("Zendra.ClipState")
                                 .Property("name", &ClipState::Name)
                                 .Property("clip", &ClipState::Clip)
                                 .Property("time", &ClipState::Time, &ClipState::SetTime);

} // namespace

// The playback is made from the member, not from the argument that was moved from, so _clip has to
// stay declared before _playback.
ClipState::ClipState(Ref<AnimationClip> clip) : _clip(std::move(clip)), _playback(New<ClipPlayback>(_clip, 0)) {}

void ClipState::SetTime(float seconds) {
    // The playback counts in lengths of the clip: 0.5 seconds into a clip of 2 seconds seeks to
    // 0.25. A length of 0 is not divided by.
    _playback->Seek(_clip->Length() > 0 ? seconds / _clip->Length() : 0);
}

const Registration ClipPlayer::registered = Class<ClipPlayer>("Zendra.ClipPlayer")
                                                .StoredProperty("clips", &ClipPlayer::Clips, &ClipPlayer::SetClips)
                                                .Field("playOnEnable", &ClipPlayer::_playOnEnable)
                                                .State("_states", &ClipPlayer::_states)
                                                .State("_playing", &ClipPlayer::_playing)
                                                .Property("isPlaying", &ClipPlayer::IsPlaying)
                                                .Method("GetState", &ClipPlayer::GetState)
                                                .Method("Play", &ClipPlayer::Play)
                                                .Method("Stop", &ClipPlayer::Stop)
                                                .Method("PlayDefault", &ClipPlayer::PlayDefault)
                                                .Method("Hold", &ClipPlayer::Hold)
                                                .Method("Sample", &ClipPlayer::Sample);

Ref<ClipState> ClipPlayer::GetState(std::string_view name) const {
    RequireAlive();
    const auto found = std::ranges::find_if(_states, [name](const auto& state) { return state->Name() == name; });
    return found == _states.end() ? nullptr : *found;
}

void ClipPlayer::Play(std::string_view name) {
    const Ref<ClipState> state = GetState(name);
    if (!state)
        throw KeyNotFoundError(fmt::format("The clip player of \"{}\" has no clip \"{}\".", Name(), name));
    if (state != _playing)
        StopPlaying();
    _playing = state;
}

void ClipPlayer::Stop(std::string_view name) {
    // An unknown name changes nothing: it equals _playing only when that is null too, and then
    // StopPlaying has nothing to do.
    if (const Ref<ClipState> state = GetState(name); state == _playing)
        StopPlaying();
    else if (state)
        state->SetTime(0);
}

void ClipPlayer::PlayDefault() {
    if (!_playOnEnable.empty())
        Play(_playOnEnable);
    else if (!_states.empty())
        Play(_states.front()->Name());
}

void ClipPlayer::Hold() {
    StopPlaying();
    // Only OnEnable asks this, so Play and PlayDefault still work afterwards.
    _isHeld = true;
}

void ClipPlayer::Sample() {
    if (_playing)
        Ref(_playing->_playback)->Sample(Ref(GetTransform()));
}

std::vector<Ref<AnimationClip>> ClipPlayer::Clips() const {
    std::vector<Ref<AnimationClip>> clips;
    clips.reserve(_states.size());
    for (const Ref<ClipState>& state : _states)
        clips.push_back(state->Clip());
    return clips;
}

void ClipPlayer::SetClips(const std::vector<Ref<AnimationClip>>& clips) {
    // The states are made anew below, so every time restarts at 0; null clips get no state.
    StopPlaying();
    _states.clear();
    for (const Ref<AnimationClip>& clip : clips) {
        if (clip)
            _states.push_back(New<ClipState>(clip));
    }
}

void ClipPlayer::OnEnable() {
    AnimationDriver::OnEnable();
    if (!_isHeld && !_playOnEnable.empty())
        Play(_playOnEnable);
}

void ClipPlayer::Animate(float seconds) {
    if (!_playing)
        return;
    // An own reference, since an event may make StopPlaying replace the state's playback during
    // the advance.
    const Ref<ClipPlayback> playback = _playing->_playback;
    playback->Advance(Ref(GetTransform()), seconds);
    // Comparing playbacks, not just states, also notices an event that stopped this clip and
    // played it again: the state is the same, but its new playback must not end with the old one.
    if (_playing && _playing->_playback == playback && !playback->Loops() && playback->NormalizedTime() >= 1)
        StopPlaying();
}

void ClipPlayer::StopPlaying() {
    if (const Ref<ClipState> state = std::exchange(_playing, nullptr))
        std::exchange(state->_playback, New<ClipPlayback>(state->_clip, 0))->Cancel();
}

} // namespace Zendra
