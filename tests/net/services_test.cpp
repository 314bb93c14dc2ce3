/*
 * Tests the advert, attribution, social and presence integrations, together with the graph nodes
 * built on them. Scripted services are put into the provider slots, record what they are asked,
 * and answer only when a test fires their callbacks. Adverts and attribution start on the signal
 * that update checks are done, so a service has to be plugged in before `SignalUpdatesDone`. Small
 * graphs around one node log a mark for each way out of it, and the order of the marks shows which
 * outcome ran, how often and when.
 */
#include "engine/input/input.h"
#include "engine/settings/settings.h"
#include "net/net_test.h"
#include "net/services/apps_flyer_controller.h"
#include "net/services/facebook_controller.h"
#include "net/services/fake_advert_window.h"

namespace Karvo::Testing {
namespace {

using namespace Ostwick::Adverts;
namespace FacebookController = Ostwick::Facebook::FacebookController;

// Counts loads and shows and does nothing else. A test sets `loaded` itself and calls the
// inherited callbacks, such as `onLoaded` or `onClosed`, in whatever order it wants to examine.
struct ScriptedAdvert final : RewardedAdvert {
    void Load() override { ++loads; }
    bool IsLoaded() const override { return loaded; }
    void Show() override { ++shows; }

    bool loaded = false;
    int loads = 0;
    int shows = 0;
};

// Keeps the advert it hands out, so a test can drive it. `advert` stays null until the controller
// asks for one, which is how tests see that none was made.
struct ScriptedAdverts final : AdvertService {
    Ref<RewardedAdvert> CreateRewardedAdvert(const std::string& unitId) override {
        EXPECT_EQ(unitId, "unit");
        return advert = New<ScriptedAdvert>();
    }

    Ref<ScriptedAdvert> advert;
};

// Writes each call as one line, so that a single list shows both the order of calls and their
// arguments.
struct ScriptedAttribution final : AttributionService {
    void Initialize(const std::string& key, const std::string& id) override { calls.push_back(key + " " + id); }
    void Start() override { calls.emplace_back("start"); }
    void SendEvent(const std::string& name, const Parameters& parameters) override {
        // Throws before anything is recorded, so a refused event leaves no trace in `calls`.
        if (name == "refused")
            throw IoError("The kit refused the event.");
        calls.push_back(name);
        for (const auto& [key, value] : parameters)
            calls.back() += fmt::format(" {}={}", key, value);
    }

    std::vector<std::string> calls;
};

// Holds every callback until the test runs it. Being logged in means having a token, so setting or
// resetting `token` is all a test needs to change that state.
struct ScriptedSocial final : SocialService {
    void Initialize(Callback<> onComplete, Callback<bool> onGameShown) override {
        finishInitializing = onComplete;
        gameShown = onGameShown;
    }
    bool IsInitialized() const override { return initialized; }
    bool IsLoggedIn() const override { return token.has_value(); }
    void LogIn(PermissionKind kind, const std::vector<std::string>& permissions,
               Callback<LoginResult> onResult) override {
        logIns.emplace_back(kind == PermissionKind::Read ? "read" : "publish");
        for (const std::string& permission : permissions)
            logIns.back() += " " + permission;
        // Only the latest login's callback is kept; it may be called more than once to imitate
        // repeated answers.
        answer = onResult;
    }
    void LogOut() override { token.reset(); }
    std::optional<AccessToken> CurrentAccessToken() const override { return token; }

    bool initialized = false;
    std::optional<AccessToken> token;
    Callback<> finishInitializing;
    Callback<bool> gameShown;
    Callback<LoginResult> answer;
    std::vector<std::string> logIns;
};

struct ScriptedPresenceClient final : PresenceClient {
    void UpdateActivity(const Activity&, Callback<int> onResult) override { waiting = onResult; }
    // The id is 2^53 + 1, the first whole number a double cannot hold; passing through one would
    // turn it into 9007199254740992.
    User CurrentUser() const override { return {9007199254740993, "ann", "hash"}; }
    void RunCallbacks() override {
        // The callback is taken out before it is called. So each request is answered once, and a
        // new request made from inside the callback is not wiped afterwards.
        if (const auto onResult = std::exchange(waiting, nullptr)) {
            onResult(Success);
            // The user is announced after the success answer, so a listener set up in that answer
            // is still in time.
            onCurrentUserUpdate();
        }
    }

