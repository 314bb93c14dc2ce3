/*
 * Loads a vehicle from two templates, one for physics and one for looks, and hangs both copies
 * under a new object. Create makes that object and waits for Init, which loads and then hands over
 * the data, or for LoadPrefabsByKey alone when it has only an id. Other methods reach the physics
 * through GetDynamic and SetDynamic, which are virtual, so a subclass can keep its physics
 * elsewhere.
 */
#include "vehicle/assembly/vehicle.h"

#include "foundation/components/following.h"
#include "foundation/scene/game_object_utils.h"
#include "shell/content/asset_reference_ext.h"

namespace Karvo::Vehicle {
namespace {

Ref<Vehicle> MakeVehicle(std::string name, float scale) {
    const auto vehicle = GameObject::Create(std::move(name))->AddComponent<Vehicle>();
    vehicle->GetTransform()->SetLocalScale(Vector3::One * scale);
    return vehicle;
}

// `key` is taken by value because the callers pass temporary strings, and a reference would dangle
// once the coroutine is suspended. An empty result becomes an error here, so LoadPrefabsByKey does
// not check for one.
Task<Ref<GameObject>> LoadTemplate(std::string key) {
    const Ref<GameObject> loaded =
        co_await Quarnel::AssetReferenceExt::PerfectLoadAssetAsync<GameObject>(New<AssetReference>(key));
    if (!loaded)
        throw NullReferenceError(Format("The vehicle template \"{0}\" could not be loaded.", key));
    co_return loaded;
}

/// A marker that vehicle templates carry for graphs.
struct VehicleAssetComponent final : Scriptlet {
    std::string name;
};

const auto marker =
    Class<VehicleAssetComponent>("Karvo.Vehicle.VehicleAssetComponent").Field("name", &VehicleAssetComponent::name);

} // namespace

const Registration Vehicle::registered = Class<Vehicle>("Karvo.Vehicle.Vehicle")
                                             .State("_loadedDynamic", &Vehicle::_loadedDynamic)
                                             .State("_view", &Vehicle::_view)
                                             .Property("Dynamic", &Vehicle::GetDynamic, &Vehicle::SetDynamic)
                                             .Property("View", &Vehicle::View)
                                             .Property("DynamicObject", &Vehicle::DynamicObject)
                                             .Method(
                                                 "Create",
                                                 +[](const Value& dataOrId, float lossyScale) {
                                                     // A string is taken as an id, and anything else must
                                                     // be the data. The id route does not call
                                                     // DataItemInitialize.
                                                     return dataOrId.Is<std::string>()
                                                                ? Create(dataOrId.As<std::string>(), lossyScale)
                                                                : Create(dataOrId.As<JsonNode>(), lossyScale);
                                                 })
                                             .Method("Init", &Vehicle::Init)
                                             .Method("LoadPrefabsByKey", &Vehicle::LoadPrefabsByKey)
                                             .Method("Destroy", &Vehicle::Destroy)
                                             .Method("DestroyDynamic", &Vehicle::DestroyDynamic)
                                             .Method("ResetForces", &Vehicle::ResetForces);

Task<Ref<Vehicle>> Vehicle::Create(JsonNode vehicleData, float lossyScale) {
    const Ref<Vehicle> vehicle = MakeVehicle(vehicleData["key"].AsText(), lossyScale);
    co_await vehicle->Init(vehicleData);
    co_return vehicle;
}

Task<Ref<Vehicle>> Vehicle::Create(std::string vehicleId, float lossyScale) {
    const Ref<Vehicle> vehicle = MakeVehicle(vehicleId, lossyScale);
    co_await vehicle->LoadPrefabsByKey(vehicleId);
    co_return vehicle;
}

Ref<GameObject> Vehicle::DynamicObject() {
    const Ref<Dynamic> dynamic = GetDynamic();
    return dynamic ? dynamic->GetGameObject() : nullptr;
}

// The data must come second, because LoadPrefabsByKey sets the Dynamic that receives it. The
// physics object is already inactive by then.
Task<> Vehicle::Init(JsonNode data) {
    co_await LoadPrefabsByKey(data["key"].AsText());
    co_await GetDynamic()->DataItemInitialize(data);
}

Task<> Vehicle::LoadPrefabsByKey(std::string key) {
    // Both tasks are made before the wait, so the two loads can overlap.
    const auto physicsTemplate = LoadTemplate(key + "@Dynamic");
    const auto viewTemplate = LoadTemplate(key + "@View");
    co_await WhenAll({physicsTemplate, viewTemplate});

    // The two copies are siblings, so destroying the physics later leaves the view in place.
    _view = Quarnel::GameObjectUtils::CloneTo(viewTemplate.GetResult(), GetTransform());
    const Ref<GameObject> physics = Quarnel::GameObjectUtils::CloneTo(physicsTemplate.GetResult(), GetTransform());
    SetDynamic(physics->GetComponent<Dynamic>());
    // While the physics object is still active: the view matches only active parts.
    _view->GetComponent<Quarnel::Following::Following>()->SetSource(GetDynamic()->GetTransform());
    physics->SetActive(false);
}

void Vehicle::Destroy() {
    // The field is emptied too, so View() no longer returns the old object. The name is qualified
    // because plain Destroy would mean this method.
    Zendra::Destroy(std::exchange(_view, nullptr));
    DestroyDynamic();
    Zendra::Destroy(GetGameObject());
}

void Vehicle::DestroyDynamic() {
    // In this class, clearing the reference makes a second call find nothing, so Destroy may
    // follow an earlier DestroyDynamic.
    if (const Ref<GameObject> physics = DynamicObject()) {
        Zendra::Destroy(physics);
        SetDynamic(nullptr);
    }
}

// A newly loaded physics object is inactive, so its bodies are not reached until it has been
// switched on.
void Vehicle::ResetForces() {
    for (const Ref<Rigidbody>& body : GetComponentsInChildren<Rigidbody>()) {
        body->SetVelocity(Vector3::Zero);
        body->SetAngularVelocity(Vector3::Zero);
    }
}

} // namespace Karvo::Vehicle
