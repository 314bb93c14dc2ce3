/*
 * Exercises localized labels, the graph nodes that read or change the language and a label's key,
 * and the choice of a font by language. Strings and the User item enter the tree through Merge,
 * labels take their text from it, and the chosen language is kept in the "ppSelectedLanguage"
 * setting. A change of language goes to a loopback server as a command, and the reply brings the
 * new strings into the same tree. The cases of the node test share that tree, so their order
 * matters.
 */
#include "dataitems/data_items_test.h"
#include "dataitems/localization/localization_system.h"
#include "engine/settings/settings.h"
#include "support/loopback_server.h"

#include <cstdlib>

namespace Ostwick::Localization {
namespace {

using testing::ElementsAre;
using LocalizationFontsTest = Zendra::Testing::EngineTest;

// Merges neither strings nor a User, so a test built directly on it controls when each of them
// arrives.
class LocalizationTest : public DataItemSystem::DataItemsTest {
protected:
    /// A label showing the string "hi".
    Ref<GameObject> Label() {
        return Spawn(R"({"components": [{"type": "Zendra.RectTransform"}, {"type": "Zendra.LettraText"},
            {"type": "Ostwick.Localization.LocalizationTextComponent", "_key": "hi"}]})");
    }
    static std::string TextOf(const Ref<GameObject>& label) { return label->GetComponent<LettraText>()->GetText(); }
};

class LocalizationNodesTest : public LocalizationTest {
protected:
    LocalizationNodesTest() {
        root->flowUrl = http.Url("/flow");
        root->token = "t";
        // "changeLocale" must exist under User, because a change of language is sent as that
        // command of that item.
        Merge(R"({"User": {"type": "User", "changeLocale": {"type": "Command"}},
            "Localization": {"type": "L", "localizedStrings": {"hi": "Hello", "bye": "Goodbye"}}})");
        // The reply names only "hi", the key that both labels show when the language is changed.
        http.Serve("/flow", {R"({"meta": {"data": {"Localization": {"localizedStrings": {"hi": "Привет"}}}}})"});
    }

    // Members are constructed before the constructor's body runs, so the server can already give
    // its address for flowUrl.
    Zendra::Testing::LoopbackServer http;
};

TEST_F(LocalizationTest, LabelsAreWrittenOnceBothTheStringsAndTheUserHaveArrived) {
    const auto label = Label();
    // The placeholder tells a label that has not been written yet from one that was written too
    // early.
    label->GetComponent<LettraText>()->SetText("...");
    Merge(R"({"Localization": {"type": "L", "localizedStrings": {"hi": "Hello"}}})");
    EXPECT_EQ(TextOf(label), "...");
    Merge(R"({"User": {"type": "User"}})");
    EXPECT_EQ(TextOf(label), "Hello");
}

