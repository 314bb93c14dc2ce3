/*
 * Leads components through their life and delivers their frame calls. Reconcile compares the state
 * a component was last told of with the present one and makes the calls in between; destruction
 * goes through it too, so OnDisable comes before OnDestroy. A component that goes live is put on a
 * list for each kind of call, and RunList drops it once it is no longer live or does not want the
 * call. The base versions of the frame calls clear their own bit, so a call that is not overridden
 * is made once and then no more.
 */
#include "engine/scene/component.h"

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

#include <array>

namespace Zendra {
namespace {

PerBoot<std::array<std::vector<Ref<Component>>, ComponentCalls::KindCount>> callLists;

constexpr uint8_t Bit(int kind) {
    return static_cast<uint8_t>(1U << kind);
}

const FrameHook fixedCalls(FramePhase::FixedUpdate, [] { ComponentCalls::Run(ComponentCalls::FixedUpdate); });
const FrameHook frameCalls(FramePhase::Update, [] { ComponentCalls::Run(ComponentCalls::Update); });
const FrameHook lateCalls(FramePhase::LateUpdate, [] { ComponentCalls::Run(ComponentCalls::LateUpdate); });

const auto registered = Class<Component>("Zendra.Component")
                            .StoredProperty("enabled", &Component::Enabled, &Component::SetEnabled)
                            .Property("gameObject", &Component::GetGameObject)
                            .Property("transform", &Component::GetTransform);

} // namespace

const Ref<GameObject>& Component::GetGameObject() const {
    RequireAlive();
    return _gameObject;
}

bool Component::Enabled() const {
    RequireAlive();
    return _enabled;
}

void Component::SetEnabled(bool enabled) {
    RequireAlive();
    if (std::exchange(_enabled, enabled) != enabled)
        Reconcile();
}

// An override must not call this base version, or the component leaves the list after that call.
// The same holds for the two below.
void Component::FixedUpdate() {
    _wantedCalls &= ~Bit(ComponentCalls::FixedUpdate);
}

void Component::Update() {
    _wantedCalls &= ~Bit(ComponentCalls::Update);
}

void Component::LateUpdate() {
    _wantedCalls &= ~Bit(ComponentCalls::LateUpdate);
}

void Component::Call(void (Component::*method)()) {
    try {
        (this->*method)();
    } catch (...) {
        Log::Exception(std::current_exception(), this);
    }
}

void Component::Reconcile() {
    if (!_gameObject)
        return;
    // Keeps the component in memory if a call below drops the last other reference to it.
    const Ref<Component> self = this;
    // Asked again after Awake, which may have switched the object off or destroyed the component.
    const auto objectIsActive = [this] { return !_destroying && _gameObject->_activeInHierarchy; };

    if (!objectIsActive()) {
        OnHalted();
    } else if (!std::exchange(_woken, true)) {
        // Awake may change `enabled` or the object's activity and so come back in here. The flag
        // keeps `live` false meanwhile, so OnEnable waits until Awake has returned.
        _waking = true;
        Call(&Component::Awake);
        _waking = false;
    }

    const bool live = _enabled && !_waking && objectIsActive();
    // Stored before the call, so that a change made inside OnEnable or OnDisable is compared with
    // the new state.
    if (std::exchange(_live, live) == live)
        return;
    if (live)
        ComponentCalls::Enlist(*this);
    Call(live ? &Component::OnEnable : &Component::OnDisable);
}

void Component::DestroyNow() {
    if (_destroying)
        return;
    if (_gameObject && _gameObject->_transform == this)
        throw InvalidOperationError("A transform cannot be destroyed; destroy its object.");
    // OnDisable and OnDestroy run in here, while the component still has its object and its place
    // on it. The links are cut only afterwards.
    BeginDestruction();
    if (_gameObject)
        std::erase(_gameObject->_components, Ref(this));
    EndDestruction();
}

void Component::BeginDestruction() {
    if (std::exchange(_destroying, true))
        return;
    // With _destroying set the object counts as inactive, so a live component gets its OnDisable
    // now.
    Reconcile();
    if (_woken)
        Call(&Component::OnDestroy);
}

void Component::EndDestruction() {
    _destroying = true;
    _gameObject = nullptr;
    FinishDestruction();
}

void ComponentCalls::Enlist(Component& component) {
    for (int kind = 0; kind < KindCount; ++kind) {
        // Wanted and not yet listed. A new component has 0xFF and 0 and joins all four lists. With
        // 0xFC wanted and 0x0C listed it joins none, so enabling it again makes no duplicates.
        if (component._wantedCalls & ~component._listedCalls & Bit(kind)) {
            component._listedCalls |= Bit(kind);
            (*callLists)[kind].emplace_back(&component);
        }
    }
}

void ComponentCalls::Run(Kind kind) {
    // Runs ahead of every phase, so a component enabled since the last one gets Start before its
    // first frame call.
    RunList(Start);
    RunList(kind);
}

void ComponentCalls::RunList(Kind kind) {
    static constexpr std::array methods{&Component::Start, &Component::FixedUpdate, &Component::Update,
                                        &Component::LateUpdate};
    std::vector<Ref<Component>>& list = (*callLists)[kind];

    // By index: the calls may enable more components. Nothing leaves the list meanwhile, so all stay in memory.
    for (size_t index = 0; index < list.size(); ++index) {
        Component& component = *list[index];
        // The Start list skips those that have started, the other lists those that have not. A
        // component enabled during an Update pass is thus met at the end of the list but waits for
        // the next Run.
        if (!component._live || component._started == (kind == Start))
            continue;
        // Set before the call, so a Start that throws is not tried again.
        component._started = true;
        component._wantedCalls &= ~Bit(Start);
        component.Call(methods[kind]);
    }

    std::erase_if(list, [kind](const Ref<Component>& component) {
        const bool stays = component->_live && (component->_wantedCalls & Bit(kind));
        // Lets Enlist add it again when it next goes live.
        if (!stays)
            component->_listedCalls &= ~Bit(kind);
        return !stays;
    });
}

void ComponentCalls::ApplicationPause(bool paused) {
    for (const Ref<Component>& component : SceneManager::FindComponents<Component>()) {
        // Asked right before each call, as an earlier handler may have switched this component's
        // object off.
        if (component->ReceivesMessages())
            Log::Guard(component, [&] { component->OnApplicationPause(paused); });
    }
}

void ComponentCalls::ApplicationQuit() {
    for (const Ref<Component>& component : SceneManager::FindComponents<Component>()) {
        if (component->ReceivesMessages())
            component->Call(&Component::OnApplicationQuit);
    }
}

} // namespace Zendra
