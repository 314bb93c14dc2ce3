/*
 * Drives the input layer with JSON scripts and with events fed straight to Input, then checks what
 * Input, Application and the buttons report frame by frame. A frame lasts a sixtieth of a second,
 * so a script time of 0.5 takes effect on the thirtieth Step. The tests therefore step to one
 * frame before a change, check that nothing has happened, and step once more. The last part covers
 * opening a URL through a stand-alone program found on PATH.
 */
#include "engine/core/files.h"
#include "engine/input/input_script.h"
#include "engine/input/open_url.h"
#include "engine/input/screen.h"
#include "engine/scene/application.h"
#include "engine/ui/button.h"
#include "support/ui_test.h"

namespace Zendra::Testing {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

/// Counts the physics steps in which a tap's key and pointer were first seen held.
class StepWatch final : public Scriptlet {
public:
    int keyPresses = 0;
    int pointerPresses = 0;

private:
    void FixedUpdate() override {
        const bool key = Input::IsHeld(Key::Space);
        const bool pointer = Input::IsPointerHeld();
        // Adds one only on the step where the key goes from up to down, because the state of the
        // previous step is kept for comparison. A key held through several steps still counts
        // once.
        keyPresses += key && !_keyHeld;
        pointerPresses += pointer && !_pointerHeld;
        _keyHeld = key;
        _pointerHeld = pointer;
    }

    bool _keyHeld = false;
    bool _pointerHeld = false;
};

const auto registered = Class<StepWatch>("Test.StepWatch");

class InputTest : public UiTest {
protected:
    // Each call replaces the same file and loads it at once, so a malformed script throws from
    // here, before anything is played.
    InputScript Script(std::string_view text) {
        folder.Write("input.json", text);
        return InputScript::Load(folder.Path() / "input.json");
    }

    TempFolder folder;
};

TEST_F(InputTest, ScriptHoldsKeysByUnscaledTimeWhateverTheOrderOfItsEntries) {
    Time::SetTimeScale(0);
    // The release is listed first but due later, so entries must be ordered by "at". With the time
    // scale at zero only an unscaled clock reaches them: frame 30 presses, frame 60 releases.
    Script(R"([{"at": 1.0, "key": "UpArrow", "down": false}, {"at": 0.5, "key": "UpArrow", "down": true}])").Play();
    Step(29);
    EXPECT_FALSE(Input::IsHeld(Key::UpArrow));
    Step();
    EXPECT_TRUE(Input::WasPressed(Key::UpArrow));
    Step(29);
    EXPECT_TRUE(Input::IsHeld(Key::UpArrow));
    EXPECT_FALSE(Input::WasPressed(Key::UpArrow));
    Step();
    EXPECT_FALSE(Input::IsHeld(Key::UpArrow));
}

TEST_F(InputTest, ScriptMinimizesAndRestoresTheWindowWhileTheGameClockStandsStill) {
    Script(R"([{"at": 0.2, "key": "UpArrow", "down": true}, {"at": 0.5, "window": "minimized"},
        {"at": 1.0, "window": "restored"}, {"at": 1.5, "key": "Space", "down": true}])")
        .Play();
    // By frame 30 the key pressed at 0.2 has gone down and the window is minimized, which lets go
    // of it.
    Step(30);
    EXPECT_TRUE(Application::IsPaused());
    EXPECT_FALSE(Input::IsHeld(Key::UpArrow));
    const double minimizedAt = Time::Now();
    // The script's own clock goes on while the application stands still, or nothing would ever restore it.
    Step(30);
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_DOUBLE_EQ(Time::Now(), minimizedAt);
    Step(29);
    EXPECT_FALSE(Input::IsHeld(Key::Space));
    Step();
    EXPECT_TRUE(Input::IsHeld(Key::Space));
    // Thirty frames have passed since the restore, worth 0.5 s of game time. The thirty spent
    // minimized added nothing.
    EXPECT_NEAR(Time::Now(), minimizedAt + 0.5, 1e-4);
}

TEST_F(InputTest, ScriptedClickPressesTheButtonUnderItAndNoneBehind) {
    SpawnCanvas(R"([
        {"name": "Back", "components": [{"type": "Zendra.RectTransform", "sizeDelta": [4000, 4000]},
            {"type": "Zendra.Image"}, {"type": "Zendra.Button"}]},
        {"name": "Front", "components": [{"type": "Zendra.RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
            "anchoredPosition": [400, -200]}, {"type": "Zendra.Image"}, {"type": "Zendra.Button"}]}])");
    // Logging the name puts the buttons' calls in one ordered list with the script's own messages,
    // so their sequence can be checked.
    for (const char* name : {"Back", "Front"})
        Find<Button>(name)->onClick += [name] { Log::Info(name); };
    // Positions in a script are of the default screen, however large the window is.
    Screen::SetResolution({2560, 1440});
    // The window is twice the default size each way, so [200, 100] lands at [400, 200], where
    // Front is anchored from the top left. [200, 620] lands at [400, 1240], where only Back lies.
    Script(R"([{"at": 0, "click": [200, 100]}, {"at": 0, "click": [200, 620]}, {"at": 0.1, "click": [200, 100]}])")
        .Play();
    Step(10);
    // Each scripted click tells what lies under it as it is fed. A press is held through a frame before it is let go,
    // so the second click of the same moment waits behind the first one's release.
    EXPECT_THAT(TakeInfos(),
                ElementsAre("input: click [200, 100] on Canvas/Front", "input: click [200, 620] on Canvas/Back",
                            "Front", "Back", "input: click [200, 100] on Canvas/Front", "Front"));
}

