// karvo-server: the stand-in game server of the sample. It prints the address that it listens on as its first line and
// serves until it is sent SIGINT or SIGTERM, or its standard input reaches its end.

#include "server/game_server.h"

#include "engine/engine.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>
#include <thread>

namespace {

constexpr auto TurnLength = std::chrono::milliseconds(5);
constexpr int ExitBadStart = 2;

std::atomic<bool> stopping = false;

int Serve(const std::filesystem::path& setupFolder, const std::filesystem::path& dataFolder, uint16_t port,
          bool untilInputEnds, std::optional<uint32_t> chaos) {
    for (const int signal : {SIGINT, SIGTERM})
        std::signal(signal, [](int) { stopping = true; });
    std::signal(SIGPIPE, SIG_IGN);

    Zendra::Engine engine({.dataFolder = dataFolder});
    Karvo::Server::GameServer server(setupFolder, dataFolder);
    const Karvo::Server::GameServerListener listener(server, port, chaos);
    std::cout << listener.Url() << '\n' << std::flush; // whoever started it reads the address at once

    // A game that started this server and then died leaves no server behind.
    std::thread watch;
    if (untilInputEnds) {
        watch = std::thread([] {
            for (char ignored; std::cin.get(ignored);) {
            }
            stopping = true;
        });
        watch.detach();
    }
    while (!stopping) {
        std::this_thread::sleep_for(TurnLength);
        engine.Step(std::chrono::duration<float>(TurnLength).count());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path setupFolder = KARVO_SERVER_FOLDER;
    std::filesystem::path dataFolder;
    uint16_t port = 0;
    bool untilInputEnds = false;
    std::optional<uint32_t> chaos;

    CLI::App app("The stand-in game server of Karvo's sample.", "karvo-server");
    app.add_option("--data", dataFolder, "Where the profile and the ghosts are kept")->type_name("DIR")->required();
    app.add_option("--setup", setupFolder, "Holds game.json and the content it serves")->type_name("DIR");
    app.add_option("--port", port, "Port of the loopback address (default: a free one)")->type_name("N");
    app.add_flag("--until-input-ends", untilInputEnds, "Stop also when standard input ends");
    app.add_option("--chaos", chaos,
                   "For testing clients: by a draw seeded with N, close, stall or spoil three replies in ten")
        ->type_name("N");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : ExitBadStart;
    }
    try {
        return Serve(setupFolder, dataFolder, port, untilInputEnds, chaos);
    } catch (...) {
        Zendra::Log::Error(Zendra::ErrorMessage());
        return ExitBadStart;
    }
}
