/*
 * Turns the playback of clips into notifications under the name last given to Play. Preparing the
 * animator writes a start and a complete event into its clips; when playback reaches them, the two
 * handlers raise the dispatcher's events and run the callbacks registered for the name. Without an
 * animator, Play calls both handlers itself. The name in process is the state they share: Play
 * must set it before anything starts, since the handlers go by it rather than by the clip's name.
 * A play with callbacks of its own adds a listener that removes itself at the first matching
 * ending.
 */
#include "appcore/animation/view_animation_event_dispatcher.h"

namespace Ostwick::ApplicationCore {
namespace {

using Dispatcher = ViewAnimationEventDispatcher;
using NameCallback = Callback<std::string>;

// Used both to register the handlers and to name them in the clips' events, so the two cannot
// drift apart. PrepareAnimator also recognizes its earlier events by these names.
constexpr const char* startFunction = "AnimationStartHandler";
constexpr const char* completeFunction = "AnimationCompleteHandler";

/// Waits for one name to complete or to be interrupted, whichever comes first.
class PlayListener final : public Object {
public:
    PlayListener(const Dispatcher& dispatcher, std::string name, NameCallback onComplete, NameCallback onInterrupted)
        : _completions(dispatcher.OnAnimationComplete),
          _interruptions(dispatcher.OnAnimationInterrupted),
          _name(std::move(name)),
          _onComplete(std::move(onComplete)),
          _onInterrupted(std::move(onInterrupted)) {}

    void Listen() {
        _completions->AddListener({this, &PlayListener::OnComplete});
        _interruptions->AddListener({this, &PlayListener::OnInterrupted});
    }

private:
    void OnComplete(const std::string& name) { End(name, _onComplete); }
    void OnInterrupted(const std::string& name) { End(name, _onInterrupted); }

    // The name is compared first, so another name's event does not use up the listener: one that
    // waits for "Open" ignores "Close" and stays ready. Two plays of "Open" in a row both end at
    // the next completion of "Open".
    void End(const std::string& name, const NameCallback& callback) {
        // An event that is under way still holds the listeners that were removed meanwhile.
        if (name != _name || std::exchange(_hasEnded, true))
            return;
        if (const auto completions = _completions.Lock())
            completions->RemoveListener({this, &PlayListener::OnComplete});
        if (const auto interruptions = _interruptions.Lock())
            interruptions->RemoveListener({this, &PlayListener::OnInterrupted});
        // Comes last, when the listener is already spent. If the callback plays another name, the
        // interruption that this raises for the old one cannot end the same play twice.
        callback(name);
    }

