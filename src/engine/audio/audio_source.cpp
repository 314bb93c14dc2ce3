/*
 * Keeps the time of sounding sources and tells their channels on the device how to sound. Play and
 * PlayOneShot put a source on a list shared for the boot, and once a frame MixAll works out gain,
 * pitch and direction for the listed sources and hands them to their voices. A voice moves its own
 * clock, opens a channel when it has none, and drops it when the clip ends. A source leaves the
 * list after a mix that finds nothing of it playing.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/hooks.h"
#include "engine/core/time.h"
#include "engine/scene/transform.h"

namespace Zendra {
namespace {

// Above zero, so that a pitch of 0 or below still moves a voice towards its end.
constexpr float minPitch = 0.01f;
constexpr float maxPitch = 8;
constexpr float soundMetresPerSecond = 343;
/// Anything faster was put there, and makes no Doppler shift.
constexpr float maxMetresPerSecond = 150;
/// Evens out bodies that move in physics steps rather than in frames.
constexpr float dopplerSmoothingSeconds = 0.1f;

/// The sources that have something to play.
PerBoot<std::vector<Ref<AudioSource>>> sounding;

const FrameHook mixFrame(FramePhase::Audio, &AudioSource::MixAll);

/// NaN gives `min`.
float Limit(float value, float min, float max) {
    return value > min ? std::min(value, max) : min;
}

} // namespace

const Registration AudioSource::registered = Class<AudioSource>("Zendra.AudioSource")
                                                 .StoredProperty("clip", &AudioSource::Clip, &AudioSource::SetClip)
                                                 .Field("volume", &AudioSource::volume)
                                                 .Field("pitch", &AudioSource::pitch)
                                                 .Field("loop", &AudioSource::loop)
                                                 .Field("playOnAwake", &AudioSource::playOnAwake)
                                                 .Field("spatialBlend", &AudioSource::spatialBlend)
                                                 .Field("dopplerLevel", &AudioSource::dopplerLevel)
                                                 .Field("minDistance", &AudioSource::minDistance)
                                                 .Field("maxDistance", &AudioSource::maxDistance)
                                                 .Property("isPlaying", &AudioSource::IsPlaying)
                                                 .Property("time", &AudioSource::Time, &AudioSource::SetTime)
                                                 .Method("Play", &AudioSource::Play)
                                                 .Method("PlayOneShot", &AudioSource::PlayOneShot)
                                                 .Method("PlayAtPoint", &AudioSource::PlayAtPoint)
                                                 .Method("Stop", &AudioSource::Stop);

void AudioSource::Voice::Seek(double to) {
    // The channel is let go because it sounds from the old place; the next mix opens another at
    // the new one. Zero speed keeps the time before that mix from being counted.
    seconds = to;
    speed = 0;
    channel = nullptr;
}

void AudioSource::Voice::Stop() {
    isPlaying = false;
    Seek(0);
}

void AudioSource::Voice::Mix(ChannelMix mix, float elapsed) {
    if (!isPlaying)
        return;
    // The time that has passed ran at the pitch of the last mix, so that one is used and the new
    // one is kept for next time. A voice started at pitch 2 gains 0 s in its first mix and 0.04 s
    // in the next one of 0.02 s.
    seconds += static_cast<double>(elapsed) * std::exchange(speed, mix.pitch);
    const float length = clip ? clip->Length() : 0;
    // Wraps before the end is tested: 2.5 s into a 2 s clip becomes 0.5 s. The length test keeps
    // fmod from dividing by zero, and an empty clip then stops below even when looping.
    if (mix.loop && length > 0)
        seconds = std::fmod(seconds, length);
    if (seconds >= length) {
        Stop();
        return;
    }
    // Without a free channel the voice goes on keeping time and asks again at each mix, so it may
    // come in partway through the clip.
    if (!channel && AudioDevice::Current())
        channel = AudioDevice::Current()->Open(*clip, static_cast<float>(seconds));
    mix.gain = Limit(mix.gain * volumeScale, 0, 1);
    if (channel)
        channel->Set(mix);
}

void AudioSource::PlayAtPoint(const Ref<AudioClip>& clip, Vector3 point, float volume) {
    if (!clip)
        return;
    const Ref<GameObject> object = GameObject::Create("Sound " + clip->Name());
    object->GetTransform()->SetPosition(point);
    // The clip is set after the component is added, so an OnEnable that runs during the adding
    // finds no clip and starts nothing.
    const auto source = object->AddComponent<AudioSource>();
    // Lets Mix destroy the whole object once nothing on it plays.
    source->_isTemporary = true;
    source->spatialBlend = 1;
    source->volume = volume;
    source->SetClip(clip);
    source->Play();
}

void AudioSource::SetClip(Ref<AudioClip> clip) {
    // The whole voice is replaced, which also resets its time and lets go of its channel. Setting
    // the same clip again leaves it playing, and one-shots are not touched.
    RequireAlive();
    if (clip != _voice.clip)
        _voice = {.clip = std::move(clip)};
}

void AudioSource::Play() {
    RequireAlive();
    if (!IsActiveAndEnabled() || !_voice.clip)
        return;
    // A stopped voice keeps its time, a playing one starts over: after SetTime(3) the first Play
    // begins at 3 s and a second one at 0.
    if (std::exchange(_voice.isPlaying, true))
        _voice.Seek(0);
    Enlist();
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volumeScale) {
    RequireAlive();
    if (!IsActiveAndEnabled() || !clip)
        return;
    _oneShots.push_back({.clip = clip, .volumeScale = volumeScale, .isPlaying = true});
    Enlist();
}

void AudioSource::Stop() {
    // The source stays on the list until its next mix, which takes it off and destroys a temporary
    // object.
    RequireAlive();
    _voice.Stop();
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    RequireAlive();
    return _voice.isPlaying;
}

float AudioSource::Time() const {
    RequireAlive();
    return static_cast<float>(_voice.seconds);
}

void AudioSource::SetTime(float seconds) {
    RequireAlive();
    // Held between 0 and the clip's length, or at 0 without a clip. At the full length a playing
    // voice stops at its next mix, or wraps to 0 if it loops.
    _voice.Seek(Limit(seconds, 0, _voice.clip ? _voice.clip->Length() : 0));
}

void AudioSource::OnEnable() {
    if (playOnAwake)
        Play();
}

void AudioSource::OnApplicationPause(bool paused) {
    // Resuming needs no step here, as the next mix calls Set on the channels and so ends their
    // pause.
    if (!paused)
        return;
    for (const Voice& voice : _oneShots) {
        if (voice.channel)
            voice.channel->Pause();
    }
    if (_voice.channel)
        _voice.channel->Pause();
}

void AudioSource::Enlist() {
    // The flag keeps a source on the list once, however many clips it starts. The distance is
    // forgotten on joining because it dates from an earlier sound, and the difference would be
    // heard as a Doppler shift.
    if (std::exchange(_isListed, true))
        return;
    _lastDistance.reset();
    _recedingSpeed = 0;
    sounding->emplace_back(this);
}

void AudioSource::MixAll() {
    const float elapsed = Zendra::Time::UnscaledDeltaTime();
    const Ref<AudioListener> listener = AudioListener::Current();
    for (const Ref<AudioSource>& source : *sounding)
        source->Mix(listener ? listener->GetTransform() : nullptr, elapsed);
    // Removed after the loop, since erasing inside it would upset the iteration. Capture comes
    // last, when the channels have this frame's mix.
    std::erase_if(*sounding, [](const Ref<AudioSource>& source) { return !source->_isListed; });
    if (const Ref<AudioDevice>& device = AudioDevice::Current())
        device->Capture(elapsed);
}

void AudioSource::Mix(const Ref<Transform>& listener, float elapsed) {
    if (IsActiveAndEnabled()) {
        // Without a listener the gain is 0 but the voices are still mixed, so their time runs on.
        ChannelMix mix = listener ? HeardFrom(*listener, elapsed) : ChannelMix{.gain = 0};
        mix.gain *= Limit(volume, 0, 1);
        mix.pitch = Limit(mix.pitch * pitch, minPitch, maxPitch);
        // One-shots are mixed before the loop flag is set, so they end even on a looping source.
        for (Voice& voice : _oneShots)
            voice.Mix(mix, elapsed);
        std::erase_if(_oneShots, [](const Voice& voice) { return !voice.isPlaying; });
        mix.loop = loop;
        _voice.Mix(mix, elapsed);
    }
    _isListed = _voice.isPlaying || !_oneShots.empty();
    if (!_isListed && _isTemporary && !IsDestroyed())
        Destroy(GetGameObject());
}

ChannelMix AudioSource::HeardFrom(const Transform& listener, float elapsed) {
    const float blend = Limit(spatialBlend, 0, 1);
    // A sound without a place keeps full gain, normal pitch and a zero direction.
    if (blend == 0)
        return {};
    const Vector3 offset = listener.InverseTransformDirection(GetTransform()->Position() - listener.Position());
    const float distance = offset.Magnitude();

    // The first mix has no earlier distance and so counts as no movement.
    const float moved = distance - _lastDistance.value_or(distance);
    _lastDistance = distance;
    // In a 0.02 s frame a change of 3 m or more is a jump and leaves the speed as it was. The
    // strict comparison also fails when no time has passed, which avoids a division by zero.
    if (std::abs(moved) < maxMetresPerSecond * elapsed)
        _recedingSpeed = Math::Lerp(_recedingSpeed, moved / elapsed, elapsed / dopplerSmoothingSeconds);
    // The limit keeps the divisor below at 193 or more. Receding at 34.3 m/s gives a pitch of 343
    // / 377.3, about 0.91.
    const float receding = Math::Clamp(_recedingSpeed * dopplerLevel * blend, -maxMetresPerSecond, maxMetresPerSecond);

    // With a minimum of 1 and a maximum of 500, a distance of 4 gives 0.25, and beyond 500 the
    // gain stays at 0.002 instead of reaching zero. A blend of 0.5 turns 0.25 into 0.625.
    const float falloff = distance > minDistance ? minDistance / std::min(distance, maxDistance) : 1;
    return {.gain = Math::Lerp(1, falloff, blend),
            .pitch = soundMetresPerSecond / (soundMetresPerSecond + receding),
            .direction = Vector3::Lerp(Vector3::Forward, offset.Normalized(), blend)};
}

} // namespace Zendra
