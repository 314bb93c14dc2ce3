#pragma once

#include "net/server/client.h"
#include "support/engine_test.h"
#include "support/loopback_server.h"

#include <future>

namespace Karvo::Testing {

using namespace Zendra::Testing;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;

/// Runs a shell command beside the engine, and gives what it printed.
std::future<std::string> StartCommand(std::string command);

class NetTest : public EngineTest {
protected:
    /// Steps until the command has ended.
    std::string Output(std::future<std::string> command);
    /// Steps until that many failures are logged.
    std::vector<std::string> AwaitFailures(size_t count);
    /// What was logged with a leading "> " since the last call, without that mark; it waits for `count` such lines.
    std::vector<std::string> Marks(size_t count = 0);
    /// The members of a graph's "nodes" that log a mark under the node name `name`.
    static std::string Mark(std::string_view name, std::string_view valueFrom = {});
};

/// With a game server on the loopback address, and a client for it.
class GameServerTest : public NetTest {
protected:
    GameServerTest() { MakeClient(server.Port()); }

    static void MakeClient(uint16_t port);
    /// Sends a request and lets the server answer it so.
    Ref<Quarnel::Server::Result> Exchange(LoopbackServer::Reply reply);

    LoopbackServer server;
};

} // namespace Karvo::Testing
