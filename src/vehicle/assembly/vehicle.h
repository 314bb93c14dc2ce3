#pragma once

#include "vehicle/driving/dynamic.h"

namespace Karvo::Vehicle {

/// What a racer rides. One that is loaded whole is a physics object, "<key>@Dynamic", and a view that follows it,
/// "<key>@View".
class Vehicle : public Scriptlet {
public:
    // The physics object is left inactive. After a failure the vehicle's own object stays in the scene.
    /// By the data's "key", with its "stats".
    static Task<Ref<Vehicle>> Create(JsonNode vehicleData, float lossyScale);
    static Task<Ref<Vehicle>> Create(std::string vehicleId, float lossyScale);

    /// Absent before loading and after `DestroyDynamic`.
    virtual Ref<Dynamic> GetDynamic() { return _loadedDynamic; }
    virtual void SetDynamic(const Ref<Dynamic>& dynamic) { _loadedDynamic = dynamic; }
    const Ref<GameObject>& View() const { return _view; }
    Ref<GameObject> DynamicObject();

    Task<> Init(JsonNode data);
    Task<> LoadPrefabsByKey(std::string key);

    virtual void Destroy();
    /// Leaves only the view.
    void DestroyDynamic();
    /// Stops the bodies on its active objects.
    void ResetForces();

private:
    static const Registration registered;

    Ref<Dynamic> _loadedDynamic;
    Ref<GameObject> _view;
};

} // namespace Karvo::Vehicle
