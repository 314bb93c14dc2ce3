/*
 * Runs the real program on a small content folder and checks what a caller of the command line
 * sees: the exit code, the log and the standard output. The fixture writes that folder anew for
 * each test, and a test may replace a file or add a script before it calls RunPlayer. The scenes
 * are minimal, each made for one outcome: a quit with a code, an exception while running, an idle
 * screen or content that does not load.
 */
#include "engine/core/files.h"
#include "engine/json/json.h"
#include "engine/render/texture.h"
#include "player/player_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Karvo::Testing {
namespace {

using testing::HasSubstr;
using Zendra::JsonNode;

class CommandLineTest : public testing::Test {
protected:
    CommandLineTest() {
        folder.Write("catalog.json", R"({"startScene": "Boot", "entries":
            {"Boot": "boot.json", "Flow": "flow.json", "Idle": "idle.json", "Faulty": "faulty.json", "Bad": "bad.json"}})");
        folder.Write("boot.json",
                     R"({"scene": [{"components": [{"type": "Zendra.ScriptMachine", "graph": {"asset": "Flow"}}]}]})");
        // The sequence starts two waits of one second each. The first ends in a quit with code 7,
        // the second in the log line "played on", so that line shows whether the game went on
        // after the quit was asked for.
        folder.Write("flow.json", R"({"graph": {"nodes": {
            "start": {"type": "Zendra.Start", "settings": {"coroutine": true}, "next": {"trigger": "both.enter"}},
            "both": {"type": "Zendra.Sequence", "settings": {"outputCount": 2},
                "next": {"0": "wait.enter", "1": "later.enter"}},
            "wait": {"type": "Zendra.WaitForSeconds", "inputs": {"seconds": 1}, "next": {"exit": "quit.enter"}},
            "quit": {"type": "Zendra.Quit", "inputs": {"code": 7}},
            "later": {"type": "Zendra.WaitForSeconds", "inputs": {"seconds": 1}, "next": {"exit": "log.enter"}},
            "log": {"type": "Ostwick.VisualScripting.DebugLog", "inputs": {"value": "played on"}}}}})");
        folder.Write("idle.json", R"({"scene": []})");
        // The If is given no condition, which raises an exception once the scene runs; the scene
        // itself loads.
        folder.Write("faulty.json", R"({"scene": [{"components": [{"type": "Zendra.ScriptMachine", "graph": {"nodes": {
            "start": {"type": "Zendra.Start", "next": {"trigger": "if.enter"}}, "if": {"type": "Zendra.If"}}}}]}]})");
        folder.Write("bad.json", R"({"scene": [{"position": 1}]})");
    }

    Zendra::Testing::TempFolder folder;
};

TEST_F(CommandLineTest, ExitCodes) {
    // The code is 7 from the Quit node, 0 when the frames run out, 1 for a logged exception under
    // --strict, and 2 for arguments or content that cannot be used. Thirty frames end before the
    // one-second wait does, hence 0 and not 7. With --play-on the 150 frames are played to the end
    // and the code of the quit is still given; without --frames such a run would have no end, so
    // it is refused.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"--content .", 7, ""},
        {"--content . --frames 30 --strict", 0, ""},
        {"--content . --frames 150 --play-on", 7, "[info] played on"},
        {"--content . --play-on", 2, "--frames"},
        {"--content . --scene Faulty --frames 2", 0, "[exception] "},
        {"--content . --scene Faulty --frames 2 --strict", 1, "[exception] "},
        {"--content . --scene Bad", 2, "bad.json: scene[0].position"},
        {"--content . --scene Nope", 2, "catalog.json"},
        {"--content nowhere", 2, "nowhere/catalog.json"},
        {"--frames many", 2, "--frames"},
    };
    for (const auto& [arguments, exitCode, logged] : cases) {
        const PlayerRun run = RunPlayer(folder, std::string("--headless ") + arguments);
        EXPECT_EQ(run.exitCode, exitCode) << arguments << '\n' << run.log;
        EXPECT_THAT(run.log, HasSubstr(logged)) << arguments;
    }
}

TEST_F(CommandLineTest, WithoutADisplayThereIsAScreenshotButNoWindow) {
    folder.Write("idle.json",
                 R"({"scene": [{"components": [{"type": "Zendra.Camera", "backgroundColor": [0, 1, 0]}]}]})");
    // Goes before the program as the prefix, so the variables are removed for that run alone and
    // the test's own environment stays as it is.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR";
    const std::string arguments = "--content . --scene Idle --frames 2 --strict --screenshot last.png";
    const PlayerRun windowed = RunPlayer(folder, arguments, noDisplay);
    EXPECT_EQ(windowed.exitCode, 2);
    EXPECT_THAT(windowed.log, HasSubstr("--headless"));

    const PlayerRun headless = RunPlayer(folder, "--headless " + arguments, noDisplay);
    ASSERT_EQ(headless.exitCode, 0) << headless.log;
    const auto picture = Zendra::Texture::Decode(Zendra::Files::Read(folder.Path() / "last.png"));
    EXPECT_EQ(picture->Size(), Zendra::Vector2(1280, 720));
    // The last pixel of 1280 by 720, counted from 0. The background's green of 1 becomes 255 in
    // the picture.
    EXPECT_EQ(picture->GetPixel(1279, 719), Zendra::Color32(0, 255, 0));
}

// The script starts the program in the background and waits until the log file, where RunPlayer
// sends the standard error, has something in it. The final wait makes the program's exit code that
// of the script. Without --strict the logged exception leaves the code at 0.
TEST_F(CommandLineTest, ASignalIsANormalQuit) {
    // The exception in the log shows that the game is running.
    folder.Write("stop.sh", R"("$@" & until [ -s log ]; do sleep 0.05; done; kill -TERM $!; wait $!)");
    EXPECT_EQ(RunPlayer(folder, "--headless --realtime --content . --scene Faulty", "sh stop.sh").exitCode, 0);
}

TEST_F(CommandLineTest, ListsEveryTypeWithDefaultsAndPorts) {
    const PlayerRun run = RunPlayer(folder, "--strict types");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    // Making the default instances logs nothing, though some log when they are made.
    EXPECT_EQ(run.log, "");
    const auto types = JsonNode::Parse(run.output).Elements();
    const auto sequence = std::ranges::find(types, "Zendra.Sequence", [](auto& type) { return type["name"].AsText(); });
    ASSERT_NE(sequence, types.end());
    EXPECT_EQ((*sequence)["base"].AsText(), "Zendra.Unit");
    EXPECT_EQ((*sequence)["fields"].ToString(), R"([{"name":"outputCount","type":"int32","default":2}])");
    // The ports start with "enter" and "0", so index 2 is the output "1", the last one for the
    // default outputCount of 2.
    EXPECT_EQ((*sequence)["ports"][2].ToString(), R"({"key":"1","kind":"controlOutput","type":null})");

    // A value input's default is listed on that input, and only there.
    const auto set = std::ranges::find(types, "Zendra.SetVariable", [](auto& type) { return type["name"].AsText(); });
    ASSERT_NE(set, types.end());
    EXPECT_EQ((*set)["ports"].ToString(), R"([{"key":"enter","kind":"controlInput","type":null},)"
                                          R"({"key":"exit","kind":"controlOutput","type":null},)"
                                          R"({"key":"name","kind":"valueInput","type":"string","default":""},)"
                                          R"({"key":"value","kind":"valueInput","type":"object"}])");
}

} // namespace
} // namespace Karvo::Testing
