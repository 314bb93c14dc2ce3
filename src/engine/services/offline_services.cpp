#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/services/services.h"

#include <fmt/format.h>

namespace Zendra {
namespace {

constexpr const char* AdvertsOffline = "The advert service is offline.";

class OfflineAdvert final : public RewardedAdvert {
    void Load() override {
        // Posted, so the failure arrives after Load has returned. The handler is looked up only
        // then, and one assigned just after the call is still heard.
        MainThread::Post({this, [this] { onFailedToLoad(AdvertsOffline); }});
    }
    bool IsLoaded() const override { return false; }
    void Show() override { onFailedToShow(AdvertsOffline); }
};

class OfflineAdverts final : public AdvertService {
    Ref<RewardedAdvert> CreateRewardedAdvert(const std::string&) override { return New<OfflineAdvert>(); }
};

class OfflineAttribution final : public AttributionService {
    void Initialize(const std::string&, const std::string&) override {}
    void Start() override { Log::Info("The attribution service is offline: nothing is reported."); }
    void SendEvent(const std::string& name, const Parameters&) override {
        Log::Info(fmt::format("The attribution service is offline: \"{}\" was not sent.", name));
    }
};

/// It does initialise, so that nobody waits for that for ever; every login fails.
class OfflineSocial final : public SocialService {
    void Initialize(Callback<> onComplete, Callback<bool>) override {
        // Set before the callback, which runs inside this call and may ask IsInitialized.
        _initialized = true;
        onComplete();
    }
    bool IsInitialized() const override { return _initialized; }
    bool IsLoggedIn() const override { return false; }
    void LogIn(PermissionKind, const std::vector<std::string>&, Callback<LoginResult> onResult) override {
        Log::Info("The social service is offline: nobody can log in.");
        MainThread::Post([onResult] { onResult(LoginResult::Error); });
    }
    void LogOut() override {}
    std::optional<AccessToken> CurrentAccessToken() const override { return std::nullopt; }

    bool _initialized = false;
};

class OfflinePresenceClient final : public PresenceClient {
    // Differs from PresenceClient::Success, which is all that a caller needs to test.
    static constexpr int Unavailable = 1;

    void UpdateActivity(const Activity&, Callback<int> onResult) override {
        Log::Info("The presence service is offline: the activity was not set.");
        // Adds to those already waiting, so that each update since the last RunCallbacks gets its
        // answer.
        _waiting += onResult;
    }
    User CurrentUser() const override { throw InvalidOperationError("The presence service is offline."); }
    // The list is emptied before it is called. A handler that calls UpdateActivity again is thus
    // queued for the next RunCallbacks and not lost.
    void RunCallbacks() override { std::exchange(_waiting, nullptr)(Unavailable); }

    Callback<int> _waiting;
};

class OfflinePresence final : public PresenceService {
    Ref<PresenceClient> CreateClient(int64_t) override { return New<OfflinePresenceClient>(); }
};

} // namespace

Ref<AdvertService> AdvertService::NewOffline() {
    return New<OfflineAdverts>();
}

Ref<AttributionService> AttributionService::NewOffline() {
    return New<OfflineAttribution>();
}

Ref<SocialService> SocialService::NewOffline() {
    return New<OfflineSocial>();
}

Ref<PresenceService> PresenceService::NewOffline() {
    return New<OfflinePresence>();
}

} // namespace Zendra
