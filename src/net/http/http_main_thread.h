#pragma once

#include "net/common/main_thread_runner.h"

namespace Ostwick::Http {

/// Hosts the posting routines, and brings the local server's requests to the main thread.
class HttpMainThread final : public MainThreadRunner<HttpMainThread> {
public:
    static void Init();
    static Ref<HttpMainThread> Instance() { return FindOrCreate("HttpMainThread"); }
};

} // namespace Ostwick::Http
