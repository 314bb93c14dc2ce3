#pragma once

#include "foundation/prelude.h"

namespace Quarnel::Server {

/// Where the game server is.
class NetworkSettings final : public Asset {
public:
    std::string protocol = "http";
    std::string host;
    int32_t port = 0;

    std::string GetAddress() const;
};

/// Where graphs find the settings to use.
class ServerSettings final : public Asset {
public:
    Ref<NetworkSettings> networkSettings;
};

} // namespace Quarnel::Server
