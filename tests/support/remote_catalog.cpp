/*
 * Scripts a loopback server with files and a catalog that lists each one's name, size and SHA-256,
 * computed from the bytes served.
 */
#include "support/remote_catalog.h"

#include "engine/core/encoding.h"
#include "engine/core/text.h"
#include "engine/json/json.h"

namespace Zendra::Testing {

std::string ServeCatalog(LoopbackServer& server, const std::vector<RemoteFile>& files, const std::string& path) {
    const JsonNode entries = JsonNode::NewObject();
    for (const auto& [key, name, bytes] : files) {
        // The server compares paths undecoded, so "a b.json" is served as "/a%20b.json", while the
        // catalog keeps the plain name.
        server.Serve("/" + Text::Replace(name, " ", "%20"), {bytes});
        entries.Set(key, JsonNode::NewObject({{"file", name}, {"size", bytes.size()}, {"sha256", Sha256Hex(bytes)}}));
    }
    server.Serve(path, {JsonNode::NewObject({{"entries", entries}}).ToString()});
    return server.Url(path);
}

} // namespace Zendra::Testing
