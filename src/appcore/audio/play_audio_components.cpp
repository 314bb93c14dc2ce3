#include "appcore/animation/view_animator.h"
#include "appcore/audio/audio_source_pool.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

namespace Ostwick::ApplicationCore {
namespace {

/// Leaves `reference` as it is when it is set.
template <class T>
const Ref<T>& FindOnSelfOrParent(const Component& component, Ref<T>& reference) {
    if (!reference)
        reference = component.GetComponent<T>();
    if (const Ref<Transform>& parent = component.GetTransform()->Parent(); parent && !reference)
        reference = parent->GetComponent<T>();
    return reference;
}

/// Base of the components that play one asset in one mode.
class AudioPlayer : public Scriptlet {
protected:
    AudioPlayer() = default;

    Ref<AudioSourceInPool> Play(Vector3 point = Vector3::Zero) { return _audioAsset->Play(_playMode, point); }

    PlayMode _playMode = PlayMode::Play;
    Ref<AudioAsset> _audioAsset;

private:
    static const Registration registered;
};

const Registration AudioPlayer::registered = Class<AudioPlayer>("Ostwick.ApplicationCore.AudioPlayer")
                                                 .Field("_playMode", &AudioPlayer::_playMode)
                                                 .Field("_audioAsset", &AudioPlayer::_audioAsset);

class PlayAudioCalledFromCode final : public AudioPlayer {
public:
    void Run() { Play(); }
};

class ClickAudioPlayer : public AudioPlayer {
public:
    /// Guarded, so that a missing sound does not keep the click from the other subscribers.
    void Run() {
        Log::Guard(GetGameObject(), [this] { Play(); });
    }

protected:
    ClickAudioPlayer() = default;

    void ListenToButton() { _button->onClick += {this, &ClickAudioPlayer::Run}; }
    void OnDestroy() override {
        if (_button)
            _button->onClick -= {this, &ClickAudioPlayer::Run};
    }

    Ref<Button> _button;

private:
    static const Registration registered;
};

const Registration ClickAudioPlayer::registered = Class<ClickAudioPlayer>("Ostwick.ApplicationCore.ClickAudioPlayer")
                                                      .Field("_button", &ClickAudioPlayer::_button)
                                                      .Method("Run", &ClickAudioPlayer::Run);

class PlayAudioByClickButtonEvent final : public ClickAudioPlayer {
    void Awake() override {
        if (!_button)
            _button = GetComponent<Button>();
        if (_button)
            ListenToButton();
    }
};

class PlayAudioByClickOnButtonOrToggle final : public ClickAudioPlayer {
    static const Registration registered;

    void Start() override { Listen().LogFaults(this); }

    /// A frame late, so that the toggles which the scene sets up at its start are silent.
    Task<> Listen() {
        co_await NextFrame();
        if (IsDestroyed())
            co_return;
        if (FindOnSelfOrParent(*this, _button))
            ListenToButton();
        else if (FindOnSelfOrParent(*this, _toggle))
            _toggle->onValueChanged += {this, &PlayAudioByClickOnButtonOrToggle::OnToggled};
    }

    void OnToggled(bool isOn) {
        if (isOn || !_toggle->Group())
            Run();
    }

    void OnDestroy() override {
        ClickAudioPlayer::OnDestroy();
        if (_toggle)
            _toggle->onValueChanged -= {this, &PlayAudioByClickOnButtonOrToggle::OnToggled};
    }

    Ref<Toggle> _toggle;
};

const Registration PlayAudioByClickOnButtonOrToggle::registered =
    Class<PlayAudioByClickOnButtonOrToggle>("Ostwick.ApplicationCore.PlayAudioByClickOnButtonOrToggle")
        .Field("_toggle", &PlayAudioByClickOnButtonOrToggle::_toggle);

/// Sounds while it is enabled.
class PlayAudioByEnableEvent final : public AudioPlayer {
    static const Registration registered;

    void OnEnable() override { StartCoroutine(PlayUntilAccepted()); }

    Routine PlayUntilAccepted() {
        while (!_audioSourceInPool) {
            _audioSourceInPool = Play(GetTransform()->Position());
            if (_audioSourceInPool || _playMode == PlayMode::PlayOneShot || _playMode == PlayMode::PlayAtPoint)
                break;
            co_await NextFrame();
        }
    }

    // Late, because each repeat puts the source back at the point of the first play.
    void LateUpdate() override {
        if (_audioPointUpdate && _audioSourceInPool)
            _audioSourceInPool->GetAudioSource()->GetTransform()->SetPosition(GetTransform()->Position());
    }

