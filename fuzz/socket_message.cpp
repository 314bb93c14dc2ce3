// A WebSocket message text, handled as a received frame on both ends of a real connection on loopback. On the client
// end a data item tree waits for a "/flow" reply, which the message may be and which is then merged into the tree; on
// the server end an "echo" message is sent back, so that its frame crosses the socket and is handled again.
#include "dataitems/tree/client_data.h"
#include "net/socket/web_socket_client.h"
#include "net/socket/web_socket_main_thread.h"
#include "net/socket/web_socket_server.h"
#include "support/fuzz_engine.h"

#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace Zendra;
using namespace Ostwick::Socket;
using Ostwick::DataItemSystem::ClientData;
using Ostwick::DataItemSystem::ClientDataUpdater;
using Connection = Ref<WebSocketConnection_>;
using Karvo::Fuzzing::FuzzEngine;
using Karvo::Fuzzing::Require;

constexpr int maxFramesToConnect = 1000;

uint16_t UnusedPort() {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    Require(probe >= 0 && bind(probe, generic, size) == 0 && getsockname(probe, generic, &size) == 0,
            "a loopback port is free");
    close(probe);
    return ntohs(address.sin_port);
}

/// Both ends of one open connection, made once.
struct Link {
    Ref<WebSocketServer> server;
    Ref<WebSocketClient> client;
    Connection clientEnd;
    Connection serverEnd;

    static Link& Get() {
        static Link link = Open();
        return link;
    }

private:
    static Link Open() {
        auto& engine = FuzzEngine::Get();
        WebSocketMainThread::Instance();
        const uint16_t port = UnusedPort();
        Link link{.server = New<WebSocketServer>("fuzz server", port)};
        link.server->ProtocolSubscribes()->OnData(
            "echo", [](const Connection& from, const std::string&, const JsonNode& data) { from->Send("echo", data); });
        link.server->Start();
        link.client = New<WebSocketClient>("fuzz client", fmt::format("ws://127.0.0.1:{}", port));
        link.client->Connect();
        for (int frame = 0; frame < maxFramesToConnect && !link.Connected(); ++frame)
            engine.Step();
        Require(link.Connected(), "the client connects to the server on loopback");
        link.clientEnd = link.client->ProtocolSubscribes()->Connections().back();
        link.serverEnd = link.server->ProtocolSubscribes()->Connections().back();
        return link;
    }

    bool Connected() const {
        return !client->ProtocolSubscribes()->Connections().empty() &&
               !server->ProtocolSubscribes()->Connections().empty();
    }
};

void Receive(const Ref<WebSocketProtocolSubscribes>& subscribes, const Connection& connection, std::string_view frame) {
    try {
        subscribes->Dispatch(connection, frame);
    } catch (const FormatError&) {
        // Not a JSON object: the runner logs it and goes on.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& engine = FuzzEngine::Get();
    Link& link = Link::Get();
    const std::string_view frame = Karvo::Fuzzing::AsText(data, size);

    const auto root = New<ClientData>("", link.clientEnd);
    root->token = "token";
    bool answered = false;
    root->SendSocketRequest(JsonNode::NewObject({{"ask", 1}}), [&](const JsonNode&) { answered = true; });
    Receive(link.client->ProtocolSubscribes(), link.clientEnd, frame);
    Receive(link.server->ProtocolSubscribes(), link.serverEnd, frame);
    engine.Step(2);
    // Each input leaves no request open for the next.
    if (!answered)
        Receive(link.client->ProtocolSubscribes(), link.clientEnd, R"({"e": "/flow", "d": "{}"})");
    engine.Step();
    Require(answered, "the oldest open request takes a \"/flow\" reply");
    *ClientDataUpdater::onUpdate -= {root, &ClientData::Update};
    return 0;
}
