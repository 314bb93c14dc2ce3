#include "shell/app/system_base.h"

#include "shell/app/app.h"

namespace Quarnel {
namespace {

const auto registeredWaiter =
    Class<WaitCompleteSystem>("Quarnel.WaitCompleteSystem").Field("isCompleted", &WaitCompleteSystem::isCompleted);

} // namespace

const Registration SystemBase::registered = Class<SystemBase>("Quarnel.SystemBase")
                                                .State("_autoStart", &SystemBase::_autoStart)
                                                .Method("Initialize", &SystemBase::Initialize)
                                                .Method("AutoStartDisable", &SystemBase::AutoStartDisable);

void SystemBase::OnEnable() {
    App::AddSystem(this);
}

void SystemBase::OnDisable() {
    App::RemoveSystem(this);
}

Task<> WaitCompleteSystem::Initialize() {
    while (!isCompleted)
        co_await NextFrame();
}

} // namespace Quarnel
