/*
 * Keeps the enabled listeners in the order they were enabled, so that when the latest is disabled,
 * hearing goes back to the one before it.
 */
#include "engine/audio/audio_listener.h"

#include "engine/core/hooks.h"

namespace Zendra {
namespace {

PerBoot<std::vector<Ref<AudioListener>>> enabledListeners;

const auto registered = Class<AudioListener>("Zendra.AudioListener");

} // namespace

Ref<AudioListener> AudioListener::Current() {
    return enabledListeners->empty() ? nullptr : enabledListeners->back();
}

void AudioListener::OnEnable() {
    enabledListeners->emplace_back(this);
}

void AudioListener::OnDisable() {
    std::erase(*enabledListeners, this);
}

} // namespace Zendra
