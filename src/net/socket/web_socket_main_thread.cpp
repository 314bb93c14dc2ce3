#include "net/socket/web_socket_main_thread.h"

namespace Ostwick::Socket {
namespace {

const StartupHook startup(StartupPhase::BeforeSceneLoad, &WebSocketMainThread::Init);
const auto registered = Class<WebSocketMainThread>("Ostwick.Socket.WebSocketMainThread")
                            .Method("Init", &WebSocketMainThread::Init)
                            .Property("Instance", &WebSocketMainThread::Instance);

} // namespace
} // namespace Ostwick::Socket
