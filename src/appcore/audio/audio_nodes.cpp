/*
 * Gives visual scripts three nodes on the audio system: one reads whether a tag is audible, one
 * switches a tag on or off, and one plays an asset once. Definition only declares the ports; the
 * system is fetched through Instance when a node runs.
 */
#include "appcore/audio/audio_system.h"

namespace Ostwick::ApplicationCore {
namespace {

using OptionalText = std::optional<std::string>;

class AudioSystemGetSavedAudioValueByTag final : public Unit {
    void Definition() override {
        // A missing tag becomes the empty one, which the system reports as audible, so the output
        // is then true.
        auto audioTag = ValueInput<OptionalText>("audioTag", std::nullopt);
        ValueOutput("value", [=, this](Flow& flow) {
            try {
                return AudioSystem::Instance()->GetSavedAudioValueByTag(flow.Get(audioTag).value_or(""));
            } catch (...) {
                // Reports the error against this place in the graph, then rethrows so that the
                // flow which asked for the value still fails.
                Report(flow.Reference());
                throw;
            }
        });
    }
};

class AudioSystemSetEnableAudioByTag final : public Unit {
    void Definition() override {
        auto audioTag = ValueInput<OptionalText>("audioTag", std::nullopt);
        // Left unconnected, this is false, and the node mutes the tag.
        auto value = ValueInput<bool>("value", false);
        GuardedAction("enter", "exit", [=](Flow& flow) {
            const std::string tag = flow.Get(audioTag).value_or("");
            AudioSystem::Instance()->SetEnableAudioByTag(tag, flow.Get(value));
        });
    }
};

/// Plays without the asset's throttle.
class AudioSystemPlayOneShot final : public Unit {
    void Definition() override {
        auto audioAsset = ValueInput<Ref<AudioAsset>>("audioAsset", nullptr);
        // Going past AudioAsset::Play also leaves the asset's Playing and last play time
        // untouched. The tag is still respected, since the system checks it before the sound
        // starts.
        GuardedAction("enter", "exit", [=](Flow& flow) { AudioSystem::Instance()->PlayOneShot(flow.Get(audioAsset)); });
    }
};

constexpr std::string_view category = "_Ostwick/AudioSystem";

const Registration registered[] = {
    Node<AudioSystemGetSavedAudioValueByTag>("Ostwick.ApplicationCore.AudioSystemGetSavedAudioValueByTag")
        .Title("AudioSystem.GetSavedAudioValueByTag")
        .Category(category),
    Node<AudioSystemSetEnableAudioByTag>("Ostwick.ApplicationCore.AudioSystemSetEnableAudioByTag")
        .Title("AudioSystem.SetEnableAudioByTag")
        .Category(category),
    Node<AudioSystemPlayOneShot>("Ostwick.ApplicationCore.AudioSystemPlayOneShot")
        .Title("AudioSystem.PlayOneShot")
        .Category(category),
};

} // namespace
} // namespace Ostwick::ApplicationCore