    Callback<int> waiting;
};

struct ScriptedPresence final : PresenceService {
    Ref<PresenceClient> CreateClient(int64_t applicationId) override {
        // The number is stored in the settings as the text "42" and has to arrive here converted.
        EXPECT_EQ(applicationId, 42);
        return New<ScriptedPresenceClient>();
    }
};

// Supplies the assets the services are configured from, and helpers to plug in a service and to
// build a graph around one node.
class ServicesTest : public NetTest {
protected:
    // Both assets are in place before the engine is stepped. Their values come back in the
    // scripted services: "unit" for the advert, "key app" for attribution.
    ServicesTest() {
        AddContent("AdsAsset", R"({"asset": {"type": "Ostwick.Adverts.AdsAsset", "_android_AdUnitId": "unit"}})");
        AddContent("AppsFlyerAsset",
                   R"({"asset": {"type": "Ostwick.AppsFlyer.AppsFlyerAsset", "_devKey": "key", "_appID": "app"}})");
        Step();
    }

    // Replaces the provider of one service and returns the scripted one under its own type. The
    // provider stays replaced for the rest of the test, so cases that need the offline one must
    // come first.
    template <class Service, class Scripted>
    static Ref<Scripted> Plug() {
        const auto scripted = New<Scripted>();
        Provider<Service>() = scripted;
        return scripted;
    }

    // Sets the shared variable the services wait for and steps on, giving them time to notice it.
    // The value is a parameter so that one of the wrong kind can be tried.
    void SignalUpdatesDone(const Value& value = true) {
        Ostwick::ApplicationCore::VariablesStorageCenter::SetVariable("CheckUpdatesIsDone", value);
        Step(5);
    }

    /// Runs a graph whose node "it" is entered by the returned function.
    std::function<void()> GraphAround(const std::string& nodes, const Ref<GameObject>& host = GameObject::Create()) {
        // Each graph gets an event name of its own, so two graphs on the same host can be entered
        // separately.
        const std::string event = Text::NewGuid();
        RunGraph(R"({"go": {"type": "Zendra.CustomEvent", "inputs": {"name": ")" + event +
                     R"("}, "next": {"trigger": "it.enter"}},)" + nodes + "}",
                 host);
        // Captures host and event name by value, because the function is called long after this
        // method has returned.
        return [=] { SendCustomEvent(host, event); };
    }

    // Shows an advert and marks each way out; "earned" also carries the amount.
    std::function<void()> AdvertGraph(const Ref<GameObject>& host = GameObject::Create()) {
        return GraphAround(R"("it": {"type": "Ostwick.Adverts.AdvertShow", "next": {"exit": "exit.enter",
            "onEarnedReward": "earned.enter", "onFailedReward": "failed.enter", "onCloseReward": "closed.enter"}},)" +
                               Mark("exit") + "," + Mark("earned", "it.rewardAmount") + "," + Mark("failed") + "," +
                               Mark("closed"),
                           host);
    }

    // Logs "user " and the id; without a login the id is empty and the mark ends after the space.
    std::function<void()> LoginGraph() {
        return GraphAround(R"("it": {"type": "FacebookConnect", "next": {"onComplete": "user.enter"}},
                              "id": {"type": "FacebookUserId"},)" +
                           Mark("user", "id.userId"));
    }

    std::function<void()> PresenceGraph() {
        return GraphAround(
            R"("it": {"type": "Ostwick.Discord.DiscordGetUserData", "next": {"onComplete": "user.enter"}},)" +
            Mark("user", "it.userData"));
    }
};

TEST_F(ServicesTest, TheOfflineProvidersNeverReportASuccess) {
    const auto show = AdvertGraph();
    // Shown before the updates signal, when no advert exists yet, and it still has to end in
    // "failed".
    show();
    SignalUpdatesDone();
    // Taking the log here also removes the first show's marks, so the list below begins with the
    // second show.
    EXPECT_THAT(TakeInfos(), testing::IsSupersetOf({HasSubstr("> failed"), HasSubstr("advert service is offline"),
                                                    HasSubstr("attribution service is offline")}));
    show();
    LoginGraph()();
    PresenceGraph()();
    Step(3);
    // "failed" comes before "exit" because the failure is raised while the node is still being
    // entered. The login ends with an empty id, and the presence graph adds no mark at all.
    EXPECT_THAT(Marks(), ElementsAre("failed", "exit", "user "));
    EXPECT_FALSE(FacebookController::FacebookIsConnect());
}

