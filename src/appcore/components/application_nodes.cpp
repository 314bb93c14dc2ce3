#include "appcore/components/development_device_unique_identifier_component.h"
#include "engine/services/device.h"
#include "engine/ui/toggle.h"

namespace Ostwick::ApplicationCore {
namespace {

class ApplicationCoreDeviceIdNode final : public Unit {
    void Definition() override {
        ValueOutput("deviceId", [](Flow&) {
            const auto development = DevelopmentDeviceUniqueIdentifierComponent::Instance();
            return Device::UniqueIdentifier() + (development ? development->AdditionDeviceId() : "");
        });
    }
};

class ToggleGroupGetActiveToggle final : public Unit {
    void Definition() override {
        auto toggleGroup = ValueInput<Ref<ToggleGroup>>("toggleGroup");
        GuardedOutput("toggle", Ref<Toggle>(), [=](Flow& flow) {
            const Ref<ToggleGroup> group = flow.Get(toggleGroup);
            const Ref<Toggle> toggle = group ? group->ActiveToggle() : nullptr;
            if (!group)
                Log::Error("ToggleGroupGetActiveToggle: toggleGroup == null", flow.GetGameObject());
            else if (!toggle)
                Log::Error("ToggleGroupGetActiveToggle: activeTogglesArray.Length == 0", flow.GetGameObject());
            return toggle;
        });
    }
};

constexpr std::string_view category = "_Ostwick/ApplicationCore";

const Registration registered[] = {
    Node<ApplicationCoreDeviceIdNode>("Ostwick.ApplicationCore.ApplicationCoreDeviceIdNode")
        .Title("SystemInfo.DeviceId")
        .Category(category),
    Node<ToggleGroupGetActiveToggle>("Ostwick.ApplicationCore.ToggleGroupGetActiveToggle")
        .Title("BetterToggleGroupGetActiveToggle")
        .Category(category),
};

} // namespace
} // namespace Ostwick::ApplicationCore
