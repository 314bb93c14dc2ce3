/*
 * Rides the first track twice with the same recorded input and seed, and requires both runs to log
 * the same finish.
 */
#include "player/player_run.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace Karvo::Testing {
namespace {

constexpr std::string_view FinishPrefix = "finished in ";

/// What the first track logs after `FinishPrefix` when the sample's input rides it; empty without a finish.
std::string RideFirstTrack() {
    // Each call has its own temporary folder, so the second ride cannot pick up anything the first
    // one left in it.
    const Zendra::Testing::TempFolder folder;
    const PlayerRun run = RunPlayer(
        folder,
        fmt::format("--headless --strict --scene Track1 --seed 1 --input '{}/sample/input/track1.json' --frames 6000",
                    KARVO_SOURCE_FOLDER));
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const size_t prefix = run.log.find(FinishPrefix);
    if (prefix == std::string::npos)
        return {};
    const size_t begin = prefix + FinishPrefix.size();
    // Without a newline after the prefix, the count is still larger than what remains, so substr
    // gives the rest of the log.
    return run.log.substr(begin, run.log.find('\n', begin) - begin);
}

TEST(TrackRideTest, TheSampleInputFinishesTheFirstTrackWithTheSameRecordEveryTime) {
    const std::string result = RideFirstTrack();
    float seconds = 0;
    std::string unit, label, record;
    ASSERT_TRUE(std::istringstream(result) >> seconds >> unit >> label >> record) << "no finish was logged";
    EXPECT_THAT(seconds, testing::AllOf(testing::Gt(30), testing::Lt(60)));
    // This compares the rest of the line, not just the four words parsed above.
    EXPECT_TRUE(RideFirstTrack() == result) << "the second ride differs";
}

} // namespace
} // namespace Karvo::Testing