TEST_F(ServicesTest, TheStateNodesReadTheServicesAndDisconnectLogsOut) {
    // "state" has no entry of its own and is computed each time a log node asks for it. The same
    // text is therefore read once before and once after the disconnect.
    const auto reads = GraphAround(R"(
        "it": {"type": "Test.Log", "inputs": {"value": {"from": "state.result"}}, "next": {"exit": "off.enter"}},
        "off": {"type": "FacebookDisconnect", "next": {"exit": "after.enter"}},
        "after": {"type": "Test.Log", "inputs": {"value": {"from": "state.result"}}},
        "state": {"type": "Zendra.Format", "settings": {"argumentCount": 4}, "inputs": {"format": "{0} {1} {2} {3}",
            "argument_0": {"from": "loaded.isLoaded"}, "argument_1": {"from": "initialized.isInitialized"},
            "argument_2": {"from": "connected.isConnected"}, "argument_3": {"from": "token.token"}}},
        "loaded": {"type": "Ostwick.Adverts.AdvertRewardIsLoaded"},
        "initialized": {"type": "FacebookIsInitialized"},
        "connected": {"type": "FacebookIsConnected"},
        "token": {"type": "FacebookGetAccessToken"})");
    struct Case {
        /// With the offline providers otherwise.
        bool scripted;
        bool ready;
        const char* before;
        const char* after;
    };
    // The unscripted case comes first because `Plug` lasts for the whole test. In the last case,
    // disconnecting changes only the last two values: the advert stays loaded and the service
    // initialised, while the connection turns False and the token empty.
    const Case cases[] = {
        {false, false, "False True False ", "False True False "},
        {true, false, "False False False ", "False False False "},
        {true, true, "True True True abc", "True True False "},
    };
    for (const Case& test : cases) {
        if (test.scripted) {
            const auto adverts = Plug<AdvertService, ScriptedAdverts>();
            const auto social = Plug<SocialService, ScriptedSocial>();
            // Signalling again makes the controller ask the newly plugged service for an advert;
            // without that, `adverts->advert` would be null in the next line.
            SignalUpdatesDone();
            adverts->advert->loaded = test.ready;
            social->initialized = test.ready;
            if (test.ready)
                social->token = {"abc", "7"};
        }
        // Throws away what the setup logged, leaving exactly the graph's two lines.
        TakeInfos();
        reads();
        EXPECT_THAT(TakeInfos(), ElementsAre(test.before, test.after)) << test.scripted << test.ready;
    }
}

TEST_F(ServicesTest, AnAdvertIsRetriedAndEachOutcomeRunsOnceAfterAPause) {
    const auto service = Plug<AdvertService, ScriptedAdverts>();
    // The text "true" is not the boolean, so nothing may start yet.
    SignalUpdatesDone("true");
    EXPECT_FALSE(service->advert);
    SignalUpdatesDone();
    const auto advert = service->advert;
    advert->onFailedToLoad("no fill");
    // A failed load is tried again after about 20 seconds: not yet at 19.9, but done at 20.1.
    StepSeconds(19.9f);
    EXPECT_EQ(advert->loads, 1);
    StepSeconds(0.2f);
    EXPECT_EQ(advert->loads, 2);

    advert->loaded = true;
    const auto host = GameObject::Create();
    const auto show = AdvertGraph(host);
    // A second graph on the same host is waiting when the show fails. It gets "exit" and "failed",
    // and the two shows after it must not inherit that failure.
    AdvertGraph(host)();
    advert->onFailedToShow("broken");
    show();
    show();
    EXPECT_THAT(Marks(), ElementsAre("exit", "failed", "exit", "exit"));

    // While paused, the outcomes are held back. Closing comes first here and the rewards follow,
    // yet after the pause the reward runs before "closed", once, and with the last amount, 2.5.
    Application::SetPaused(true);
    advert->onClosed();
    advert->onUserEarnedReward("coins", 1);
    advert->onUserEarnedReward("coins", 2.5);
    EXPECT_THAT(Marks(), IsEmpty());
    Application::SetPaused(false);
    Step();
    // The outcome has already run, so a late reward for 3 has nobody left to tell.
    advert->onUserEarnedReward("coins", 3);
    EXPECT_THAT(Marks(), ElementsAre("earned 2.5", "closed"));
    // Three shows: the one that failed and the two after it. Of the four loads, the first two are
    // the start and the retry; the failed show and the closed one add two more.
    EXPECT_EQ(std::pair(advert->shows, advert->loads), std::pair(3, 4));
}

