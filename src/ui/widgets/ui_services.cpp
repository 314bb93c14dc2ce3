#include "ui/widgets/ui_services.h"

#include "engine/ui/pointer_events.h"

namespace Ostwick::UI {
namespace {

PerBoot<Ref<UIUpdater>> instance;

const StartupHook initialize(StartupPhase::BeforeSplashScreen, &UIUpdater::StaticInitialization);

const Registration registered[] = {
    StaticClass("Ostwick.UI.UIExt")
        .Method("CheckPointerOnOverUI", &UIExt::CheckPointerOnOverUI)
        .Method("CheckPointOnOverUI", &UIExt::CheckPointOnOverUI),
    Class<UIUpdater>("Ostwick.UI.UIUpdater").Property("instance", &UIUpdater::Instance),
};

} // namespace

bool UIExt::CheckPointerOnOverUI() {
    return Input::WasPointerPressed() && CheckPointOnOverUI(Input::PointerPosition());
}

bool UIExt::CheckPointOnOverUI(Vector2 position) {
    return !RaycastInterface(position).empty();
}

void UIUpdater::StaticInitialization() {
    *instance = nullptr;
}

Ref<UIUpdater> UIUpdater::Instance() {
    if (!*instance && !Application::IsQuitting())
        *instance = CreatePersistent<UIUpdater>("UIUpdater");
    return *instance;
}

} // namespace Ostwick::UI
