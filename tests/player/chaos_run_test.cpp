#include "engine/core/files.h"
#include "engine/json/json.h"
#include "player/chaos_input.h"
#include "player/player_run.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace Karvo::Testing {
namespace {

using testing::HasSubstr;

const std::filesystem::path ServerProgram = std::filesystem::path(KARVO_PROGRAM).parent_path() / "karvo-server";
constexpr int FramesPerSecond = 60;

/// The errors that a server which drops and garbles its replies may cause, each clearly its fault: a file of its
/// content that could not be had (its address, then why), and a reply of the flow channel that is not JSON.
const std::regex
    ExpectedError(R"(\[error\] (http://127\.0\.0\.1:[0-9]+/content/[^ ]+: .+|The server's reply is not JSON\.))");

struct ChaosCase {
    uint32_t seed;
    double seconds;
};

/// The whole game, headless at the wall clock's pace, played by a random input against a server that starts with
/// `--chaos SEED`. Gives the run; its folder keeps the data folders of the game ("data") and of the server ("server").
PlayerRun RunChaos(const Zendra::Testing::TempFolder& folder, const ChaosCase& run) {
    folder.Write("input.json", ChaosInput(run.seed, run.seconds));
    folder.Write("chaos.sh", fmt::format(R"sh("{}" --data server --chaos {} >url 2>server.log &
server=$!
for i in $(seq 1200); do [ -s url ] && break; sleep 0.05; done
"$@" --server "$(head -1 url)"; code=$?
kill -TERM $server; wait $server; echo $? >server.code
exit $code)sh",
                                         ServerProgram.string(), run.seed));
    return RunPlayer(folder,
                     fmt::format("--headless --realtime --strict --play-on --input input.json --frames {}",
                                 static_cast<int>(run.seconds * FramesPerSecond)),
                     "sh chaos.sh");
}

/// The lines of the log that are errors or exceptions, but for the expected ones.
std::vector<std::string> UnexpectedFailures(const std::string& log) {
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const bool failure = line.starts_with("[error]") || line.starts_with("[exception]") ||
                             line.find("Sanitizer") != std::string::npos ||
                             line.find("runtime error") != std::string::npos;
        if (failure && !std::regex_match(line, ExpectedError))
            found.push_back(line);
    }
    return found;
}

void ExpectIntactJson(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file))
        return;
    SCOPED_TRACE(file.filename().string());
    try {
        EXPECT_TRUE(Zendra::JsonNode::Parse(Zendra::Files::Read(file)).IsObject());
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
}

/// How many lines of the log match.
size_t Count(const std::string& log, const std::regex& line) {
    return static_cast<size_t>(std::distance(std::sregex_iterator(log.begin(), log.end(), line), {}));
}

/// What the run went through, by the clicks that the input script tells and its pauses.
std::string Coverage(const std::string& log) {
    const auto clicks = [&](std::string_view on) {
        return Count(log, std::regex(fmt::format(R"(\[info\] input: click \[[0-9]+, [0-9]+\] on [^\n]*/({})\n)", on)));
    };
    return fmt::format("{} races, {} finished, {} restarts, {} leaves, {} pauses", clicks("Content/Race"),
                       clicks("Panel/Ok"), clicks("Restart|Retry"), clicks("Leave"),
                       Count(log, std::regex(R"(input: the window is minimized\n)")));
}

/// Plays one case in a fresh folder and checks that it stayed clean.
void ExpectCleanRun(const ChaosCase& chaos) {
    SCOPED_TRACE(fmt::format("seed {}", chaos.seed));
    const Zendra::Testing::TempFolder folder;
    const PlayerRun run = RunChaos(folder, chaos);
    const std::string serverLog = Zendra::Files::Read(folder.Path() / "server.log");
    EXPECT_THAT(UnexpectedFailures(run.log), testing::IsEmpty()) << run.log << "The server:\n" << serverLog;
    const bool anyError = run.log.find("\n[error]") != std::string::npos || run.log.starts_with("[error]");
    EXPECT_EQ(run.exitCode, anyError ? 1 : 0) << run.log;
    EXPECT_THAT(run.log, HasSubstr("lobby coins="));
    EXPECT_EQ(Zendra::Files::Read(folder.Path() / "server.code"), "0\n") << serverLog;
    for (const auto& file : {"data/settings.json", "server/profile.json", "server/ghosts.json"})
        ExpectIntactJson(folder.Path() / file);
    // Every pause ends, though the game's clocks stand still meanwhile.
    const size_t minimized = Count(run.log, std::regex(R"(input: the window is minimized\n)"));
    EXPECT_GT(minimized, 0U);
    EXPECT_EQ(Count(run.log, std::regex(R"(input: the window is restored\n)")), minimized) << run.log;
    fmt::print(stderr, "seed {}: {}\n", chaos.seed, Coverage(run.log));
    if (std::getenv("KARVO_CHAOS_SHOW_LOG"))
        fmt::print(stderr, "seed {}:\n{}", chaos.seed, run.log);
}

class ChaosRunTest : public testing::TestWithParam<ChaosCase> {};

TEST_P(ChaosRunTest, StaysCleanWithADroppingAndGarblingServer) {
    ExpectCleanRun(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Seeds, ChaosRunTest,
                         testing::Values(ChaosCase{1, 40}, ChaosCase{2, 40}, ChaosCase{3, 40},
                                         // The first login's reply is "null", then {"meta": 7}: once taken for a
                                         // login, which left the lobby with an empty tree.
                                         ChaosCase{123, 40}, ChaosCase{129, 40}),
                         [](const auto& info) { return fmt::format("Seed{}", info.param.seed); });

/// The long run, by hand (tools/chaos): KARVO_CHAOS_SEEDS="FIRST LAST" and KARVO_CHAOS_SECONDS of play for each.
TEST(ChaosLongRun, DISABLED_StaysCleanWithADroppingAndGarblingServer) {
    uint32_t first = 1;
    uint32_t last = 1;
    double seconds = 60;
    if (const char* seeds = std::getenv("KARVO_CHAOS_SEEDS"))
        std::istringstream(seeds) >> first >> last;
    if (const char* text = std::getenv("KARVO_CHAOS_SECONDS"))
        seconds = std::stod(text);
    for (uint32_t seed = first; seed <= std::max(first, last); ++seed)
        ExpectCleanRun({seed, seconds});
}

} // namespace
} // namespace Karvo::Testing