    // Weak, because Play keeps no reference to the listener and the events' own lists hold it;
    // strong references back to the events would close a cycle.
    Weak<ZendraAnimationEvent> _completions;
    Weak<ZendraAnimationEvent> _interruptions;
    std::string _name;
    NameCallback _onComplete;
    NameCallback _onInterrupted;
    bool _hasEnded = false;
};

// Removes one entry at most, so a callback registered twice has to be unregistered twice. An
// unknown name or callback changes nothing.
void RemoveFirst(auto& callbacksByName, const std::string& name, const Callback<>& callback) {
    const auto list = callbacksByName.find(name);
    if (list == callbacksByName.end())
        return;
    if (const auto found = std::ranges::find(list->second, callback); found != list->second.end())
        list->second.erase(found);
}

void RunAll(const auto& callbacksByName, const std::string& name) {
    if (const auto list = callbacksByName.find(name); list != callbacksByName.end()) {
        // Runs over a copy, since a callback may register or unregister under the same name and so
        // move the list's elements. One added meanwhile waits for the next run; one removed
        // meanwhile still runs in this one.
        for (const Callback<>& callback : std::vector(list->second))
            callback();
    }
}

} // namespace

const Registration Dispatcher::registered =
    Class<Dispatcher>("Ostwick.ApplicationCore.ViewAnimationEventDispatcher")
        .Field("OnAnimationStartForAudio", &Dispatcher::OnAnimationStartForAudio)
        .Field("OnAnimationStart", &Dispatcher::OnAnimationStart)
        .Field("OnAnimationComplete", &Dispatcher::OnAnimationComplete)
        .Field("OnAnimationInterrupted", &Dispatcher::OnAnimationInterrupted)
        .State("OnEvent_", &Dispatcher::OnEvent_)
        .State("OnAnimationStart_", &Dispatcher::OnAnimationStart_)
        .State("OnAnimationEnd_", &Dispatcher::OnAnimationEnd_)
        .State("animator", &Dispatcher::animator)
        .Field("_playCurrentAnimationOnEnable", &Dispatcher::_playCurrentAnimationOnEnable)
        .Field("_playCurrentAnimationElapsedTimeOnEnable", &Dispatcher::_playCurrentAnimationElapsedTimeOnEnable)
        .Field("_currentAnimationNameInProcess", &Dispatcher::_currentAnimationNameInProcess)
        .Method("Play", static_cast<void (Dispatcher::*)(std::optional<std::string>, int, float)>(&Dispatcher::Play))
        .Method("Play",
                static_cast<void (Dispatcher::*)(std::optional<std::string>, int, float, NameCallback, NameCallback)>(
                    &Dispatcher::Play))
        .Method(startFunction, &Dispatcher::AnimationStartHandler)
        .Method(completeFunction, &Dispatcher::AnimationCompleteHandler)
        .Method("OnEvent", &Dispatcher::OnEvent)
        .Method("RegisterOnAnimationStart", &Dispatcher::RegisterOnAnimationStart)
        .Method("RegisterOnAnimationEnd", &Dispatcher::RegisterOnAnimationEnd)
        .Method("RegisterOnEvent", &Dispatcher::RegisterOnEvent)
        .Method("UnregisterOnAnimationStart", &Dispatcher::UnregisterOnAnimationStart)
        .Method("UnregisterOnAnimationEnd", &Dispatcher::UnregisterOnAnimationEnd)
        .Method("UnregisterOnEvent", &Dispatcher::UnregisterOnEvent)
        .Method("RunOnAnimationStart", &Dispatcher::RunOnAnimationStart)
        .Method("RunOnAnimationEnd", &Dispatcher::RunOnAnimationEnd)
        .Method("RunOnEvent", &Dispatcher::RunOnEvent);

// May run twice, from an early Play and again from Awake, with the same result. If the object has
// no animator, the member stays null, and that is what makes Play call the handlers itself.
void Dispatcher::PrepareAnimator() {
    animator = GetComponent<Animator>();
    if (!animator)
        return;
    for (const Ref<AnimationClip>& clip : animator->Clips()) {
        // The clip is shared, so another dispatcher may have been here before.
        std::vector<ClipEvent> events = clip->Events();
        // Only the dispatcher's own events go, and the clip's others stay. Without this a clip
        // prepared twice would hold two pairs and report its start and end twice.
        std::erase_if(events, [](const ClipEvent& event) {
            return event.function == startFunction || event.function == completeFunction;
        });
        events.push_back({0, startFunction, clip->Name()});
        // A clip of length 1.5 gets its start event at 0 and its complete event at 1.5, both
        // carrying the clip's name.
        events.push_back({clip->Length(), completeFunction, clip->Name()});
        clip->SetEvents(std::move(events));
    }
}

void Dispatcher::OnEnable() {
    if (_playCurrentAnimationOnEnable) {
        // Plays the name already in process, so it raises no interruption.
        Play(_currentAnimationNameInProcess, Animator::AnyLayer, _playCurrentAnimationElapsedTimeOnEnable);
    }
}

void Dispatcher::OnAfterDeserialize() {
    // None and the empty name differ later on: AnimationStartHandler raises OnAnimationStart for
    // an empty name but not for none.
    _currentAnimationNameInProcess = _currentAnimationNameInProcess.value_or("");
}

void Dispatcher::Play(std::optional<std::string> animationName, int layer, float normalizedTime) {
    // A component that wakes before this one, in the same activation, may already play: without the animator, taken
    // here, the play would complete at once and its state would never run.
    if (!HasWoken() && GetGameObject()->ActiveInHierarchy())
        PrepareAnimator();

    // Playing "Close" after "Open" interrupts "Open", and so does playing none; playing "Open"
    // again interrupts nothing. The copy keeps the old name intact while listeners run.
    const std::string previous = _currentAnimationNameInProcess.value_or("");
    if (!previous.empty() && previous != animationName)
        OnAnimationInterrupted->Invoke(previous);
    // Set before the start, because the handlers, which may run within this call, report this
    // name.
    _currentAnimationNameInProcess = animationName;
    if (animator) {
        animator->Play(animationName.value_or(""), layer, normalizedTime);
    } else {
        AnimationStartHandler(animationName);
        AnimationCompleteHandler(animationName);
    }
}

void Dispatcher::Play(std::optional<std::string> animationName, int layer, float normalizedTime,
                      NameCallback onComplete, NameCallback onInterrupted) {
    // Listens before it plays, as a play without an animator completes inside the next call. The
    // listener's name falls back to the empty one, which is how the events pass on none.
    New<PlayListener>(*this, animationName.value_or(""), std::move(onComplete), std::move(onInterrupted))->Listen();
    Play(std::move(animationName), layer, normalizedTime);
}

// If "Open" is played and its clip is named "door_open", the audio event hears "Open" and then
// "door_open", while OnAnimationStart and the callbacks hear "Open" alone. With none in process,
// only the audio event is raised, with the argument.
void Dispatcher::AnimationStartHandler(const std::optional<std::string>& name) {
    // A copy, so a listener that plays something else does not change the name for those still to
    // be told.
    const std::optional<std::string> started = _currentAnimationNameInProcess;
    if (started)
        OnAnimationStartForAudio->Invoke(*started);
    OnAnimationStartForAudio->Invoke(name);
    if (started) {
        OnAnimationStart->Invoke(*started);
        RunOnAnimationStart(*started);
    }
}

void Dispatcher::AnimationCompleteHandler(const std::optional<std::string>& /*name*/) {
    // Taken first: a listener may play the next animation, which has not ended.
    const std::optional<std::string> completed = _currentAnimationNameInProcess;
    // Raised even for none or the empty name, whereas the callbacks by name need a real one.
    OnAnimationComplete->Invoke(completed);
    if (completed && !completed->empty())
        RunOnAnimationEnd(*completed);
}

// Keeps duplicates, and callbacks run in the order in which they were added.
void Dispatcher::RegisterOnAnimationStart(const std::string& name, const Callback<>& callback) {
    OnAnimationStart_[name].push_back(callback);
}

void Dispatcher::RegisterOnAnimationEnd(const std::string& name, const Callback<>& callback) {
    OnAnimationEnd_[name].push_back(callback);
}

void Dispatcher::RegisterOnEvent(const std::string& name, const Callback<>& callback) {
    OnEvent_[name].push_back(callback);
}

void Dispatcher::UnregisterOnAnimationStart(const std::string& name, const Callback<>& callback) {
    RemoveFirst(OnAnimationStart_, name, callback);
}

void Dispatcher::UnregisterOnAnimationEnd(const std::string& name, const Callback<>& callback) {
    RemoveFirst(OnAnimationEnd_, name, callback);
}

void Dispatcher::UnregisterOnEvent(const std::string& name, const Callback<>& callback) {
    RemoveFirst(OnEvent_, name, callback);
}

void Dispatcher::RunOnAnimationStart(const std::string& name) {
    RunAll(OnAnimationStart_, name);
}

void Dispatcher::RunOnAnimationEnd(const std::string& name) {
    RunAll(OnAnimationEnd_, name);
}

// OnEvent leads here with the event's text. The name in process plays no part, and a name without
// callbacks does nothing.
void Dispatcher::RunOnEvent(const std::string& name) {
    RunAll(OnEvent_, name);
}

} // namespace Ostwick::ApplicationCore
