#pragma once

#include "net/common/main_thread_runner.h"

namespace Ostwick::Socket {

/// Brings every socket event to the main thread. No code creates it: until a scene carries one, nothing is delivered.
class WebSocketMainThread final : public MainThreadRunner<WebSocketMainThread> {
public:
    static void Init() { Reset(); }
    static Ref<WebSocketMainThread> Instance() { return FindOrCreate("WebSocketConnection WebSocketMainThread"); }

    /// From any thread: runs `action` in the runner's next turn, and keeps `owner` until then.
    template <class Owner, class Action>
    static void Post(Owner* owner, Action action) {
        OnUpdateOneTime() += {owner, std::move(action)};
    }
};

} // namespace Ostwick::Socket
