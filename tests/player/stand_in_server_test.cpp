#include "engine/core/files.h"
#include "player/player_run.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include <sys/wait.h>

namespace Karvo::Testing {
namespace {

using testing::HasSubstr;
using testing::Not;

/// The address that the log says the stand-in server took; empty when it says none.
std::string ServerUrl(const std::string& log) {
    std::smatch found;
    return std::regex_search(log, found, std::regex("listens at (http://127\\.0\\.0\\.1:[0-9]+)")) ? found[1].str()
                                                                                                   : "";
}

/// A shell line that prints the HTTP status of a login at the address in `url` ("000" when nobody answers).
std::string LoginStatus(std::string_view url) {
    return fmt::format("curl -s --noproxy '*' -o /dev/null -w '%{{http_code}}' -d '{{}}' {}/game/login", url);
}

/// Shell lines that wait until the game has logged in, and take the server's address from its log.
/// They give up after a minute, which leaves the test to fail.
constexpr std::string_view AwaitLogin =
    R"sh(for i in $(seq 1200); do grep -q 'logged in' log 2>/dev/null && break; sleep 0.05; done
url=$(grep -o 'http://127.0.0.1:[0-9]*' log | head -1))sh";

class StandInServerTest : public testing::Test {
protected:
    /// Runs `program` in the folder with the shell words of `environment` before it; gives its exit code and its log.
    std::pair<int, std::string> RunIn(std::string_view environment, const std::filesystem::path& program,
                                      std::string_view arguments) const {
        const int status = std::system(fmt::format("cd '{}' && env {} '{}' --headless {} >output 2>log",
                                                   folder.Path().string(), environment, program.string(), arguments)
                                           .c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Zendra::Files::Read(folder.Path() / "log")};
    }

    Zendra::Testing::TempFolder folder;
};

TEST_F(StandInServerTest, StartsWithTheGameAndStopsWhenItQuits) {
    // While the game runs, the script asks the server found in the log; after it, it asks again.
    folder.Write("ask.sh", fmt::format(R"sh("$@" & {}
{} >during; kill -TERM $!; wait $!; code=$?
{} >after; exit $code)sh",
                                       AwaitLogin, LoginStatus("$url"), LoginStatus("$url")));
    const PlayerRun run = RunPlayer(folder, "--headless --realtime --strict", "sh ask.sh");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_THAT(run.log, HasSubstr("boot: logged in"));
    EXPECT_NE(ServerUrl(run.log), "");
    EXPECT_EQ(Zendra::Files::Read(folder.Path() / "during"), "200");
    EXPECT_EQ(Zendra::Files::Read(folder.Path() / "after"), "000");
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "data/server"));
}

TEST_F(StandInServerTest, AGameThatDiesTakesItsServerWithIt) {
    folder.Write("kill.sh", fmt::format(R"sh("$@" & {}
kill -KILL $!; wait $!
for i in $(seq 1200); do [ "$({})" = 000 ] && exit 0; sleep 0.05; done; exit 1)sh",
                                        AwaitLogin, LoginStatus("$url")));
    EXPECT_EQ(RunPlayer(folder, "--headless --realtime", "sh kill.sh").exitCode, 0);
}

TEST_F(StandInServerTest, ItsDataGoesToTheUsersDataHome) {
    // Only an absolute data home counts; otherwise the data lies below the home folder.
    const std::string home = (folder.Path() / "home").string();
    const std::pair<std::string, std::filesystem::path> cases[] = {
        {"XDG_DATA_HOME=" + (folder.Path() / "share").string(), folder.Path() / "share/karvo/server"},
        {"XDG_DATA_HOME=share2", folder.Path() / "home/.local/share/karvo/server"},
        {"-u XDG_DATA_HOME", folder.Path() / "home/.local/share/karvo/server"},
    };
    for (const auto& [environment, expected] : cases) {
        std::filesystem::remove_all(folder.Path() / "home");
        const auto [exitCode, log] = RunIn(fmt::format("{} HOME='{}'", environment, home), KARVO_PROGRAM, "--frames 2");
        EXPECT_EQ(exitCode, 0) << environment << '\n' << log;
        EXPECT_TRUE(std::filesystem::is_directory(expected)) << environment;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "share2"));
}

TEST_F(StandInServerTest, AGameWhoseServerCannotStartEndsAtOnce) {
    // A link to the game in the folder looks for its server beside itself.
    const std::filesystem::path game = folder.Path() / "karvo";
    std::filesystem::create_hard_link(KARVO_PROGRAM, game);
    const auto missing = RunIn("", game, "--data data --frames 2");
    EXPECT_EQ(missing.first, 2);
    EXPECT_THAT(missing.second, HasSubstr("karvo-server cannot be started: No such file or directory."));

    const auto silent = folder.Write("karvo-server", "#!/bin/sh\necho starting >&2\n");
    std::filesystem::permissions(silent, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    const auto quiet = RunIn("", game, "--data data --frames 2");
    EXPECT_EQ(quiet.first, 2);
    EXPECT_THAT(quiet.second, HasSubstr("karvo-server stopped before it told its address."));
    EXPECT_THAT(quiet.second, Not(HasSubstr("logged in")));
}

TEST_F(StandInServerTest, AServerNamedOnTheCommandLineIsUsedInstead) {
    const PlayerRun run = RunPlayer(folder, "--headless --realtime --frames 120 --server http://127.0.0.1:9/");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(ServerUrl(run.log), "");
    EXPECT_THAT(run.log, HasSubstr("[warning] The game server at http://127.0.0.1:9 does not answer."));
    EXPECT_THAT(run.log, Not(HasSubstr("logged in")));
}

} // namespace
} // namespace Karvo::Testing
