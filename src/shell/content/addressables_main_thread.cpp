#include "shell/content/addressables_main_thread.h"

namespace Ostwick::Addressables {
namespace {

PerBoot<Ref<AddressablesMainThread>> instance;

const StartupHook createRunner(StartupPhase::BeforeSceneLoad, &AddressablesMainThread::Init);
const ShutdownHook dropPending([] { AddressablesMainThread::OnUpdateOneTime.Take(); });

const auto registered = Class<AddressablesMainThread>("Ostwick.Addressables.AddressablesMainThread")
                            .Method("Init", &AddressablesMainThread::Init)
                            .Property("Instance", &AddressablesMainThread::Instance);

} // namespace

void AddressablesMainThread::Init() {
    OnUpdateOneTime.Take();
    *instance = nullptr;
    Instance();
}

Ref<AddressablesMainThread> AddressablesMainThread::Instance() {
    if (!*instance)
        *instance = CreatePersistent<AddressablesMainThread>("AddressablesMainThread");
    return *instance;
}

} // namespace Ostwick::Addressables
