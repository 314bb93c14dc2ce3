#include "engine/settings/settings.h"

#include "engine/core/files.h"
#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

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

    Testing::TempFolder temp;
    fs::path folder = temp.Path() / "user";
    fs::path file = folder / "settings.json";
    std::vector<std::string> log;
};

TEST_F(SettingsTest, EveryValueSurvivesARestart) {
    const std::vector texts = {""s, "Привет \"100%41\"\n"s, "\xFF\0\xC3%"s};
    const std::vector floats = {0.1F, 1e-45F, std::numeric_limits<float>::max(), -INFINITY};
    for (const std::string& text : texts)
        Settings::SetString(text, text);
    for (const float value : floats)
        Settings::SetFloat(fmt::to_string(value), value);
    Settings::SetFloat("nan", NAN);
    Settings::SetInt("int", INT32_MIN);

    Restart();

    for (const std::string& text : texts)
        EXPECT_EQ(Settings::GetString(text, "missing"), text);
    for (const float value : floats)
        EXPECT_EQ(Settings::GetFloat(fmt::to_string(value)), value);
    EXPECT_TRUE(std::isnan(Settings::GetFloat("nan")));
    EXPECT_EQ(Settings::GetInt("int"), INT32_MIN);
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
    Settings::SetInt("b", 2);
    EndFrame();
    EXPECT_FALSE(fs::exists(file)) << "nothing changed";

    Settings::DeleteAll();
    EndFrame();
    EXPECT_EQ(Files::Read(file), "{}\n");
}

TEST_F(SettingsTest, EachUnreadableFileIsKeptAndReported) {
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
    EXPECT_THAT(log, ElementsAre(HasSubstr(file.string())));

    fs::remove(obstacle);
    Restart();
    EXPECT_EQ(Settings::GetInt("a") + Settings::GetInt("b"), 2);
}

} // namespace
} // namespace Zendra
