#pragma once

#include "net/services/service_controller.h"

namespace Ostwick::AppsFlyer {

/// The account of the attribution service; the content "AppsFlyerAsset".
class AppsFlyerAsset final : public Asset {
public:
    const std::string& DevKey() const { return _devKey; }
    const std::string& AppID() const { return _appID; }

private:
    static const Registration registered;

    std::string _devKey;
    std::string _appID;
};

/// Starts the attribution service and sends it events. A failure of the service is logged and goes no further.
class AppsFlyerController final : public ServiceController<AppsFlyerController> {
public:
    static constexpr const char* ObjectName = "AppsFlyerController";

    void RunInit() override;
    /// Each member goes as its text, an array or an object as the empty one. An ArgumentError for anything but an
    /// object.
    void SendEvent(const std::string& eventName, const JsonNode& eventValues);
};

} // namespace Ostwick::AppsFlyer
