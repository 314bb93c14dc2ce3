#pragma once

// How code joins the engine's life: each hook is a constant at namespace scope, beside the code that it calls.
namespace Zendra {

enum class StartupPhase { BeforeSplashScreen, BeforeSceneLoad, AfterSceneLoad };

/// The steps of a frame, in order. The three fixed phases run together, once for each physics step that is due.
enum class FramePhase {
    Input,
    FixedUpdate,
    Physics,
    AfterPhysics,
    Update,
    Continuations,
    Animation,
    LateUpdate,
    Layout,
    Cameras,
    Audio,
    Draw,
    EndOfFrame,
    Destruction,
};

using HookFunction = void (*)();

/// Runs at every boot. Within a phase a lower `order` runs first. A failure is logged.
struct StartupHook {
    StartupHook(StartupPhase phase, HookFunction function, int order = 0);
};

/// Runs in every frame.
struct FrameHook {
    FrameHook(FramePhase phase, HookFunction function, int order = 0);
};

/// Runs at every shutdown, after all scene objects were destroyed and before any `PerBoot` is reset.
struct ShutdownHook {
    explicit ShutdownHook(HookFunction function, int order = 0);
};

void RunStartupHooks(StartupPhase phase);
void RunFrameHooks(FramePhase phase);
void RunShutdownHooks();

class AnyPerBoot {
public:
    /// Resets every variable in use, the most recently made first.
    static void ResetAll();

protected:
    constexpr AnyPerBoot() = default;
    ~AnyPerBoot() = default;
    void Enlist();

private:
    virtual void Discard() = 0;

    AnyPerBoot* _previous = nullptr;
};

/// A static variable that lives for one boot of the engine: made on first use, destroyed at shutdown.
/// Every static that changes or holds references is one of these. Main thread only.
template <class T>
class PerBoot final : AnyPerBoot {
public:
    constexpr PerBoot() = default;
    PerBoot(const PerBoot&) = delete;
    PerBoot& operator=(const PerBoot&) = delete;
    ~PerBoot() { Discard(); }

    T& operator*() {
        if (!_value) [[unlikely]] {
            _value = new T();
            Enlist();
        }
        return *_value;
    }
    T* operator->() { return &**this; }

    /// Whether this boot has used it yet.
    bool Exists() const { return _value; }

private:
    void Discard() override {
        const T* value = _value;
        _value = nullptr;
        delete value;
    }

    T* _value = nullptr;
};

} // namespace Zendra
