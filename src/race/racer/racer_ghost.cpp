/*
 * Makes ghosts, either by converting a racer that is already on the track or by building one from
 * a character and a vehicle id. Both ways copy the record components from the physics body to the
 * view, so that a replay can still drive the vehicle once the body is destroyed. The rest is then
 * made kinematic, painted with a ghost material that keeps the original texture, cut off from the
 * rail and given a name tag. SetRecord hands a recording to a reader on the track's object, which
 * replays it onto the racer.
 */
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "foundation/components/following.h"
#include "race/hud/ghost_name_view.h"
#include "race/racer/racer.h"
#include "race/racer/track_rail_follow.h"
#include "race/racer/track_recording.h"
#include "race/recording/record_scheme.h"
#include "race/track/track.h"
#include "vehicle/assembly/new_vehicle.h"
#include "vehicle/rider/character.h"
#include "vehicle/rider/character_speaker.h"

namespace Karvo::Track {
namespace {

using Quarnel::Recording::GameObjectRecordDataComponent;

template <class T>
Task<Ref<T>> LoadRequired(std::string key) {
    const Ref<T> loaded = co_await Content::Load<T>(key);
    // A missing asset ends the coroutine with an exception that names its key, so callers use the
    // result without a null check.
    if (!loaded)
        throw NullReferenceError(Format("The ghost's \"{0}\" could not be loaded.", key));
    co_return loaded;
}

Task<Ref<Material>> LoadGhostMaterial() {
    return LoadRequired<Material>("GhostMaterial");
}

Ref<Material> WithTextureOf(const Ref<Material>& ghostMaterial, const Ref<Material>& source) {
    // Works on an instance, so that one vehicle's texture does not end up on the loaded material
    // that the next ghost starts from.
    const Ref<Material> copy = Instantiate(ghostMaterial);
    copy->SetMainTexture(source->MainTexture());
    return copy;
}

template <class Kind>
void FillRenderers(const Ref<GameObject>& root, const Ref<Material>& material) {
    for (const Ref<Kind>& renderer : root->GetComponentsInChildren<Kind>(true))
        renderer->FillSlots(material);
}

// Kinematic bodies ignore forces and gravity, which would otherwise pull the ghost away from its
// replayed pose.
void MakeKinematic(const Ref<GameObject>& root, bool includeInactive) {
    for (const Ref<Rigidbody>& body : root->GetComponentsInChildren<Rigidbody>(includeInactive))
        body->SetKinematic(true);
}

template <class Kind>
void DisableAll(const Component& root) {
    for (const Ref<Kind>& component : root.GetComponentsInChildren<Kind>(true))
        component->SetEnabled(false);
}

void CopyRecordComponent(const Ref<GameObjectRecordDataComponent>& source, const Ref<GameObject>& target) {
    // Adds a component of the source's runtime type, so that a derived component stays what it is.
    source->CopyTo(target->AddComponent(source->GetType()).Cast<GameObjectRecordDataComponent>());
}

/// Lets a replay move the view as it would the body, and stops the view from following the body.
void MoveRecordingToView(const Ref<Vehicle::Vehicle>& vehicle, bool includeInactive) {
    const Ref<GameObject> body = vehicle->DynamicObject();
    const Ref<GameObject> view = vehicle->View();
    const auto recorded = body->GetComponentsInChildren<GameObjectRecordDataComponent>(includeInactive);
    // The root's components are copied separately, because ForEachCyclic passes on the descendants
    // but not the root itself.
    for (const auto& component : body->GetComponents<GameObjectRecordDataComponent>())
        CopyRecordComponent(component, view);
    Racer::ForEachCyclic(view->GetTransform(), [&](const Ref<Transform>& part) {
        // Body and view are paired by name alone, at any depth: a component named "Wheel" is
        // copied to every part of the view with that name, and one without a namesake is left
        // behind.
        for (const auto& component : recorded) {
            if (component->Name() == part->Name())
                CopyRecordComponent(component, part->GetGameObject());
        }
    });
    Destroy(view->GetComponent<Quarnel::Following::Following>());
}

} // namespace

// A failure at any step is logged and reported as null instead of being thrown on. The racer is
// not destroyed then and stays as far converted as it got.
Task<Ref<Racer>> Racer::ConvertToGhost(Ref<Racer> racer, std::string racerName, std::string racerIconUrl) {
    try {
        co_await racer->BecomeGhost(racerName, racerIconUrl);
        co_return racer;
    } catch (...) {
        Log::Exception(std::current_exception(), racer ? racer->GetGameObject() : nullptr);
    }
    co_return nullptr;
}

Task<> Racer::BecomeGhost(std::string racerName, std::string racerIconUrl) {
    // Set before the first wait, so that whatever runs during the load already sees a ghost.
    _isGhostRacer = true;
    const Ref<Vehicle::Vehicle> vehicle = _vehicle;
    if (const auto modular = vehicle.As<Vehicle::NewVehicle>())
        modular->SetIsGhost();
    const Ref<GameObject> view = vehicle->View();
    if (view)
        MoveRecordingToView(vehicle, true);

    const Ref<Material> ghostMaterial = co_await LoadGhostMaterial();
    // Without a view the body is kept and becomes the visible ghost itself, so the steps below
    // work on `shown`.
    const Ref<GameObject> shown = view ? view : vehicle->DynamicObject();
    // The texture has to be read before FillRenderers replaces the materials it comes from.
    const Ref<Material> vehicleMaterial =
        WithTextureOf(ghostMaterial, shown->GetComponentInChildren<MeshRenderer>(true)->OwnMaterial());
    _character->SetIsGhost();

    if (view) {
        // The rig sits on the body, and would be destroyed with it.
        if (_character->prepared())
            _character->ToVehicle(view->GetTransform());
        vehicle->DestroyDynamic();
    }
    MakeKinematic(shown, true);
    for (const auto& speaker : GetComponentsInChildren<Character::CharacterSpeaker>(true))
        Zendra::Destroy(speaker);
    // Sound and collisions are switched off under the whole racer, rider included, while the
    // material below goes only to the vehicle's shown part.
    DisableAll<AudioSource>(*this);
    DisableAll<Collider>(*this);
    HideForCamera();
    FillRenderers<MeshRenderer>(shown, vehicleMaterial);

    // An existing follower is preferred, on the view first and then on the vehicle. One is added
    // if need be, although it is disabled at once: a switched-off follower stores the progress set
    // on it, and TrackRecordUtils looks for a follower before it adds the progress component.
    Ref<TrackRailFollow> follower = view ? view->GetComponentInChildren<TrackRailFollow>(true) : nullptr;
    if (!follower)
        follower = vehicle->GetComponent<TrackRailFollow>();
    if (!follower)
        follower = shown->AddComponent<TrackRailFollow>();
    follower->Disable();

    co_await AddNameTag(shown->GetTransform(), racerName, racerIconUrl);
}

Task<Ref<Racer>> Racer::CreateGhost(std::string characterId, std::string vehicleId, std::string racerName,
                                    std::string racerIconUrl, std::string countryFlagIconAssetKey) {
    if (characterId.empty())
        co_return nullptr;
    const auto characterLoad = Character::Character::Create(characterId, {}, countryFlagIconAssetKey, 1);
    const auto vehicleLoad = Vehicle::Vehicle::Create(vehicleId, 1);
    // Both loads run side by side, and their results may be read only after this wait.
    co_await WhenAll({characterLoad, vehicleLoad});
    const Ref<Character::Character> character = characterLoad.GetResult();
    const Ref<Vehicle::Vehicle> vehicle = vehicleLoad.GetResult();
    const Ref<GameObject> view = vehicle->View();
    MoveRecordingToView(vehicle, true);

    const Ref<Material> ghostMaterial = co_await LoadGhostMaterial();
    const Ref<Material> vehicleMaterial =
        WithTextureOf(ghostMaterial, view->GetComponentInChildren<MeshRenderer>()->OwnMaterial());
    // The rider's texture comes from the prefab, since the live view is painted further down.
    const Ref<Material> riderMaterial = WithTextureOf(
        ghostMaterial, character->ViewPrefab()->GetComponentInChildren<SkinnedMeshRenderer>(true)->SharedMaterial());
    // The body may go only now that its record components are on the view.
    vehicle->DestroyDynamic();
    MakeKinematic(view, false);

    const Ref<Racer> racer = CreateFrom(character, vehicle, racerName);
    racer->_isGhostRacer = true;
    racer->ShowForCamera();
    FillRenderers<MeshRenderer>(view, vehicleMaterial);
    // The rider's skinned meshes are filled under two roots, the view and the object of the
    // rider's IK.
    FillRenderers<SkinnedMeshRenderer>(character->View()->GetGameObject(), riderMaterial);
    FillRenderers<SkinnedMeshRenderer>(character->GetRiderIK()->GetGameObject(), riderMaterial);

    const auto follower = view->GetComponentInChildren<TrackRailFollow>();
    (follower ? follower : view->AddComponent<TrackRailFollow>())->Disable();

    co_await racer->AddNameTag(view->GetTransform(), racerName, racerIconUrl);
    co_return racer;
}

Task<> Racer::AddNameTag(Ref<Transform> target, std::string racerName, std::string racerIconUrl) {
    const Ref<GameObject> tagTemplate = co_await LoadRequired<GameObject>("GhostNameView");
    // Nothing would remove the tag of a racer that was destroyed during the load.
    RequireAlive();
    const Ref<GameObject> tag = Instantiate(tagTemplate);
    // The tag is instantiated without a parent, so destroying the racer would not remove it. This
    // handler ties the two lifetimes together.
    OnDestroyed += [tag] { Zendra::Destroy(tag); };
    const auto nameView = tag->GetComponent<Vehicle::Code::GhostNameView>();
    nameView->SetTarget(target);
    nameView->SetData(std::move(racerName), std::move(racerIconUrl));
}

// Goes depth first, each parent before its children. The list of children is copied, so the
// callback may add or remove some without upsetting the loop.
void Racer::ForEachCyclic(const Ref<Transform>& transform, const Callback<Ref<Transform>>& callback) {
    for (const Ref<Transform>& child : std::vector(transform->Children())) {
        callback(child);
        ForEachCyclic(child, callback);
    }
}

void Racer::SetRecord(std::string_view record, int recordVersion) {
    const auto reader = _track->GetGameObject()->AddComponent<TrackReadingRacer>();
    // SetRacer must come first, as it creates the controller that Load fills. Playback waits for
    // the reader's Run.
    reader->SetRacer(this, false);
    reader->Load(record, recordVersion, false);
}

} // namespace Karvo::Track
