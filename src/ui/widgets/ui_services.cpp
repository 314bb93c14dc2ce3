/*
 * Tells whether a press or a screen position hits the interface, and hands out one shared
 * UIUpdater, created on first request.
 */
#include "ui/widgets/ui_services.h"

#include "engine/ui/pointer_events.h"

namespace Ostwick::UI {
namespace {

const StartupHook initialize(StartupPhase::BeforeSplashScreen, &UIUpdater::StaticInitialization);

const Registration registered[] = {
    StaticClass("Ostwick.UI.UIExt")
        .Method("CheckPointerOnOverUI", &UIExt::CheckPointerOnOverUI)
        .Method("CheckPointOnOverUI", &UIExt::CheckPointOnOverUI),
    Class<UIUpdater>("Ostwick.UI.UIUpdater")
        .Method("StaticInitialization", &UIUpdater::StaticInitialization)
        .Property("instance", &UIUpdater::Instance),
};

} // namespace

PerBoot<Ref<UIUpdater>> UIUpdater::_instance;

bool UIExt::CheckPointerOnOverUI() {
    // The press is tested first, so frames without one cost no raycast.
    return Input::WasPointerPressed() && CheckPointOnOverUI(Input::PointerPosition());
}

bool UIExt::CheckPointOnOverUI(Vector2 position) {
    return !RaycastInterface(position).empty();
}

// Forgets the object without destroying it; the next Instance call creates another.
void UIUpdater::StaticInitialization() {
    *_instance = nullptr;
}

Ref<UIUpdater> UIUpdater::Instance() {
    // During shutdown no new object is made, so callers may get null then.
    if (!*_instance && !Application::IsQuitting())
        *_instance = CreatePersistent<UIUpdater>("UIUpdater");
    return *_instance;
}

} // namespace Ostwick::UI
