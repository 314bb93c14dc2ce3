#pragma once

#include "support/loopback_server.h"

namespace Zendra::Testing {

struct RemoteFile {
    std::string key;
    std::string name;
    std::string bytes;
};

/// Serves the files and a catalog of them, and gives the catalog's address.
std::string ServeCatalog(LoopbackServer& server, const std::vector<RemoteFile>& files,
                         const std::string& path = "/catalog.json");

} // namespace Zendra::Testing