TEST_F(ServicesTest, WithoutItsUnitAssetNoAdvertIsMadeAndAShowFails) {
    // Puts an asset of another class under the expected name, so the lookup finds something but
    // cannot use it.
    AddContent("AdsAsset", R"({"asset": {"type": "Ostwick.AppsFlyer.AppsFlyerAsset"}})");
    const auto service = Plug<AdvertService, ScriptedAdverts>();
    SignalUpdatesDone();
    EXPECT_FALSE(service->advert);
    AdvertGraph()();
    EXPECT_THAT(Marks(), ElementsAre("failed", "exit"));
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("is no Ostwick.Adverts.AdsAsset")));
}

TEST_F(ServicesTest, ALoadedOrOpeningAdvertIsOnlyLogged) {
    const auto service = Plug<AdvertService, ScriptedAdverts>();
    SignalUpdatesDone();
    const auto advert = service->advert;
    const auto show = AdvertGraph();
    TakeInfos();
    advert->onLoaded();
    advert->loaded = true;
    show();
    advert->onOpening();
    advert->onUserEarnedReward("gems", 4);
    advert->onClosed();
    Step(3);

    std::vector<std::string> events;
    std::vector<std::string> marks;
    // Reading the log empties it, so one pass has to sort its lines into marks and events.
    for (const std::string& line : TakeInfos()) {
        if (line.starts_with("> "))
            marks.push_back(line.substr(2));
        else if (line.find("event received") != std::string::npos)
            events.push_back(line);
    }
    // A reward and a close are each logged in two numbered stages; loading and opening leave a
    // single line and no mark.
    EXPECT_THAT(events,
                ElementsAre("HandleRewardedAdLoaded event received", "HandleRewardedAdOpening event received",
                            "1 HandleRewardedAdRewarded event received for ",
                            "2 HandleRewardedAdRewarded event received for 4 gems",
                            "1 HandleRewardedAdClosed event received", "2 HandleRewardedAdClosed event received"));
    EXPECT_THAT(marks, ElementsAre("exit", "earned 4", "closed"));
    // Closing asks for the next advert, hence the second load; the loaded and opening events do
    // not.
    EXPECT_EQ(std::pair(advert->shows, advert->loads), std::pair(1, 2));
}

TEST_F(ServicesTest, TheDevelopmentDialogKeepsWhatItIsGivenAndRunsOnlyItsOwnCallbacks) {
    AdvertsController::Show();
    const auto window = SceneManager::FindComponent<UIFakeAdvertWindow>();
    std::string heard;
    /// Its texts, its three flags and what its callbacks did since the last look.
    const auto look = [&] {
        const Type& type = window->GetType();
        const auto text = [&](const char* name) { return type.FindMember(name)->Get(window).As<std::string>(); };
        const auto flag = [&](const char* name) { return type.FindMember(name)->Get(window).As<bool>() ? '1' : '0'; };
        // Gives query, ok, cancel and selected texts, then the cancel, dropdown-enabled and
        // dropdown-open flags, then what was heard. The exchange empties `heard`, so a row shows
        // only the callbacks run by its own step.
        return fmt::format("{}|{}|{}|{}|{}{}{}|{}", text("m_QueryText"), text("m_OkText"), text("m_CancelText"),
                           text("m_LastSelectedOptionText"), flag("m_CancelEnabled"), flag("m_DropdownEnabled"),
                           flag("m_DoDropdown"), std::exchange(heard, ""));
    };
    const Callback<> onOk = [&] { heard += "ok"; };
    const Callback<> onCancel = [&] { heard += "cancel"; };
    const Callback<int> onDropdown = [&](int index) { heard += fmt::format("option {}", index); };
    struct Case {
        std::function<void()> run;
        const char* after;
    };
    // The rows form one sequence, each starting from the state the last one left. Assigning
    // callbacks enables cancel and dropdown according to which were given: 010 with a dropdown
    // callback, 100 with a cancel callback. New options select the first, but an empty list keeps
    // "one". Choosing an option closes the dropdown, even when no callback is set, and a button
    // whose callback is null does nothing.
    const Case cases[] = {
        {[] {}, "|Ok|Close||000|"},
        {[&] { window->ConfigureMainDialogText("Watch?", "Yes", "Skip"); }, "Watch?|Yes|Skip||000|"},
        {[&] { window->AssignCallbacks(onOk, nullptr, onDropdown); }, "Watch?|Yes|Skip||010|"},
        {[&] { window->ConfigureDropdownOptions({"one", "two"}); }, "Watch?|Yes|Skip|one|010|"},
        {[&] { window->ConfigureDropdownOptions({}); }, "Watch?|Yes|Skip|one|010|"},
        {[&] { window->DoDropDown(); }, "Watch?|Yes|Skip|one|011|"},
        {[&] { window->OnDropdown(1, "two"); }, "Watch?|Yes|Skip|two|010|option 1"},
        {[&] { window->OnOkClicked(); }, "Watch?|Yes|Skip|two|010|ok"},
        {[&] { window->OnCancelClicked(); }, "Watch?|Yes|Skip|two|010|"},
        {[&] { window->AssignCallbacks(nullptr, onCancel, nullptr); }, "Watch?|Yes|Skip|two|100|"},
        {[&] { window->OnCancelClicked(); }, "Watch?|Yes|Skip|two|100|cancel"},
        {[&] { window->DoDropDown(); }, "Watch?|Yes|Skip|two|101|"},
        {[&] { window->OnDropdown(0, "one"); }, "Watch?|Yes|Skip|one|100|"},
        {[&] { window->OnOkClicked(); }, "Watch?|Yes|Skip|one|100|"},
    };
    for (size_t step = 0; step < std::size(cases); ++step) {
        cases[step].run();
        // The row's index is printed on a mismatch; the first one reported is the one to look at,
        // since later rows build on it.
        EXPECT_EQ(look(), cases[step].after) << step;
    }
}

