/*
 * Takes the program from its command line to its exit code. Parsed options go to Run, which sets
 * the signal handlers and then either prints the type listing or plays. Play settles the server
 * address, builds the engine and hands it to a headless or a windowed frame loop, both of which
 * ask GoesOn before each step. The address travels through a variable of this namespace, which a
 * startup hook copies to the graphs' variables, so it must be set before the engine is built.
 */
#include "appcore/variables/variables_storage_center.h"
#include "engine/core/files.h"
#include "engine/engine.h"
#include "engine/input/input_script.h"
#include "engine/render/display.h"
#include "foundation/prelude.h"
#include "player/options.h"
#include "player/stand_in_server.h"
#include "player/type_listing.h"

#include <csignal>
#include <thread>

namespace Karvo::Player {
namespace {

constexpr float headlessFrameSeconds = 1.0f / 60;

// Written from a signal handler and read by the frame loops, hence atomic; the handler does
// nothing else.
std::atomic<bool> interrupted = false;

/// The game server's address, without a trailing slash, for the graphs.
std::string serverUrl;

const StartupHook publishServerUrl(StartupPhase::BeforeSceneLoad, [] {
    if (!serverUrl.empty())
        Ostwick::ApplicationCore::VariablesStorageCenter::SetVariable("ServerUrl", Value(serverUrl));
});

void HandleSignals() {
    for (const int signal : {SIGINT, SIGTERM})
        std::signal(signal, [](int) { interrupted = true; });
    // A peer that closes its socket is a failed write, not the end of the game.
    std::signal(SIGPIPE, SIG_IGN);
}

// Asked before a step, with the count of steps already done: with `frames` at 3 the steps 0, 1 and
// 2 run and the fourth question says no. With 0 none runs.
bool GoesOn(const Options& options, int framesRun) {
    return !interrupted && (options.playOn || !Application::ExitCode()) &&
           (!options.frames || framesRun < *options.frames);
}

void RunHeadless(Engine& engine, const Options& options) {
    const auto start = std::chrono::steady_clock::now();
    bool playingOn = false;
    for (int frame = 0; GoesOn(options, frame); ++frame) {
        // Each deadline is counted from the start, not from the frame before, so small oversleeps
        // do not add up: frame 120 is due 2 s in. After a slow step the deadlines already past
        // return at once until the loop has caught up.
        if (options.realtime)
            std::this_thread::sleep_until(start + std::chrono::duration<double>(frame * double{headlessFrameSeconds}));
        engine.Step(headlessFrameSeconds);
        // The exchange comes last in the condition, so it is reached only once there is an exit
        // code, and the message appears a single time.
        if (const std::optional<int> code = Application::ExitCode();
            options.playOn && code && !std::exchange(playingOn, true))
            Log::Info(fmt::format("The content quit with {} in frame {}; playing on.", *code, frame));
    }
}

void RunInWindow(Engine& engine, const Options& options) {
    using Clock = std::chrono::steady_clock;
    Display::OpenWindow("Karvo");
    auto due = Clock::now();
    auto lastStart = due;
    for (int frame = 0; GoesOn(options, frame); ++frame) {
        std::this_thread::sleep_until(due);
        const auto start = Clock::now();
        engine.Step(std::chrono::duration<float>(start - std::exchange(lastStart, start)).count());
        // A target of 0 or less means the display's rate. At 50 a second a frame due at 100 ms
        // makes the next one due at 120 ms; had it started only at 150 ms, the next would be due
        // at 150 ms.
        const int rate = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : Display::RefreshRate();
        // Time that was lost in a slow frame is not made up for with a rush of short ones.
        due = std::max(due + Clock::duration(std::chrono::seconds(1)) / rate, start);
    }
}

int Play(const Options& options) {
    const InputScript input = options.inputFile.empty() ? InputScript() : InputScript::Load(options.inputFile);
    // Declared before the engine and so destroyed after it: the server outlives whatever the
    // engine does while it shuts down.
    std::optional<StandInServer> server;
    serverUrl = options.server;
    if (serverUrl.empty()) {
        server.emplace(StandInServerProgram(), options.engine.dataFolder / "server");
        serverUrl = server->Url();
    }
    while (serverUrl.ends_with('/'))
        serverUrl.pop_back();
    Engine engine(options.engine);
    input.Play();
    if (options.engine.headless)
        RunHeadless(engine, options);
    else
        RunInWindow(engine, options);
    if (!options.screenshotFile.empty())
        Files::Replace(std::filesystem::absolute(options.screenshotFile), Display::Capture()->EncodePng());
    return Application::ExitCode().value_or(0);
}

int PrintTypes() {
    const Engine engine({});
    fmt::print("{}\n", ListTypes().ToString(1));
    return 0;
}

int Run(const Options& options) {
    HandleSignals();
    try {
        const int exitCode = options.listTypes ? PrintTypes() : Play(options);
        // A nonzero code from the run wins; the strict check replaces only a 0.
        return exitCode == 0 && options.strict && Log::FailureCount() > 0 ? ExitFailuresLogged : exitCode;
    } catch (...) {
        Log::Error(ErrorMessage());
        return ExitBadStart;
    }
}

} // namespace
} // namespace Karvo::Player

int main(int argc, char** argv) {
    const auto parsed = Karvo::Player::ParseOptions(argc, argv);
    if (const int* exitCode = std::get_if<int>(&parsed))
        return *exitCode;
    return Karvo::Player::Run(std::get<Karvo::Player::Options>(parsed));
}
