/*
 * Registers the two settings assets and joins protocol, host and port into the server's address.
 */
#include "net/server/settings.h"

namespace Quarnel::Server {
namespace {

const Registration registered[] = {
    Class<NetworkSettings>("Quarnel.Server.NetworkSettings")
        .Field("protocol", &NetworkSettings::protocol)
        .Field("host", &NetworkSettings::host)
        .Field("port", &NetworkSettings::port)
        .Method("GetAddress", &NetworkSettings::GetAddress),
    Class<ServerSettings>("Quarnel.Server.ServerSettings").Field("networkSettings", &ServerSettings::networkSettings),
};

} // namespace

std::string NetworkSettings::GetAddress() const {
    // The port is written even when it is 0, and no slash follows it.
    return Format("{0}://{1}:{2}", protocol, host, port);
}

} // namespace Quarnel::Server