TEST_F(ServicesTest, EachSocialLoginAsksForItsPermissionsAndAnyAnswerEndsTheWait) {
    const auto service = Plug<SocialService, ScriptedSocial>();
    std::string heard;
    const Callback<> first = [&] { heard += "first "; };
    const Callback<> second = [&] { heard += "second "; };
    FacebookController::OnInitialize() += first;
    FacebookController::OnInitialize() += second;
    // Removing one of two handlers must leave the other, so the count read below through
    // reflection is 1.
    FacebookController::OnInitialize() -= first;
    const Member& waiting = *Type::Find("FacebookController")->FindMember("OnInitialize");
    EXPECT_EQ(waiting.Get(Value()).As<Callback<>>().Count(), 1);
    FacebookController::OnInitComplete();
    // The first completion calls the handlers and empties the list, so the second finds nobody:
    // "second " is heard once.
    FacebookController::OnInitComplete();
    EXPECT_EQ(heard, "second ");
    EXPECT_FALSE(FacebookController::OnInitialize());

    heard.clear();
    FacebookController::FacebookConnect(first);
    EXPECT_EQ(Type::Find("FacebookController")->FindMember("OnConnectResponse")->Get(Value()).As<Callback<>>().Count(),
              1);
    // Asks again with the publish permission while `first` is still waiting, so the answers below
    // go through the later login's callback.
    FacebookController::CallFBLoginForPublish();
    EXPECT_THAT(service->logIns,
                ElementsAre("read public_profile user_friends email gaming_profile gaming_user_picture",
                            "publish publish_actions"));
    // An error ends the wait just as a success would. The success that follows finds no waiter, so
    // `first` is heard once.
    service->answer(SocialService::LoginResult::Error);
    service->answer(SocialService::LoginResult::Success);
    EXPECT_EQ(heard, "first ");
}

TEST_F(ServicesTest, TheDevelopmentWindowStopsTimeAndRewardsOnce) {
    std::vector<std::string> heard;
    // A scale other than 1 shows later that the window restores the previous value and not a
    // default.
    Time::SetTimeScale(0.5f);
    AdvertsController::Show();
    const auto window = SceneManager::FindComponent<UIFakeAdvertWindow>();
    window->SetOutcomeCallbacks(
        [&](const AdvertsReward& reward) { heard.push_back(Format("{0} {1}", reward.Type, reward.Amount)); },
        [&] { heard.emplace_back("closed"); });
    // Nothing may be reported in the first 4.9 seconds; a second later the window has stopped game
    // time.
    StepSeconds(4.9f);
    EXPECT_THAT(heard, IsEmpty());
    StepSeconds(1);
    EXPECT_EQ(Time::TimeScale(), 0);

    constexpr Vector2 closeButton = {640, 426};
    // A click takes a press and a release, each seen in a step of its own.
    for (const auto kind : {Input::PointerAction::Kind::Down, Input::PointerAction::Kind::Up}) {
        Input::Feed(Input::PointerAction{kind, closeButton});
        Step();
    }
    // One click gives the reward first and then the close, each a single time.
    EXPECT_THAT(heard, ElementsAre("Reward 10", "closed"));
    EXPECT_EQ(Time::TimeScale(), 0.5f);
}

