/*
 * Tests the settings store against real files: values set in memory must reach settings.json and
 * outlast a restart, a killed process or a full disk. SettingsTest gives each test its own folder
 * and collects the log, so a test can show that a fault was reported and nothing else was. Restart
 * runs the shutdown hooks, which save pending changes, while RestartAfterCrash skips them and
 * finds only what was already on disk. The kill and full-disk tests save numbered generations, and
 * IsWhole tells a complete one from a mixture.
 */
#include "engine/settings/settings.h"

#include "engine/core/files.h"
#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "support/child_process.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

#include <random>
#include <thread>

namespace Zendra {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;

class SettingsTest : public testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([this](const Log::Entry& entry) { log.push_back(entry.text); });
        Settings::Open(folder);
    }
    void TearDown() override {
        AnyPerBoot::ResetAll();
        // The sink holds a pointer to this fixture, so it must go before the fixture does.
        Log::SetSink({});
    }

    static void EndFrame() { RunFrameHooks(FramePhase::Destruction); }
    void RestartAfterCrash() const {
        AnyPerBoot::ResetAll();
        Settings::Open(folder);
    }
    void Restart() const {
        RunShutdownHooks();
        RestartAfterCrash();
    }

    /// Every key of a state holds its generation, so that a mix of two shows. Its size varies, up to a few pages.
    static std::string PadOf(int32_t generation) {
        constexpr size_t PadBytes = 40'000;
        // Generation 7 gives 120,000 times 'h'. Neighbouring generations differ in both length and
        // letter.
        return std::string(PadBytes * (1 + generation % 5), static_cast<char>('a' + generation % 26));
    }
    static void SetGeneration(int32_t generation) {
        Settings::SetInt("generation", generation);
        Settings::SetFloat("half", static_cast<float>(generation) / 2);
        Settings::SetString("text", fmt::to_string(generation));
        Settings::SetString("pad", PadOf(generation));
    }
    static bool IsWhole(int32_t generation) {
        return Settings::GetFloat("half") == static_cast<float>(generation) / 2 &&
               Settings::GetString("text") == fmt::to_string(generation) &&
               Settings::GetString("pad") == PadOf(generation);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // With an error code, a folder that does not exist counts as empty instead of throwing.
        std::error_code missing;
        for (const auto& entry : fs::directory_iterator(folder, missing))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // The paths below are built from temp, so the order of declaration matters.
    Testing::TempFolder temp;
    fs::path folder = temp.Path() / "user";
    fs::path file = folder / "settings.json";
    std::vector<std::string> log;
};

TEST_F(SettingsTest, EveryValueSurvivesARestart) {
    // Each text serves as key and value. "%41" must come back as written and not as "A"; the last
    // text holds a zero byte and bytes that are not valid UTF-8.
    const std::vector texts = {""s, "Привет \"100%41\"\n"s, "\xFF\0\xC3%"s};
    const std::vector floats = {0.1F, 1e-45F, std::numeric_limits<float>::max(), -INFINITY};
    for (const std::string& text : texts)
        Settings::SetString(text, text);
    for (const float value : floats)
        Settings::SetFloat(fmt::to_string(value), value);
    // NaN is unequal to itself, so it stays out of the list that is compared with EXPECT_EQ.
    Settings::SetFloat("nan", NAN);
    Settings::SetInt("int", INT32_MIN);

    Restart();

    for (const std::string& text : texts)
        EXPECT_EQ(Settings::GetString(text, "missing"), text);
    for (const float value : floats)
        EXPECT_EQ(Settings::GetFloat(fmt::to_string(value)), value);
    EXPECT_TRUE(std::isnan(Settings::GetFloat("nan")));
    EXPECT_EQ(Settings::GetInt("int"), INT32_MIN);
    // A key that holds another type yields the default, just as a missing key does.
    EXPECT_EQ(Settings::GetFloat("int", 2), 2);
    EXPECT_EQ(Settings::GetInt("missing", 7), 7);
    EXPECT_THAT(log, ElementsAre());
}

TEST_F(SettingsTest, ChangesAndDeletionsAreSavedAtTheEndOfTheFrame) {
    Settings::SetInt("a", 1);
    Settings::SetInt("b", 2);
    EXPECT_FALSE(fs::exists(file));
    EndFrame();
    Settings::DeleteKey("a");
    EndFrame();
    RestartAfterCrash();
    EXPECT_FALSE(Settings::HasKey("a"));
    EXPECT_TRUE(Settings::HasKey("b"));

    fs::remove(file);
    // Setting a value the key already has leaves nothing to save, so the removed file does not
    // come back.
    Settings::SetInt("b", 2);
    EndFrame();
    EXPECT_FALSE(fs::exists(file)) << "nothing changed";

    Settings::DeleteAll();
    EndFrame();
    EXPECT_EQ(Files::Read(file), "{}\n");
}

