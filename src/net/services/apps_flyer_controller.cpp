/*
 * Starts the attribution service with the account from a content asset and passes events on to it.
 * Two startup hooks first clear the controller's instance and then make it after the scene has
 * loaded. RunInit loads the asset and hands it to StartService, while SendEvent, reached from code
 * or from the visual scripting node, turns the JSON members into text. Both paths end in
 * CallService, which keeps the service's exceptions from the caller.
 */
#include "net/services/apps_flyer_controller.h"

#include "engine/content/content.h"
#include "engine/services/services.h"

namespace Ostwick::AppsFlyer {
namespace {

// The provider is asked inside the try block, so a failure to obtain the service is logged just
// like a failure of the call itself.
void CallService(const std::function<void(AttributionService&)>& call) {
    try {
        call(*Provider<AttributionService>());
    } catch (...) {
        Log::Error(DescribeError());
    }
}

// A result that is not an AppsFlyerAsset starts nothing. Initialize has to come before Start, as
// it brings the key and the app id.
void StartService(const Ref<Asset>& loaded) {
    if (const auto account = loaded.Cast<AppsFlyerAsset>()) {
        CallService([&](AttributionService& service) {
            service.Initialize(account->DevKey(), account->AppID());
            service.Start();
        });
    }
}

// Null becomes "null" and true becomes "True", with a capital. A number that is not an integer,
// such as 1.5, goes through FromNumber; an integer takes the AsText path with the strings.
std::string ParameterText(const JsonNode& value) {
    if (value.IsNull())
        return "null";
    if (value.IsBool())
        return value.AsBool() ? "True" : "False";
    return value.IsNumber() && !value.IsInteger() ? Text::FromNumber(value.AsDouble()) : value.AsText();
}

class AppsFlyerSendEvent final : public Unit {
    void Definition() override {
        auto eventNameInput = ValueInput<std::string>("eventName", "");
        auto eventValuesInput = ValueInput<Value>("eventValues", nullptr);
        GuardedAction("enter", "exit", [=](Flow& flow) {
            const std::string name = flow.Get(eventNameInput);
            const auto values = flow.Get(eventValuesInput).As<JsonNode>();
            AppsFlyerController::Instance()->SendEvent(name, values);
        });
    }
};

const StartupHook reset(StartupPhase::BeforeSplashScreen, &AppsFlyerController::StaticInitialization);
const StartupHook create(StartupPhase::AfterSceneLoad, &AppsFlyerController::StaticInitializationAfterSceneLoad);

const Registration registeredTypes[] = {
    Class<AppsFlyerController>("Ostwick.AppsFlyer.AppsFlyerController")
        .Property("instance", &AppsFlyerController::Instance)
        .Method("StaticInitialization", &AppsFlyerController::StaticInitialization)
        .Method("StaticInitializationAfterSceneLoad", &AppsFlyerController::StaticInitializationAfterSceneLoad)
        .Method("RunInit", &AppsFlyerController::RunInit)
        .Method("SendEvent", &AppsFlyerController::SendEvent),
    Node<AppsFlyerSendEvent>("Ostwick.AppsFlyer.VisualScripting.AppsFlyerSendEvent")
        .Title("AppsFlyer.SendEvent")
        .Category("_Ostwick/AppsFlyer"),
};

} // namespace

const Registration AppsFlyerAsset::registered = Class<AppsFlyerAsset>("Ostwick.AppsFlyer.AppsFlyerAsset")
                                                    .Category("Ostwick/AppsFlyer/AppsFlyerAsset")
                                                    .Field("_devKey", &AppsFlyerAsset::_devKey)
                                                    .Field("_appID", &AppsFlyerAsset::_appID)
                                                    .Property("devKey", &AppsFlyerAsset::DevKey)
                                                    .Property("appID", &AppsFlyerAsset::AppID);

void AppsFlyerController::RunInit() {
    Content::Load<Asset>("AppsFlyerAsset").OnResult(&StartService);
}

void AppsFlyerController::SendEvent(const std::string& eventName, const JsonNode& eventValues) {
    // Checked outside CallService, so this error reaches the caller instead of ending in the log.
    if (!eventValues.IsObject())
        throw ArgumentError("The values of an attribution event must be a JSON object.");
    AttributionService::Parameters parameters;
    for (const auto& [key, value] : eventValues.Members())
        parameters[key] = ParameterText(value);
    CallService([&](AttributionService& service) { service.SendEvent(eventName, parameters); });
}

} // namespace Ostwick::AppsFlyer