TEST_F(LocalizationNodesTest, NodesReadAndChangeTheLanguageAndSetKeys) {
    // No flow enters "get": "log" pulls the language from it when it runs. Placed after a change
    // node, it therefore logs the language as it stands once the change was made.
    const char* get = R"("get": {"type": "Ostwick.Localization.LocalizationSystemGetSelectedLanguage"},
        "log": {"type": "Test.Log", "inputs": {"value": {"from": "get.language"}}})";
    const std::string change =
        std::string(R"("node": {"type": "Ostwick.Localization.LocalizationSystemChangeSelectedLanguage",
        "next": {"exit": "log.enter"}, "inputs": {%s}}, )") +
        get;
    const auto changing = [&](const char* inputs) { return Text::Replace(change, "%s", inputs); };
    // The optional second input has to bring its own leading comma, since %s stands directly
    // behind "bye".
    const char* setKey = R"("node": {"type": "Ostwick.Localization.LocalizationTextComponentSetKey",
        "next": {"exit": "log.enter"}, "inputs": {"key": "bye" %s}},
        "log": {"type": "Test.Log", "inputs": {"value": "set"}})";
    /// The graph runs on the label, with or without the other label as its argument, or on an object without a label.
    enum Host { Own, GivenTheOther, Bare };
    struct Case {
        const char* name;
        std::string first;
        std::string nodes;
        /// The stored language before, and the device's locale.
        const char* before;
        const char* locale;
        Host host;
        /// The one text the graph logs.
        const char* logged;
        const char* after;
        /// Of the graph's own label, and of the other one.
        const char* shown;
        const char* otherShown;
    };
    // In the second row nothing is stored and the locale is ru_RU, so reading yields "Russian" and
    // also stores it. The change to Russian has to stay last: its reply replaces "Hello" in the
    // shared tree, while the rows before it expect "Hello".
    const Case cases[] = {
        {"get the stored one", "log.enter", get, "German", "ru_RU.UTF-8", Own, "German", "German", "Hello", "Hello"},
        {"get the device's", "log.enter", get, "", "ru_RU.UTF-8", Own, "Russian", "Russian", "Hello", "Hello"},
        {"change to none", "node.enter", changing(""), "German", "C.UTF-8", Own, "German", "German", "Hello", "Hello"},
        {"change to empty", "node.enter", changing(R"("language": "")"), "German", "C.UTF-8", Own, "German", "German",
         "Hello", "Hello"},
        {"set the own key", "node.enter", Text::Replace(setKey, "%s", ""), "German", "C.UTF-8", Own, "set", "German",
         "Goodbye", "Hello"},
        {"set another's key", "node.enter", Text::Replace(setKey, "%s", R"(, "component": {"from": "go.argument_0"})"),
         "German", "C.UTF-8", GivenTheOther, "set", "German", "Hello", "Goodbye"},
        {"set the key of no label", "node.enter", Text::Replace(setKey, "%s", ""), "German", "C.UTF-8", Bare, "set",
         "German", "Hello", "Hello"},
        // The key is read before the label is used: reading this one stores the device's language.
        {"read the key for no label", "node.enter",
         R"("node": {"type": "Ostwick.Localization.LocalizationTextComponentSetKey",
            "next": {"exit": "log.enter"}, "inputs": {"key": {"from": "get.language"}}},
            "get": {"type": "Ostwick.Localization.LocalizationSystemGetSelectedLanguage"},
            "log": {"type": "Test.Log", "inputs": {"value": "set"}})",
         "", "ru_RU.UTF-8", Bare, "set", "Russian", "Hello", "Hello"},
        {"change to Russian", "node.enter", changing(R"("language": "Russian")"), "German", "C.UTF-8", Own, "Russian",
         "Russian", "Привет", "Привет"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        setenv("LC_ALL", test.locale, 1);
        Settings::SetString("ppSelectedLanguage", test.before);
        // Both labels are made anew for each case, because a case may leave a label with the key
        // "bye".
        const auto own = Label();
        const auto other = Label();
        // A null host makes the graph run on an object without a label. The argument is an empty
        // Value unless the other label's component is to be changed.
        Go(Graph(test.first, test.nodes, test.host == Bare ? nullptr : own),
           test.host == GivenTheOther ? Value(Ref<Object>(other->GetComponent<LocalizationTextComponent>())) : Value());
        EXPECT_THAT(TakeInfos(), ElementsAre(test.logged));
        // With no label to work on, the node reports one failure, yet the flow goes on and "set"
        // is still logged.
        EXPECT_EQ(TakeFailures().size(), test.host == Bare ? 1 : 0);
        EXPECT_EQ(Settings::GetString("ppSelectedLanguage"), test.after);
        // The server's reply arrives during later steps, so the text is polled. The other label is
        // read right afterwards without waiting, so it has to be written by the same time.
        EXPECT_TRUE(StepUntil([&] { return TextOf(own) == test.shown; }, 600)) << TextOf(own);
        EXPECT_EQ(TextOf(other), test.otherShown);
        DestroyImmediate(own);
        DestroyImmediate(other);
    }
    // The environment belongs to the whole process, so the locale would otherwise carry over into
    // later tests.
    unsetenv("LC_ALL");
    // Only the last case asks the server, once.
    ASSERT_EQ(http.Requests().size(), 1);
    EXPECT_EQ(http.Requests()[0].body, R"({"item":"User","command":"changeLocale","locale":"Russian","token":"t"})");
}

TEST_F(LocalizationNodesTest, ALabelWithoutTextIsReportedAndTheOthersAreStillWritten) {
    // The component without a text is spawned before the good label, which must be written all the
    // same.
    Spawn(R"({"components": [{"type": "Ostwick.Localization.LocalizationTextComponent", "_key": "hi"}]})");
    const auto label = Label();
    Step();
    EXPECT_THAT(TakeFailures(), ElementsAre("lettraText == null"));
    EXPECT_EQ(TextOf(label), "Hello");
}

// Case and spaces count in the comparison. "Russian" is listed with Bold and later with Plain, and
// gives Bold. "German" is listed without a font and gives null, just as an unlisted language does.
TEST_F(LocalizationFontsTest, AFontIsTheFirstListedForExactlyThatLanguage) {
    AddContent("Bold", R"({"asset": {"type": "Zendra.FontAsset", "bold": true}})");
    AddContent("Plain", R"({"asset": {"type": "Zendra.FontAsset"}})");
    AddContent("Fonts", R"({"asset": {"type": "Ostwick.Localization.LocalizationFonts", "_items": [
        {"language": "Russian", "font": {"asset": "Bold"}}, {"language": "English", "font": {"asset": "Plain"}},
        {"language": "Russian", "font": {"asset": "Plain"}}, {"language": "German"}]}})");
    const auto fonts = Content::LoadNow("Fonts").Cast<LocalizationFonts>();
    const auto bold = Content::LoadNow("Bold"), plain = Content::LoadNow("Plain");
    const std::pair<const char*, Ref<EngineObject>> cases[] = {
        {"Russian", bold},    {"English", plain},    {"German", nullptr},
        {"russian", nullptr}, {"Russian ", nullptr}, {"", nullptr},
    };
    for (const auto& [language, expected] : cases)
        EXPECT_EQ(Ref<EngineObject>(fonts->GetFontByLanguage(language)), expected) << language;
}

} // namespace
} // namespace Ostwick::Localization
