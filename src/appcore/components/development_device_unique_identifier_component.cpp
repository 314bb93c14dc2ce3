#include "appcore/components/development_device_unique_identifier_component.h"

namespace Ostwick::ApplicationCore {
namespace {

using Self = DevelopmentDeviceUniqueIdentifierComponent;

PerBoot<Ref<Self>> instance;

const StartupHook startup(StartupPhase::BeforeSplashScreen, Self::StaticInitialization);

} // namespace

const Registration DevelopmentDeviceUniqueIdentifierComponent::registered =
    Class<Self>("Ostwick.ApplicationCore.DevelopmentDeviceUniqueIdentifierComponent")
        .Field("_additionDeviceId", &Self::_additionDeviceId)
        .Property("additionDeviceId", &Self::AdditionDeviceId)
        .Property("Instance", &Self::Instance);

Ref<Self> DevelopmentDeviceUniqueIdentifierComponent::Instance() {
    return *instance;
}

void DevelopmentDeviceUniqueIdentifierComponent::StaticInitialization() {
    *instance = nullptr;
}

void DevelopmentDeviceUniqueIdentifierComponent::Awake() {
    *instance = this;
}

} // namespace Ostwick::ApplicationCore
