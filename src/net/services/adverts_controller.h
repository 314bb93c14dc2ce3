#pragma once

#include "engine/services/services.h"
#include "net/services/service_controller.h"

namespace Ostwick::Adverts {

/// The advertising network's unit ids; the content "AdsAsset".
class AdsAsset final : public Asset {
public:
    const std::string& Android_AdUnitId() const { return _android_AdUnitId; }
    const std::string& Ios_AdUnitId() const { return _ios_AdUnitId; }

private:
    static const Registration registered;

    std::string _android_AdUnitId;
    std::string _ios_AdUnitId;
};

struct AdvertsReward {
    std::string Type;
    double Amount = 0;
};

/// Keeps one rewarded advert loaded and shows it. There is one current show: a new one replaces the callbacks of the
/// last, and each callback runs at most once. A reward and a close wait while the application is paused.
class AdvertsController final : public ServiceController<AdvertsController> {
public:
    static constexpr const char* ObjectName = "AdvertsController";

    static void StaticInitialization();

    /// Without a loaded advert, `onFailedReward` runs before this returns.
    static void Show(Callback<AdvertsReward> onEarnedReward, Callback<> onFailedReward, Callback<> onCloseReward);
    /// Opens the development window, with the stored callbacks, in place of an advert.
    static void Show();
    static void UserChoseToWatchAd();
    static bool RewardIsLoaded();

    void RunInit() override;
    /// The asset is absent when it cannot be loaded.
    void LoadAdsUnitIdAsset(const Callback<Ref<AdsAsset>>& callback);
    void RequestLoadAd();

private:
    static const Registration registered;

    void OnApplicationPause(bool paused) override { _isPaused = paused; }
    void Update() override;

    void CreateAdvert(const Ref<AdsAsset>& asset);
    Routine WaitSecond();
    void RunUnlessPaused(Callback<>& pending);

    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward(const std::string& type, double amount);
    void HandleRewardedAdClosed();

    Ref<RewardedAdvert> _rewardedAd;
    bool _isPaused = false;
    Callback<> _onHandleRewardedAdClosedAction;
    Callback<> _onHandleUserEarnedRewardAction;
};

} // namespace Ostwick::Adverts
