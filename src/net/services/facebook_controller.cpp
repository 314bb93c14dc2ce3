/*
 * Wraps the social service as free functions and keeps the callbacks of those who wait for it.
 * Startup clears the initialisation list and later calls InitFB, whose completion runs that list.
 * FacebookConnect adds to a second list, which HandleResult runs when a login is answered. Both
 * lists live in one per-boot state and are emptied before they run.
 */
#include "net/services/facebook_controller.h"

namespace Ostwick::Facebook::FacebookController {
namespace {

struct Waiting {
    Callback<> onInitialize;
    Callback<> onConnectResponse;
};

PerBoot<Waiting> waiting;

Ref<SocialService> Service() {
    return Provider<SocialService>();
}

// The member pointer picks which part of the token is copied out, so AccessToken and UserId share
// the test for a missing token.
std::optional<std::string> OfCurrentToken(std::string SocialService::AccessToken::* part) {
    const auto token = Service()->CurrentAccessToken();
    return token ? std::optional((*token).*part) : std::nullopt;
}

const StartupHook reset(StartupPhase::BeforeSplashScreen, &StaticInitializationBSS);
const StartupHook start(StartupPhase::AfterSceneLoad, &StaticInitialization);

const auto registered =
    StaticClass("FacebookController")
        .Property("FacebookIsInitialized", &FacebookIsInitialized)
        .Property("FacebookIsConnect", &FacebookIsConnect)
        .Property("AccessToken", &AccessToken)
        .Property("UserId", &UserId)
        .Property(
            "OnInitialize", &OnInitialize, +[](const Callback<>& callbacks) { OnInitialize() = callbacks; })
        .Property(
            "OnConnectResponse", +[] { return waiting->onConnectResponse; },
            +[](const Callback<>& callbacks) { waiting->onConnectResponse = callbacks; })
        .Method("StaticInitializationBSS", &StaticInitializationBSS)
        .Method("StaticInitialization", &StaticInitialization)
        .Method("InitFB", &InitFB)
        .Method("WaitFinishInitialization", &WaitFinishInitialization)
        .Method("OnInitComplete", &OnInitComplete)
        .Method("FacebookConnect", &FacebookConnect)
        .Method("FacebookDisconnect", &FacebookDisconnect)
        .Method("CallFBLogin", &CallFBLogin)
        .Method("CallFBLoginForPublish", &CallFBLoginForPublish)
        .Method("HandleResult", &HandleResult);

} // namespace

void StaticInitializationBSS() {
    waiting->onInitialize = nullptr;
}

void StaticInitialization() {
    InitFB();
}

void InitFB() {
    Service()->Initialize(&OnInitComplete, [](bool /*gameShown*/) {});
}

bool FacebookIsInitialized() {
    return Service()->IsInitialized();
}

bool FacebookIsConnect() {
    return Service()->IsLoggedIn();
}

std::optional<std::string> AccessToken() {
    return OfCurrentToken(&SocialService::AccessToken::text);
}

std::optional<std::string> UserId() {
    return OfCurrentToken(&SocialService::AccessToken::userId);
}

Callback<>& OnInitialize() {
    return waiting->onInitialize;
}

// A caller that comes too late for OnInitComplete is called at once, so it does not wait for a
// signal that has already passed.
void WaitFinishInitialization(const Callback<>& callback) {
    if (FacebookIsInitialized())
        callback();
    else
        waiting->onInitialize += callback;
}

// The list is taken out before it runs, so a callback added meanwhile goes into a fresh list and
// is not lost or run twice.
void OnInitComplete() {
    std::exchange(waiting->onInitialize, nullptr)();
}

void FacebookConnect(const Callback<>& callback) {
    if (FacebookIsConnect()) {
        callback();
        return;
    }
    // Stored before the login starts, so that an answer arriving during LogIn already finds it. If
    // two callers connect before an answer, each starts a login, but the first answer releases
    // both.
    waiting->onConnectResponse += callback;
    CallFBLogin();
}

void FacebookDisconnect() {
    Service()->LogOut();
}

void CallFBLogin() {
    Service()->LogIn(SocialService::PermissionKind::Read,
                     {"public_profile", "user_friends", "email", "gaming_profile", "gaming_user_picture"},
                     &HandleResult);
}

// Shares HandleResult with the read login, so its answer also releases callers waiting in
// FacebookConnect.
void CallFBLoginForPublish() {
    Service()->LogIn(SocialService::PermissionKind::Publish, {"publish_actions"}, &HandleResult);
}

// The outcome is not passed on: a cancelled or failed login runs the callbacks too, and a caller
// learns the state from FacebookIsConnect.
void HandleResult(SocialService::LoginResult /*result*/) {
    // Taken first: a callback may try to log in again.
    std::exchange(waiting->onConnectResponse, nullptr)();
}

} // namespace Ostwick::Facebook::FacebookController
