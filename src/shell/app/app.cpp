#include "shell/app/app.h"

#include "engine/content/content.h"
#include "shell/windows/ui_manager.h"

namespace Quarnel::App {
namespace {

struct State {
    Ref<GameObject> container;
    Systems systems;
    bool initSharedCompleted = false;
};

PerBoot<State> state;

const StartupHook reset(StartupPhase::BeforeSplashScreen, &Initialize);

using Creation = Task<Ref<SystemBase>>;

const auto registered =
    StaticClass("Quarnel.App")
        .Method("Initialize", &Initialize)
        .Property("container", &container)
        .Method("InitShared", &InitShared)
        .Method("CreateSystem", static_cast<Creation (*)(Ref<SystemBase>)>(&CreateSystem<SystemBase>))
        .Method("CreateSystem", static_cast<Creation (*)(Ref<GameObject>, Ref<SystemBase>)>(&CreateSystem<SystemBase>))
        .Method("CreateSystems", static_cast<Task<Systems> (*)(Systems)>(&CreateSystems))
        .Method("CreateSystems", static_cast<Task<Systems> (*)(Ref<GameObject>, Systems)>(&CreateSystems));

} // namespace

void Initialize() {
    *state = {};
}

Ref<GameObject> container() {
    if (!state->container) {
        state->container = GameObject::Create("App");
        SceneManager::MakePersistent(state->container);
    }
    return state->container;
}

Task<> InitShared() {
    if (std::exchange(state->initSharedCompleted, true) || UIManager::Instance())
        co_return;
    const auto load = Content::Load<GameObject>("UIManager");
    const Ref<GameObject> root = co_await load;
    if (!root) {
        state->initSharedCompleted = false;
        load.RequireSuccess();
    }
    Instantiate(root, container()->GetTransform());
}

void AddSystem(Ref<SystemBase> system) {
    state->systems.push_back(std::move(system));
}

void RemoveSystem(const Ref<SystemBase>& system) {
    if (const auto entry = std::ranges::find(state->systems, system); entry != state->systems.end())
        state->systems.erase(entry);
}

Ref<SystemBase> GetSystem(const Type& type) {
    const auto found = std::ranges::find_if(state->systems,
                                            [&](const Ref<SystemBase>& system) { return system->GetType().IsA(type); });
    return found == state->systems.end() ? nullptr : *found;
}

Task<Systems> CreateSystems(Ref<GameObject> owner, Systems sources) {
    std::vector<Creation> creations;
    creations.reserve(sources.size());
    for (Ref<SystemBase>& source : sources)
        creations.push_back(CreateSystem(owner, std::move(source)));
    return WhenAll(std::move(creations));
}

Task<Systems> CreateSystems(Systems sources) {
    return CreateSystems(container(), std::move(sources));
}

} // namespace Quarnel::App
