/*
 * Estimates the server's clock from the last "serverTime" reply and the unscaled local time that
 * has passed since it came.
 */
#include "net/server/server_time.h"

#include "net/server/client.h"

namespace Quarnel::Server::ServerTime {
namespace {

constexpr float MillisecondsPerSecond = 1000;

struct Reading {
    /// Milliseconds.
    double serverTime = 0;
    /// Unscaled seconds.
    float serverTimeAt = 0;
};

PerBoot<Reading> last;

float UnscaledNow() {
    return static_cast<float>(Time::UnscaledNow());
}

void OnServerTime(const Ref<Result>& result) {
    *last = {result->Node().AsDouble(), UnscaledNow()};
}

const auto registered =
    StaticClass("Quarnel.Server.ServerTime").Method("Init", &Init).Property("currentTime", &CurrentTime);

} // namespace

void Init() {
    Client::AddResponseListener("serverTime", &OnServerTime);
}

// A reading of 5000 taken at 10 s gives 7500 at 12.5 s. Before the first reply, both parts of the
// reading are zero.
double CurrentTime() {
    return last->serverTime + (UnscaledNow() - last->serverTimeAt) * MillisecondsPerSecond;
}

} // namespace Quarnel::Server::ServerTime