TEST_F(SettingsTest, EachUnreadableFileIsKeptAndReported) {
    // Faults of several depths: broken JSON, an array at the top, an int above 2147483647, an
    // escape cut short and a float given as text. The entry a beside the oversized int is good,
    // yet it is dropped with the rest of its file.
    const std::vector<std::string> contents = {"",
                                               R"({"a":{"int":1},)",
                                               "[]",
                                               R"({"a":{"int":1},"b":{"int":3000000000}})",
                                               R"({"a":{"text":"%4"}})",
                                               R"({"a":{"float":"x"}})"};
    for (const std::string& content : contents) {
        temp.Write("user/settings.json", content);
        log.clear();
        RestartAfterCrash();
        EXPECT_THAT(log, ElementsAre(HasSubstr("set aside as " + file.string())));
        EXPECT_FALSE(Settings::HasKey("a"));
        Settings::SetInt("new", 1);
        EXPECT_TRUE(Settings::Save());
    }

    // Once the last saved file is gone, only the files set aside remain. They must equal the
    // originals byte for byte, so none may have replaced another.
    fs::remove(file);
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(folder))
        kept.push_back(Files::Read(entry));
    EXPECT_THAT(kept, testing::UnorderedElementsAreArray(contents));
}

TEST_F(SettingsTest, AFailedSaveIsReportedOnceAndLosesNothing) {
    const fs::path obstacle = temp.Write("user", "a file where the folder should be");
    for (const char* key : {"a", "b"}) {
        Settings::SetInt(key, 1);
        EndFrame();
    }
    EXPECT_FALSE(Settings::Save());
    // Two frames and an explicit Save have failed, yet there is one entry. Both values stay
    // pending until the shutdown save in Restart.
    EXPECT_THAT(log, ElementsAre(HasSubstr(file.string())));

    fs::remove(obstacle);
    Restart();
    EXPECT_EQ(Settings::GetInt("a") + Settings::GetInt("b"), 2);
}

TEST_F(SettingsTest, AKilledSaveLeavesTheOldStateOrTheNewAndNoDraft) {
    constexpr int Kills = 150;
    std::mt19937 random(14);
    int killedInsideASave = 0;
    SetGeneration(0);
    // Gives the first kill an old state to fall back on.
    ASSERT_TRUE(Settings::Save());
    for (int kill = 0; kill < Kills; ++kill) {
        // The child reports -g before it saves generation g and g once that save has returned.
        Testing::ChildProcess saver([](const Testing::ChildProcess::Report& report) {
            for (int32_t generation = Settings::GetInt("generation") + 1;; ++generation) {
                SetGeneration(generation);
                report(-generation);
                if (!Settings::Save())
                    return;
                report(generation);
            }
        });
        int64_t last = 0;
        // One report means that a save is about to start, two that it has returned. The random
        // sleep then spreads the kill over that save and later ones.
        for (int reports = std::uniform_int_distribution(1, 2)(random); reports > 0; --reports) {
            const auto report = saver.Next();
            ASSERT_TRUE(report) << "The saving child ended";
            last = *report;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 40'000)(random)));
        // Reports sent but not yet read count too, as the newest one decides what the disk may
        // hold.
        if (const std::vector unread = saver.Kill(); !unread.empty())
            last = unread.back();
        // A leftover draft shows that the kill hit a save. It must be counted before the restart,
        // which clears it away.
        killedInsideASave +=
            std::ranges::count_if(Names(), [](const std::string& name) { return name.starts_with(".draft-"); }) > 0;

        RestartAfterCrash();
        const int32_t generation = Settings::GetInt("generation");
        // If last is 8, the disk must hold generation 8. If last is -8, the save of 8 had not been
        // reported as done, so 7 and 8 are both right.
        if (last > 0)
            EXPECT_EQ(generation, last) << "a save that returned was lost";
        else
            EXPECT_THAT(generation, testing::AnyOf(-last - 1, -last));
        EXPECT_TRUE(IsWhole(generation)) << "generation " << generation << " is mixed with another";
        EXPECT_THAT(Names(), ElementsAre("settings.json")) << "after kill " << kill;
        ASSERT_THAT(log, ElementsAre());
    }
    // The number depends on timing, so it is recorded and not checked.
    RecordProperty("KilledInsideASave", killedInsideASave);
}

TEST_F(SettingsTest, AFullDiskIsReportedAndLosesNothing) {
    const Testing::SmallDisk disk(folder, 1 << 20);
    if (!disk.Refusal().empty())
        GTEST_SKIP() << disk.Refusal();
    SetGeneration(1);
    ASSERT_TRUE(Settings::Save());
    const std::string saved = Files::Read(file);

    const fs::path filler = disk.Fill();
    SetGeneration(2);
    EXPECT_FALSE(Settings::Save());
    Settings::SetInt("more", 1);
    EndFrame();
    // Save and the end of the frame both fail, and still there is a single entry.
    EXPECT_THAT(log, ElementsAre(testing::AllOf(HasSubstr(file.string()), HasSubstr("No space left on device"))));
    EXPECT_EQ(Files::Read(file), saved);
    EXPECT_THAT(Names(), testing::UnorderedElementsAre("settings.json", "filler"));

    fs::remove(filler);
    // No value is set again before this save: generation 2 and "more" were kept in memory through
    // the failures.
    EXPECT_TRUE(Settings::Save());
    RestartAfterCrash();
    EXPECT_EQ(Settings::GetInt("generation"), 2);
    EXPECT_TRUE(IsWhole(2));
    EXPECT_EQ(Settings::GetInt("more"), 1);
}

} // namespace
} // namespace Zendra