    void OnDisable() override {
        StopAllCoroutines();
        _audioAsset->Stop();
        if (!_disposeAudioSourceByOnDestroy)
            _audioSourceInPool = nullptr;
    }

    void OnDestroy() override {
        if (const auto item = std::exchange(_audioSourceInPool, nullptr); item && _disposeAudioSourceByOnDestroy)
            item->IntoPool();
    }

    /// Keeps the sound at this object.
    bool _audioPointUpdate = false;
    /// Holds on to the item while disabled, so that the next enabling plays nothing.
    bool _disposeAudioSourceByOnDestroy = false;
    Ref<AudioSourceInPool> _audioSourceInPool;
};

const Registration PlayAudioByEnableEvent::registered =
    Class<PlayAudioByEnableEvent>("Ostwick.ApplicationCore.PlayAudioByEnableEvent")
        .Field("_audioPointUpdate", &PlayAudioByEnableEvent::_audioPointUpdate)
        .Field("_disposeAudioSourceByOnDestroy", &PlayAudioByEnableEvent::_disposeAudioSourceByOnDestroy)
        .State("_audioSourceInPool", &PlayAudioByEnableEvent::_audioSourceInPool);

/// Plays sounds at the starts of a view's animations.
class PlayAudioCalledByViewAnimatorEvents final : public Scriptlet {
public:
    struct Item {
        PlayMode playMode = PlayMode::Play;
        Ref<AudioAsset> audioAsset;
        std::string runByStartAnimationName;

        void Run() const { audioAsset->Play(playMode, Vector3::Zero); }
    };

    Ref<ViewAnimator> GetViewAnimator() { return FindOnSelfOrParent(*this, _viewAnimator); }
    Ref<ViewAnimationEventDispatcher> GetViewAnimationEventDispatcher() {
        return GetViewAnimator()->GetViewAnimationEventDispatcher();
    }

private:
    using Self = PlayAudioCalledByViewAnimatorEvents;

    static const Registration registered;

    void Awake() override {
        _audioStarts = GetViewAnimationEventDispatcher()->OnAnimationStartForAudio;
        _audioStarts->AddListener({this, &Self::OnAudioStart});
    }

    void OnDestroy() override {
        if (_audioStarts)
            _audioStarts->RemoveListener({this, &Self::OnAudioStart});
    }

    void OnAudioStart(const std::string& name) {
        for (const Item& item : std::vector(_items)) {
            if (item.runByStartAnimationName == name && ++_tryCount > _playAfterTryCount)
                item.Run();
        }
    }

    Ref<ViewAnimator> _viewAnimator;
    /// So many matches, of all items together, are silent.
    int _playAfterTryCount = 0;
    std::vector<Item> _items;
    int _tryCount = 0;
    Ref<ZendraAnimationEvent> _audioStarts;
};

const Registration PlayAudioCalledByViewAnimatorEvents::registered =
    Class<Self>("Ostwick.ApplicationCore.PlayAudioCalledByViewAnimatorEvents")
        .Field("_viewAnimator", &Self::_viewAnimator)
        .Field("_playAfterTryCount", &Self::_playAfterTryCount)
        .Field("_items", &Self::_items)
        .State("_tryCount", &Self::_tryCount)
        .State("_audioStarts", &Self::_audioStarts)
        .Property("viewAnimator", &Self::GetViewAnimator)
        .Property("viewAnimationEventDispatcher", &Self::GetViewAnimationEventDispatcher);

using AnimationSound = PlayAudioCalledByViewAnimatorEvents::Item;

const Registration registeredOthers[] = {
    Class<PlayAudioCalledFromCode>("Ostwick.ApplicationCore.PlayAudioCalledFromCode")
        .Method("Run", &PlayAudioCalledFromCode::Run),
    Class<PlayAudioByClickButtonEvent>("Ostwick.ApplicationCore.PlayAudioByClickButtonEvent"),
    Class<AnimationSound>("Ostwick.ApplicationCore.PlayAudioCalledByViewAnimatorEvents.Item")
        .Field("playMode", &AnimationSound::playMode)
        .Field("audioAsset", &AnimationSound::audioAsset)
        .Field("runByStartAnimationName", &AnimationSound::runByStartAnimationName)
        .Method("Run", &AnimationSound::Run),
};

} // namespace
} // namespace Ostwick::ApplicationCore
