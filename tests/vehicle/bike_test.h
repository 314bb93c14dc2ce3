#pragma once

#include "engine/core/files.h"
#include "support/engine_test.h"
#include "vehicle/assembly/new_vehicle.h"
#include "vehicle/driving/wheel.h"
#include "vehicle/input/vehicle_input_updater.h"

namespace Karvo::Vehicle {

/// Rides the sample's bikes along +X over flat ground, through the input registry.
class BikeTest : public Testing::EngineTest {
protected:
    /// An input source that holds whatever the test sets.
    struct Controls final : Object, IVehicleInputSource {
        const std::string& SourceTag() const override { return tag; }
        void UpdateInput(const Ref<VehicleInputData>& inputData) override { *inputData = held; }

        std::string tag = "LocalPlayer";
        VehicleInputData held;
    };

    BikeTest() {
        const auto sample = std::filesystem::path(KARVO_SOURCE_FOLDER) / "sample/content";
        AddContent("PhysicsSettings", Files::Read(sample / "physics/settings.json"));
        Reboot();
        Content::Open(sample);
        ground = Spawn(R"({"name": "Ground", "position": [150, -0.5, 0], "components": [
            {"type": "Zendra.BoxCollider", "size": [400, 1, 40], "material": {"asset": "TrackSurface"}}]})");
        VehicleInput::AddInputSource(controls);
    }

    static std::vector<JsonNode> Scheme() {
        return JsonNode::Parse(Content::LoadNow("VehicleScheme").Cast<TextAsset>()->text).Elements();
    }

    /// An item for each slot of the scheme: the given ones, and empty ones for the rest.
    static std::vector<JsonNode> Items(const std::map<std::string, std::string>& bySlot = {}) {
        std::vector<JsonNode> items;
        for (const JsonNode& entry : Scheme()) {
            const auto found = bySlot.find(entry["key"].AsText());
            items.push_back(JsonNode::NewObject({{"itemKey", found == bySlot.end() ? "" : found->second}}));
        }
        return items;
    }

    /// Inactive, with slots but no parts.
    static Ref<NewVehicle> BareBike() {
        const auto bike = CloneInactive(Content::LoadNow("NewVehicle").Cast<GameObject>())->GetComponent<NewVehicle>();
        bike->SetScheme(Scheme());
        return bike;
    }

    void Assemble(const Ref<NewVehicle>& bike, const std::vector<JsonNode>& items = Items()) {
        const TaskSource<> done;
        bike->SetDataByScheme(items, Scheme(), [done] { done.SetResult(); });
        Finish(done.GetTask());
    }

    Ref<Vehicle> MakeBike(const std::string& key) {
        if (key != "NewVehicle")
            return Finish(Vehicle::Create(key, 1));
        const Ref<NewVehicle> bike = BareBike();
        Assemble(bike);
        return bike;
    }

    /// Puts it on the ground at the origin, under `controls`.
    void Mount(const Ref<Vehicle>& vehicle) {
        bike = vehicle->GetDynamic();
        bike->GetGameObject()->SetActive(true);
        bike->GetTransform()->SetPositionAndRotation({0, 0.05f, 0}, Quaternion::Euler(0, 90, 0));
        vehicle->ResetForces();
        // A race keeps it upright with the rail.
        bike->GetVehicle()->SetConstraints(BodyConstraints::FreezePositionZ | BodyConstraints::FreezeRotationY |
                                           BodyConstraints::FreezeRotationZ);
        if (!updater) {
            updater = GameObject::Create()->AddComponent<VehicleInputUpdater>();
            updater->sourceTag = controls->tag;
        }
        updater->listener = bike;
        Hold(nullptr, 0, 1);
    }

    /// Holds one control, or none, for a while.
    void Hold(float VehicleInputData::* control, float value, float seconds) {
        controls->held.Clear();
        if (control)
            controls->held.*control = value;
        StepSeconds(seconds);
    }

    float Speed() const { return bike->GetVehicle()->Velocity().x; }
    Vector3 Position() const { return bike->GetVehicle()->Position(); }

    Ref<GameObject> ground;
    Ref<Controls> controls = New<Controls>();
    Ref<VehicleInputUpdater> updater;
    Ref<Dynamic> bike;
};

} // namespace Karvo::Vehicle
