/*
 * Runs shell commands beside the stepped frames, gathers log lines across frames and plays the
 * game server's side of an exchange. Waits go through StepUntil, so the application keeps moving
 * until the awaited result is there.
 */
#include "net/net_test.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace Karvo::Testing {
namespace {

// Has to match the start of the texts that Mark writes, since Marks picks its lines by it.
constexpr std::string_view MarkPrefix = "> ";
/// Other programs may be slow to start.
constexpr int PatientFrames = 60'000;

} // namespace

std::future<std::string> StartCommand(std::string command) {
    // The blocking read gets a thread of its own, and timeout ends a command that hangs after 60
    // seconds.
    return std::async(std::launch::async, [command = "timeout 60 " + std::move(command)] {
        std::string output;
        FILE* pipe = popen(command.c_str(), "re");
        if (!pipe)
            throw std::system_error(errno, std::generic_category(), "popen");
        // byte is an int so that 0xFF stays distinct from EOF.
        for (int byte = std::fgetc(pipe); byte != EOF; byte = std::fgetc(pipe))
            output += static_cast<char>(byte);
        pclose(pipe);
        return output;
    });
}

std::string NetTest::Output(std::future<std::string> command) {
    // A wait of zero seconds only asks for the state. An exception from popen is rethrown by get.
    EXPECT_TRUE(StepUntil([&] { return command.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                          PatientFrames));
    return command.get();
}

std::vector<std::string> NetTest::AwaitFailures(size_t count) {
    std::vector<std::string> failures;
    EXPECT_TRUE(StepUntil([&] {
        std::ranges::move(TakeFailures(), std::back_inserter(failures));
        return failures.size() >= count;
    }));
    return failures;
}

std::vector<std::string> NetTest::Marks(size_t count) {
    std::vector<std::string> marks;
    EXPECT_TRUE(StepUntil([&] {
        // Infos without the prefix are dropped for good. With a count of 0 the condition holds on
        // its first try.
        for (const std::string& line : TakeInfos()) {
            if (line.starts_with(MarkPrefix))
                marks.push_back(line.substr(MarkPrefix.size()));
        }
        return marks.size() >= count;
    }));
    return marks;
}

std::string NetTest::Mark(std::string_view name, std::string_view valueFrom) {
    if (valueFrom.empty())
        return Format(R"("{0}": {{"type": "Test.Log", "inputs": {{"value": "> {0}"}}}})", name);
    // Mark("done", "post.receivedData") makes two nodes: "doneText" builds "> done " and the
    // value, and "done" logs it. {{0}} comes out as {0} for the graph's own format node.
    return Format(R"("{0}": {{"type": "Test.Log", "inputs": {{"value": {{"from": "{0}Text.result"}}}}}},
                     "{0}Text": {{"type": "Zendra.Format", "settings": {{"argumentCount": 1}},
                                  "inputs": {{"format": "> {0} {{0}}", "argument_0": {{"from": "{1}"}}}}}})",
                  name, valueFrom);
}

void GameServerTest::MakeClient(uint16_t port) {
    const auto settings = New<Quarnel::Server::NetworkSettings>();
    settings->host = "127.0.0.1";
    settings->port = port;
    New<Quarnel::Server::Client>(settings);
}

Ref<Quarnel::Server::Result> GameServerTest::Exchange(LoopbackServer::Reply reply) {
    // The reply must be in place before the request goes out.
    server.ServeOnce("/game/flow", std::move(reply));
    return Finish(New<Quarnel::Server::Request2>()->Send());
}

} // namespace Karvo::Testing