TEST_F(InputTest, TapBetweenTwoFramesCountsOnceForTheFrameAndForThePhysics) {
    using enum Input::PointerAction::Kind;
    // Physics steps come in one frame out of three, and taps in one out of seven: they fall at every phase of the
    // steps.
    Time::SetFixedDeltaTime(0.05f);
    const auto watch = GameObject::Create("Watch")->AddComponent<StepWatch>();
    constexpr int taps = 6;
    for (int tap = 0; tap < taps; ++tap) {
        // Both halves of the tap are fed before a frame runs, so the release has to be held back
        // until the press has been seen.
        for (const auto kind : {Down, Up}) {
            Input::Feed(Input::KeyEvent{Key::Space, kind == Down});
            Input::Feed(Input::PointerAction{kind, {10, 10}});
        }
        Step();
        EXPECT_TRUE(Input::WasPressed(Key::Space) && Input::IsHeld(Key::Space)) << tap;
        EXPECT_TRUE(Input::WasPointerPressed() && Input::IsPointerHeld()) << tap;
        Step();
        EXPECT_FALSE(Input::WasPressed(Key::Space) || Input::WasPointerPressed()) << tap;
        // A physics step comes every third frame, so by the fourth frame after the tap one has
        // seen the press and the release may show.
        Step(2);
        EXPECT_FALSE(Input::IsHeld(Key::Space) || Input::IsPointerHeld()) << tap;
        // For a physics step to see the release before the next tap.
        Step(3);
    }
    EXPECT_EQ(watch->keyPresses, taps);
    EXPECT_EQ(watch->pointerPresses, taps);

    // A stopped clock has no physics step to wait for.
    Time::SetTimeScale(0);
    Input::Feed(Input::KeyEvent{Key::Space, true});
    Input::Feed(Input::KeyEvent{Key::Space, false});
    Step();
    EXPECT_TRUE(Input::IsHeld(Key::Space));
    Step();
    EXPECT_FALSE(Input::IsHeld(Key::Space));
}

TEST_F(InputTest, BadScriptsNameThePlace) {
    // Each script is paired with a fragment its error must contain. Entries are counted from zero,
    // so a fault in the second one is reported at [1].
    const std::pair<const char*, const char*> cases[] = {
        {"[", "input.json: top level: line 1"},
        {"{}", "an array"},
        {R"([{"key": "A"}])", "[0]: An entry needs \"at\""},
        {R"([{"at": 0, "key": "A"}, {"at": 1, "key": "Up"}])", "[1].key"},
        {R"([{"at": 0, "click": [1]}])", "[0].click"},
        {R"([{"at": 0, "click": [1, 2], "key": "A"}])", "exactly one"},
        {R"([{"at": 0, "clack": [1, 2]}])", "clack"},
        {R"([{"at": 0, "window": "closed"}])", R"("minimized" or "restored")"},
        {R"([{"at": 0, "window": "minimized", "down": true}])", "\"down\" goes with"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_THAT([&] { Script(text); }, ThrowsMessage<ContentError>(HasSubstr(message))) << text;
}

TEST_F(InputTest, LosingTheFocusLetsGoOfEverythingWithoutAClick) {
    SpawnCanvas(R"([{"name": "B", "components": [{"type": "Zendra.RectTransform"}, {"type": "Zendra.Image"},
        {"type": "Zendra.Button"}]}])");
    Find<Button>("B")->onClick += [] { ADD_FAILURE(); };
    Input::Feed(Input::KeyEvent{Key::Space, true});
    Press({640, 360});
    Input::FeedReleaseOfAll();
    Step();
    EXPECT_FALSE(Input::IsHeld(Key::Space));
    EXPECT_FALSE(Input::IsPointerHeld());
    // A release that arrives late over the same button must not complete the click either, or the
    // handler fails the test.
    Release({640, 360});
}

TEST_F(InputTest, UrlReachesTheOpenerAsOneUntouchedArgument) {
    folder.Write("xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.part\" && mv \"$0.part\" \"$0.out\"\n");
    std::filesystem::permissions(folder.Path() / "xdg-open", std::filesystem::perms::owner_all);
    const char* inherited = std::getenv("PATH");
    const std::string path = inherited ? inherited : "";
    // The folder goes in front so that this opener is found first, and the old path stays behind
    // it so that the script can still find mv.
    setenv("PATH", (folder.Path().string() + ':' + path).c_str(), 1);
    // A shell would split this text at the space and act on the semicolon, the substitution and
    // the quotes. The expected "1|" shows that it came as one argument.
    OpenUrl("https://example.org/a b;$(id)&'c'");
    setenv("PATH", path.c_str(), 1);

    ASSERT_TRUE(StepUntil([&] { return exists(folder.Path() / "xdg-open.out"); }));
    EXPECT_EQ(Files::Read(folder.Path() / "xdg-open.out"), "1|https://example.org/a b;$(id)&'c'");
    // These lack a scheme or begin with a dash, which a command could take for an option.
    for (const char* text : {"", "--manual", "-a:b", "/bin/sh", ":"})
        EXPECT_THROW(OpenUrl(text), ArgumentError) << text;
}

} // namespace
} // namespace Zendra::Testing
