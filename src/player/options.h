#pragma once

#include "engine/scene/application.h"

#include <variant>

namespace Karvo::Player {

constexpr int ExitFailuresLogged = 1;
constexpr int ExitBadStart = 2;

/// The command line.
struct Options {
    Zendra::EngineOptions engine;
    bool listTypes = false;
    bool realtime = false;
    /// Headless, a quit that the content asks for does not end the run; `frames` does.
    bool playOn = false;
    bool strict = false;
    std::optional<int> frames;
    std::filesystem::path inputFile;
    std::filesystem::path screenshotFile;
    std::string server;
};

/// The options, or the exit code when there is nothing to run: the help or a complaint has then been printed.
std::variant<Options, int> ParseOptions(int argc, char** argv);

} // namespace Karvo::Player
