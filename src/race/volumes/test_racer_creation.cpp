/*
 * Builds the racers of a race that starts by itself and hands them to `AddRacer`. The player is
 * created before the ghost, because the track treats its first racer as the player.
 * `CreateDefaultRacer` works from the test asset, while `CreateDefaultRacer2` and
 * `CreateGhostRacer` read the two load components, so `GetOrCreateLoadComponents` has to run
 * before either of them.
 */
#include "engine/content/content.h"
#include "race/racer/racer.h"
#include "race/racer/track_recording.h"
#include "race/track/track.h"
#include "race/volumes/track_test_racer.h"
#include "shell/tasks/task_ex.h"
#include "vehicle/assembly/new_vehicle.h"

namespace Karvo::Track {
namespace {

using Quarnel::TaskEx::Catch;
using Quarnel::TaskEx::CatchR;
using Vehicle::NewVehicle;

Task<> Assemble(Ref<NewVehicle> vehicle, Ref<TrackTestRacerAsset> asset) {
    const std::vector<JsonNode> scheme = JsonNode::Parse(asset->schemeJson->text).AsArray().Elements();
    const std::vector<JsonNode> items = JsonNode::Parse(asset->dataJson->text).AsArray().Elements();
    const TaskSource<> assembly;
    vehicle->SetScheme(scheme);
    // The callback holds its own copy of the task source; completing it ends the wait below.
    vehicle->SetDataByScheme(items, scheme, [assembly] { assembly.SetResult(); });
    vehicle->SetStats(JsonNode::Parse(asset->statsJson->text));
    // Polled, so that the caller does not go on inside the vehicle's own callback.
    while (!assembly.GetTask().IsCompleted())
        co_await NextFrame();
}

} // namespace

Task<> Track::CreateEditorRacers() {
    co_await CatchR(CreateDefaultRacer());
    // A ghost is made only when a `TrackReadingRacer` sits on the track's own object.
    if (GetComponent<TrackReadingRacer>())
        co_await CreateGhostRacer();
}

Task<> Track::CreateEditorRacers2() {
    GetOrCreateLoadComponents();
    co_await CreateEditorRacers();
}

Task<> Track::CreateDefaultRacer() {
    // Requires a `TrackTestRacer` with its asset set on the track's object.
    const Ref<TrackTestRacerAsset> asset = GetComponent<TrackTestRacer>()->asset;
    const auto load = Content::Load<GameObject>("NewVehicle");
    const Ref<GameObject> source = co_await load;
    load.RequireSuccess();
    // Switched off before it is copied, so that the copy stays inactive while it is assembled and
    // its racer is created. It is switched on just before the racer is added.
    source->SetActive(false);
    const Ref<NewVehicle> vehicle = Instantiate(source)->GetComponent<NewVehicle>();
    // Without both texts the vehicle is used as it was loaded.
    if (asset->schemeJson && asset->dataJson)
        co_await Assemble(vehicle, asset);

    const Task<Ref<Racer>> creation =
        Racer::CreateFrom(asset->characterKey, asset->characterStyleKey, vehicle, "TestEditor Racer", {});
    const Ref<Racer> racer = co_await CatchR(creation);
    vehicle->GetGameObject()->SetActive(true);
    // Not awaited, so this task can complete before the racer has been fully added.
    Catch(AddRacer(racer));
}

Task<> Track::CreateDefaultRacer2() {
    const Task<Ref<Racer>> creation =
        Racer::Create(_trackLoadCharacter->GetDataItemJson(), _trackLoadVehicle->GetDataItemJson());
    const Ref<Racer> racer = co_await CatchR(creation);
    Catch(AddRacer(racer));
}

Task<> Track::CreateGhostRacer() {
    const Task<Ref<Racer>> creation =
        Racer::CreateGhost(_trackLoadCharacter->GetDataItemJson()["key"].AsText(),
                           _trackLoadVehicle->GetDataItemJson()["key"].AsText(), "Default Ghost", {}, {});
    const Ref<Racer> ghost = co_await creation;
    Catch(AddRacer(ghost));
}

void Track::GetOrCreateLoadComponents() {
    // Components that are already there are reused, so the values set on them are kept.
    _trackLoadCharacter = GetGameObject()->GetOrAddComponent<TrackLoadCharacter>();
    _trackLoadVehicle = GetGameObject()->GetOrAddComponent<TrackLoadVehicle>();
}

} // namespace Karvo::Track
