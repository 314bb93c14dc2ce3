#pragma once

#include "engine/core/callback.h"
#include "engine/core/hooks.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The outside services. A provider is called on the main thread and calls back there.
namespace Zendra {

/// One slot for rewarded videos, which is loaded, shown and loaded again.
class RewardedAdvert : public Object {
public:
    Callback<> onLoaded;
    /// With the reason.
    Callback<std::string> onFailedToLoad;
    Callback<> onOpening;
    Callback<std::string> onFailedToShow;
    /// With the reward's type and amount.
    Callback<std::string, double> onUserEarnedReward;
    Callback<> onClosed;

    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class AdvertService : public Object {
public:
    static Ref<AdvertService> NewOffline();

    virtual Ref<RewardedAdvert> CreateRewardedAdvert(const std::string& unitId) = 0;
};

class AttributionService : public Object {
public:
    using Parameters = std::map<std::string, std::string>;

    static Ref<AttributionService> NewOffline();

    virtual void Initialize(const std::string& developerKey, const std::string& applicationId) = 0;
    virtual void Start() = 0;
    virtual void SendEvent(const std::string& name, const Parameters& parameters) = 0;
};

class SocialService : public Object {
public:
    enum class LoginResult { Success, Cancelled, Error };
    enum class PermissionKind { Read, Publish };

    struct AccessToken {
        std::string text;
        std::string userId;
    };

    static Ref<SocialService> NewOffline();

    /// `onGameShown` hears when the service covers the game (false) and uncovers it (true).
    virtual void Initialize(Callback<> onComplete, Callback<bool> onGameShown) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void LogIn(PermissionKind kind, const std::vector<std::string>& permissions,
                       Callback<LoginResult> onResult) = 0;
    virtual void LogOut() = 0;
    virtual std::optional<AccessToken> CurrentAccessToken() const = 0;
};

/// The link to the chat program, for one application. It calls back only from inside `RunCallbacks`.
class PresenceClient : public Object {
public:
    static constexpr int Success = 0;

    struct Activity {
        std::string state;
        std::string details;
    };

    struct User {
        int64_t id = 0;
        std::string name;
        std::string avatar;
    };

    Callback<> onCurrentUserUpdate;

    virtual void UpdateActivity(const Activity& activity, Callback<int> onResult) = 0;
    virtual User CurrentUser() const = 0;
    virtual void RunCallbacks() = 0;
};

class PresenceService : public Object {
public:
    static Ref<PresenceService> NewOffline();

    virtual Ref<PresenceClient> CreateClient(int64_t applicationId) = 0;
};

/// The provider of a service in this boot. To plug one in, assign to it in an early start-up hook. The default is
/// offline: it says so in the log whenever it is asked for something, and never reports a success.
template <class Service>
Ref<Service>& Provider() {
    static PerBoot<Ref<Service>> provider;
    if (!*provider)
        *provider = Service::NewOffline();
    return *provider;
}

} // namespace Zendra