TEST_F(ServicesTest, AttributionStartsWithItsAccountAndFlattensEvents) {
    const auto service = Plug<AttributionService, ScriptedAttribution>();
    SignalUpdatesDone();
    // The second value is plain text, not an object. Its event is not sent and one failure is
    // logged, but the node still goes on to "exit", so there are two marks for one sent event.
    for (const std::string values :
         {R"({"json": {"a": 3, "b": 0.5, "c": true, "d": null, "e": [1], "f": "x"}})", R"("text")"}) {
        GraphAround(R"("it": {"type": "Ostwick.AppsFlyer.VisualScripting.AppsFlyerSendEvent",
            "inputs": {"eventName": "won", "eventValues": )" +
                    values + R"(}, "next": {"exit": "exit.enter"}},)" + Mark("exit"))();
    }
    // Nested values have no flat form: the array under "e" becomes empty text, whereas null is
    // written out and true becomes "True". The account is passed before the start, and the start
    // precedes the event.
    EXPECT_THAT(service->calls, ElementsAre("key app", "start", "won a=3 b=0.5 c=True d=null e= f=x"));
    EXPECT_THAT(Marks(), SizeIs(2));
    EXPECT_THAT(TakeFailures(), SizeIs(1));
    // The kit's own failure is logged and not passed on.
    EXPECT_NO_THROW(Ostwick::AppsFlyer::AppsFlyerController::Instance()->SendEvent("refused", JsonNode::NewObject()));
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("The kit refused the event.")));
}

TEST_F(ServicesTest, EachSocialWaiterIsCalledOnceAndMayRetryFromItsCallback) {
    const auto service = Plug<SocialService, ScriptedSocial>();
    FacebookController::InitFB();
    const auto wait = GraphAround(
        R"("it": {"type": "FacebookWaitInitialization", "next": {"onComplete": "ready.enter"}},)" + Mark("ready"));
    wait();
    EXPECT_THAT(Marks(), IsEmpty());
    // Hiding and showing the game is no end of the initialisation.
    service->gameShown(false);
    service->gameShown(true);
    EXPECT_THAT(Marks(), IsEmpty());
    // Set before the completion is reported, because from then on the service has to count as
    // initialised.
    service->initialized = true;
    service->finishInitializing();
    // Entered after the initialisation is over, this wait completes at once; with the earlier one
    // that makes two marks.
    wait();
    EXPECT_THAT(Marks(), ElementsAre("ready", "ready"));

    const auto logIn = LoginGraph();
    logIn();
    logIn();
    // Besides two waiting graphs, a third waiter starts the login again from inside its own
    // callback.
    FacebookController::FacebookConnect(logIn);
    service->answer(SocialService::LoginResult::Cancelled);
    // Cancelling releases both graphs with an empty id. The retry begun during that answer is not
    // finished by the same answer: it waits for the next one.
    EXPECT_THAT(Marks(), ElementsAre("user ", "user "));
    service->token = {"secret", "7"};
    service->answer(SocialService::LoginResult::Success);
    // With a token already there, the graph completes without a further answer from the service.
    // So one "user 7" comes from the retry and one from this call.
    logIn();
    EXPECT_THAT(Marks(), ElementsAre("user 7", "user 7"));
}

TEST_F(ServicesTest, ThePresenceUserArrivesWithItsExactId) {
    Plug<PresenceService, ScriptedPresence>();
    Settings::SetString("DiscordApplicationId", "42");
    PresenceGraph()();
    // The id appears with all its digits, which holds only if it stays a whole number on the way
    // from the service to the text. The mark is waited for, since the answer comes when the
    // client's callbacks are run.
    EXPECT_THAT(Marks(1), ElementsAre(R"(user {"id":9007199254740993,"name":"ann","avatar":"hash"})"));
    EXPECT_THAT(TakeFailures(), ElementsAre("Everything is fine!"));
}

} // namespace
} // namespace Karvo::Testing
