/*
 * Turns a click on an image clicker into a change of a toggle in the scene. A registered clicker's
 * click event calls OnPointerClick, which gets the toggle from DetectRaycast and inverts it. The
 * list of toggles serves only to decide when the system's persistent object is made and destroyed,
 * so calls to RegisterToggle and UnregisterToggle must be paired.
 */
#include "ui/toggles/toggle_3d_system.h"

#include "engine/physics/physics.h"
#include "ui/toggles/active_camera_for_raycast.h"

namespace Ostwick::UI {
namespace {

// Only the function's address is taken here; the list it clears is defined further down and is not
// touched until the startup phase runs.
const StartupHook initialize(StartupPhase::BeforeSplashScreen, &Toggle3DSystem::StaticInitialization);

const Registration registered[] = {
    Class<IImageClickerForToggle3DSystem>("Ostwick.UI.IImageClickerForToggle3DSystem")
        .Property("onPointerDown", &IImageClickerForToggle3DSystem::PointerDownEvent)
        .Property("onPointerClick", &IImageClickerForToggle3DSystem::PointerClickEvent)
        .Property("onPointerUp", &IImageClickerForToggle3DSystem::PointerUpEvent),
    Class<Toggle3DSystem>("Ostwick.UI.Toggle3DSystem")
        .Property("instance", &Toggle3DSystem::Instance)
        .Method("StaticInitialization", &Toggle3DSystem::StaticInitialization)
        .Method("RegisterToggle", &Toggle3DSystem::RegisterToggle)
        .Method("UnregisterToggle", &Toggle3DSystem::UnregisterToggle)
        .Method("RegisterImageClicker", &Toggle3DSystem::RegisterImageClicker)
        .Method("UnregisterImageClicker", &Toggle3DSystem::UnregisterImageClicker)
        .Method("DetectRaycast", &Toggle3DSystem::DetectRaycast)
        .Method("OnPointerClick", &Toggle3DSystem::OnPointerClick),
};

} // namespace

PerBoot<Ref<Toggle3DSystem>> Toggle3DSystem::_instance;
PerBoot<std::vector<Ref<Toggle3D>>> Toggle3DSystem::_toggles;

const Registration ImageClickerForToggle3DSystem::registered =
    Class<ImageClickerForToggle3DSystem>("Ostwick.UI.ImageClickerForToggle3DSystem")
        .State("onPointerDown", &ImageClickerForToggle3DSystem::_onPointerDown)
        .State("onPointerClick", &ImageClickerForToggle3DSystem::_onPointerClick)
        .State("onPointerUp", &ImageClickerForToggle3DSystem::_onPointerUp);

void Toggle3DSystem::StaticInitialization() {
    _toggles->clear();
}

// Makes the object on first use. While the application is quitting none is made, so the result can
// be null; one that already exists is still returned.
Ref<Toggle3DSystem> Toggle3DSystem::Instance() {
    if (!*_instance && !Application::IsQuitting())
        *_instance = CreatePersistent<Toggle3DSystem>("Toggle3DSystem");
    return *_instance;
}

void Toggle3DSystem::RegisterToggle(Ref<Toggle3D> toggle) {
    // Duplicates are not filtered: a toggle registered twice takes two entries and needs two
    // removals before the list is empty.
    _toggles->push_back(std::move(toggle));
    // Called for its side effect, to make the object if there is none.
    Instance();
}

void Toggle3DSystem::UnregisterToggle(const Ref<Toggle3D>& toggle) {
    // Removes the first match only, and an unknown toggle is ignored. From [A, A], one call leaves
    // [A] and the object stays; the next leaves [] and the object is destroyed.
    if (const auto found = std::ranges::find(*_toggles, toggle); found != _toggles->end())
        _toggles->erase(found);
    // Forgotten at once, so that a registration later in this frame makes a new one.
    if (_toggles->empty() && *_instance)
        Destroy(std::exchange(*_instance, nullptr)->GetGameObject());
}

void Toggle3DSystem::RegisterImageClicker(const Ref<IImageClickerForToggle3DSystem>& imageClicker) {
    // The handler is a static function, so clicks work without an instance, and the same address
    // lets UnregisterImageClicker take it off again.
    imageClicker->PointerClickEvent() += &OnPointerClick;
}

void Toggle3DSystem::UnregisterImageClicker(const Ref<IImageClickerForToggle3DSystem>& imageClicker) {
    imageClicker->PointerClickEvent() -= &OnPointerClick;
}

// Gives null in three cases: no camera is set, the ray hits nothing, or the collider hit has no
// toggle. OnPointerClick then ignores the click.
Ref<Toggle3D> Toggle3DSystem::DetectRaycast() {
    const Ref<Camera> camera = ActiveCameraForRaycast::GetCamera();
    if (!camera)
        return nullptr;
    const auto hit = Physics::Raycast(camera->ScreenPointToRay(Input::PointerPosition()));
    return hit ? hit->collider->GetComponent<Toggle3D>() : nullptr;
}

void Toggle3DSystem::OnPointerClick() {
    if (const Ref<Toggle3D> toggle = DetectRaycast())
        toggle->SetIsOn(!toggle->IsOn());
}

} // namespace Ostwick::UI
