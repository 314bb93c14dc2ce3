/*
 * Creates the component before a scene loads, so that it is there to run what other threads post.
 */
#include "net/http/http_main_thread.h"

namespace Ostwick::Http {
namespace {

const StartupHook startup(StartupPhase::BeforeSceneLoad, &HttpMainThread::Init);
const auto registered = Class<HttpMainThread>("Ostwick.Http.HttpMainThread")
                            .Method("Init", &HttpMainThread::Init)
                            .Property("Instance", &HttpMainThread::Instance);

} // namespace

void HttpMainThread::Init() {
    // Comes first, so that `Instance` finds no object and creates a new one.
    Reset();
    Instance();
}

} // namespace Ostwick::Http
