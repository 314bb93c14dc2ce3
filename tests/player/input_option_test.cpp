/*
 * Feeds the program a scripted click through --input and tells from the exit code which of two
 * overlapping buttons took it, as each quits with a code of its own.
 */
#include "player/player_run.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Karvo::Testing {
namespace {

/// A square button in the middle of the screen that quits with its size as the exit code.
std::string QuitButton(int size) {
    // Doubled braces stand for single ones in the JSON; {0} puts the size into both sides and the
    // exit code.
    return fmt::format(R"({{"components": [{{"type": "Zendra.RectTransform", "sizeDelta": [{0}, {0}]}},
        {{"type": "Zendra.Image"}}, {{"type": "Zendra.Button"}}, {{"type": "Zendra.ScriptMachine", "graph": {{"nodes": {{
            "start": {{"type": "Zendra.Start", "next": {{"trigger": "click.enter"}}}},
            "click": {{"type": "Ostwick.VisualScripting.ButtonOnClickEvent", "next": {{"onComplete": "quit.enter"}}}},
            "quit": {{"type": "Zendra.Quit", "inputs": {{"code": {0}}}}}}}}}}}]}})",
                       size);
}

TEST(InputOptionTest, AClickPressesTheButtonUnderItAndNoneBehind) {
    Zendra::Testing::TempFolder folder;
    folder.Write("catalog.json", R"({"startScene": "Menu", "entries": {"Menu": "menu.json"}})");
    folder.Write("menu.json",
                 R"({"scene": [{"components": [{"type": "Zendra.RectTransform"}, {"type": "Zendra.Canvas"}],
        "children": [)" +
                     QuitButton(100) + ", " + QuitButton(40) + "]}]}");

    // Both buttons are centred at (640, 360). The one of 40 covers x from 620 to 660 and, as the
    // later child, lies in front; the one of 100 reaches from 590 to 690, so x = 680 hits it
    // alone. A click at the corner hits neither, and the frames run out with 0. A position that is
    // not a pair is refused with 2.
    const std::pair<const char*, int> cases[] = {{"[640, 360]", 40}, {"[680, 360]", 100}, {"[0, 0]", 0}, {"7", 2}};
    for (const auto& [position, exitCode] : cases) {
        folder.Write("input.json", fmt::format(R"([{{"at": 0.1, "click": {}}}])", position));
        const PlayerRun run = RunPlayer(folder, "--headless --content . --input input.json --frames 20 --strict");
        EXPECT_EQ(run.exitCode, exitCode) << position << run.log;
        // Holds both ways: the message must be there for the bad position and absent for the
        // others.
        EXPECT_EQ(run.log.find("input.json: [0].click") != std::string::npos, exitCode == 2) << run.log;
    }
}

} // namespace
} // namespace Karvo::Testing
