/*
 * Loads a rewarded advert and turns its service events into the callbacks of the current show.
 * RunInit loads the unit asset, then CreateAdvert attaches the handlers and asks for the first
 * load; a failed load, a failed show and a close each lead to another. Show puts the caller's
 * callbacks into per-boot state, from which the handlers take them. Earned and closed events are
 * held in two pending fields while the controller is paused, and Update runs them afterwards.
 */
#include "net/services/adverts_controller.h"

#include "net/services/fake_advert_window.h"
#include "shell/content/asset_reference_ext.h"

namespace Ostwick::Adverts {
namespace {

constexpr double RetrySeconds = 20;

/// Each callback is taken before it runs, since it may begin the next show.
struct CurrentShow {
    Callback<AdvertsReward> onEarnedReward;
    Callback<> onFailedReward;
    Callback<> onCloseReward;
};

PerBoot<CurrentShow> show;

const StartupHook reset(StartupPhase::BeforeSplashScreen, &AdvertsController::StaticInitialization);
const StartupHook create(StartupPhase::AfterSceneLoad, &AdvertsController::StaticInitializationAfterSceneLoad);

const auto registeredReward = Class<AdvertsReward>("Ostwick.Adverts.AdvertsReward")
                                  .Field("Type", &AdvertsReward::Type)
                                  .Field("Amount", &AdvertsReward::Amount);

} // namespace

const Registration AdsAsset::registered = Class<AdsAsset>("Ostwick.Adverts.AdsAsset")
                                              .Category("Ostwick/Adverts/AdsAsset")
                                              .Field("_android_AdUnitId", &AdsAsset::_android_AdUnitId)
                                              .Field("_ios_AdUnitId", &AdsAsset::_ios_AdUnitId)
                                              .Property("android_AdUnitId", &AdsAsset::Android_AdUnitId)
                                              .Property("ios_AdUnitId", &AdsAsset::Ios_AdUnitId);

const Registration AdvertsController::registered =
    Class<AdvertsController>("Ostwick.Adverts.AdvertsController")
        .State("rewardedAd", &AdvertsController::_rewardedAd)
        .State("_isPaused", &AdvertsController::_isPaused)
        .State("_onHandleRewardedAdClosedAction", &AdvertsController::_onHandleRewardedAdClosedAction)
        .State("_onHandleUserEarnedRewardAction", &AdvertsController::_onHandleUserEarnedRewardAction)
        .Property("instance", &Instance)
        .Method("StaticInitialization", &StaticInitialization)
        .Method("StaticInitializationAfterSceneLoad", &StaticInitializationAfterSceneLoad)
        .Method("Show", static_cast<void (*)()>(&Show))
        .Method("Show", static_cast<void (*)(Callback<AdvertsReward>, Callback<>, Callback<>)>(&Show))
        .Method("UserChoseToWatchAd", &UserChoseToWatchAd)
        .Method("RewardIsLoaded", &RewardIsLoaded)
        .Method("RunInit", &AdvertsController::RunInit)
        .Method("LoadAdsUnitIdAsset", &AdvertsController::LoadAdsUnitIdAsset)
        .Method("RequestLoadAd", &AdvertsController::RequestLoadAd);

void AdvertsController::StaticInitialization() {
    *show = {};
    ServiceController::StaticInitialization();
}

// Overwrites the callbacks of an earlier show; those that have not run by then are dropped without
// a call.
void AdvertsController::Show(Callback<AdvertsReward> onEarnedReward, Callback<> onFailedReward,
                             Callback<> onCloseReward) {
    *show = {std::move(onEarnedReward), std::move(onFailedReward), std::move(onCloseReward)};
    UserChoseToWatchAd();
}

// Opens the fake window instead of a service advert. It passes on the earned and closed callbacks
// that `show` holds at that moment and leaves them there; the failure callback is not used.
void AdvertsController::Show() {
    CreatePersistent<UIFakeAdvertWindow>("UIFakeAdvertWindow")
        ->SetOutcomeCallbacks(show->onEarnedReward, show->onCloseReward);
}

void AdvertsController::UserChoseToWatchAd() {
    // Without an advert (the service has not started, or its unit asset did not load) the show fails as one that
    // has not loaded yet, so that the caller always hears an outcome rather than waiting for ever.
    const bool succeeded = Log::Guard(nullptr, [] {
        // The check rules out an absent advert, and the extra Ref holds the advert for the length
        // of its Show, even if _rewardedAd is replaced meanwhile. The other branch takes all three
        // callbacks at once, so the show is over before its failure is told and a new show begun
        // in that callback is not wiped.
        if (RewardIsLoaded())
            Ref(Instance()->_rewardedAd)->Show();
        else
            std::exchange(*show, {}).onFailedReward();
    });
    if (!succeeded)
        Log::Info("AdvertsController UserChoseToWatchAd 1-3 instance = " + Instance()->ToString());
}

// False both when no advert has been made and when one is still loading; callers cannot tell the
// two apart.
bool AdvertsController::RewardIsLoaded() {
    const Ref<RewardedAdvert> advert = Instance()->_rewardedAd;
    return advert && advert->IsLoaded();
}

// The asset arrives through a callback, so there may be no advert yet when this returns.
void AdvertsController::RunInit() {
    LoadAdsUnitIdAsset({this, &AdvertsController::CreateAdvert});
}

void AdvertsController::LoadAdsUnitIdAsset(const Callback<Ref<AdsAsset>>& callback) {
    AssetReferenceExt::PerfectLoadAssetAsync<AdsAsset>(New<AssetReference>("AdsAsset"), callback);
}

void AdvertsController::CreateAdvert(const Ref<AdsAsset>& asset) {
    // The controller may be gone by the time the asset arrives. Without an asset _rewardedAd stays
    // null, and RewardIsLoaded goes on answering false.
    if (!asset || IsDestroyed())
        return;
    _rewardedAd = Provider<AdvertService>()->CreateRewardedAdvert(asset->Android_AdUnitId());
    // The handlers are attached before the first load is requested, so that its outcome cannot be
    // missed.
    _rewardedAd->onLoaded += {this, &AdvertsController::HandleRewardedAdLoaded};
    _rewardedAd->onFailedToLoad += {this, &AdvertsController::HandleRewardedAdFailedToLoad};
    _rewardedAd->onOpening += {this, &AdvertsController::HandleRewardedAdOpening};
    _rewardedAd->onFailedToShow += {this, &AdvertsController::HandleRewardedAdFailedToShow};
    _rewardedAd->onUserEarnedReward += {this, &AdvertsController::HandleUserEarnedReward};
    _rewardedAd->onClosed += {this, &AdvertsController::HandleRewardedAdClosed};
    RequestLoadAd();
}

// Needs the advert that CreateAdvert makes. The handlers that call this are attached to that
// advert, so for them it exists.
void AdvertsController::RequestLoadAd() {
    _rewardedAd->Load();
}

Routine AdvertsController::WaitSecond() {
    // Waits 20 seconds. A load that fails again starts another wait through
    // HandleRewardedAdFailedToLoad, so attempts go on until one succeeds.
    co_await WaitForSeconds(RetrySeconds);
    RequestLoadAd();
}

void AdvertsController::Update() {
    // Earned goes before closed: if a pause held both back, the caller hears of the reward before
    // the end of the show.
    RunUnlessPaused(_onHandleUserEarnedRewardAction);
    RunUnlessPaused(_onHandleRewardedAdClosedAction);
}

void AdvertsController::RunUnlessPaused(Callback<>& pending) {
    // Empties the field before the call, so an action runs once even if it leads back here. Most
    // frames find nothing pending, which relies on an empty Callback being callable.
    if (!_isPaused)
        std::exchange(pending, nullptr)();
}

// Only logs, as RewardIsLoaded asks the advert itself and needs no flag from here.
void AdvertsController::HandleRewardedAdLoaded() {
    Log::Info("HandleRewardedAdLoaded event received");
}

void AdvertsController::HandleRewardedAdFailedToLoad(const std::string& message) {
    Log::Info("HandleRewardedAdFailedToLoad event received with message: " + message);
    StartCoroutine(WaitSecond());
}

void AdvertsController::HandleRewardedAdOpening() {
    Log::Info("HandleRewardedAdOpening event received");
}

void AdvertsController::HandleRewardedAdFailedToShow(const std::string& message) {
    Log::Info("HandleRewardedAdFailedToShow event received with message: " + message);
    // Runs at once even while paused, unlike the earned and closed outcomes. The other two
    // callbacks stay in `show` until the next show replaces them.
    std::exchange(show->onFailedReward, nullptr)();
    RequestLoadAd();
}

void AdvertsController::HandleUserEarnedReward(const std::string& type, double amount) {
    Log::Info("1 HandleRewardedAdRewarded event received for ");
    // Copies type and amount, because the action may run in a later frame, when the referenced
    // text may be gone. The caller's callback is looked up when the action runs, not when the
    // event arrives.
    _onHandleUserEarnedRewardAction = [type, amount] {
        Log::Info("2 HandleRewardedAdRewarded event received for " + Text::FromNumber(amount) + " " + type);
        std::exchange(show->onEarnedReward, nullptr)({type, amount});
    };
    RunUnlessPaused(_onHandleUserEarnedRewardAction);
}

void AdvertsController::HandleRewardedAdClosed() {
    Log::Info("1 HandleRewardedAdClosed event received");
    const auto close = [this] {
        Log::Info("2 HandleRewardedAdClosed event received");
        std::exchange(show->onCloseReward, nullptr)();
        // Part of the held action, so a close delayed by a pause delays the next load as well.
        RequestLoadAd();
    };
    _onHandleRewardedAdClosedAction = {this, close};
    RunUnlessPaused(_onHandleRewardedAdClosedAction);
}

} // namespace Ostwick::Adverts
