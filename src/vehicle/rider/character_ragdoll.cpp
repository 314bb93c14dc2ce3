/*
 * Poses and moves the rider's loose body. Awake records each limb's starting pose, which
 * ResetRagdoll restores, and HandleStateFrom gives those same limbs the motion of another body.
 * Init places the ragdoll at a model and queues a copy of its pose, while InitDynamic throws the
 * limbs with some random scatter.
 */
#include "vehicle/rider/character_ragdoll.h"

namespace Karvo::Character {
namespace {

constexpr float ThrowFactor = 1.3f;
constexpr float ScatterMetersPerSecond = 2;
constexpr float TumbleRadiansPerSecond = 5;

using RigidbodyData = CharacterRagdoll3D::RigidbodyData;

const Registration registeredParts[] = {
    Class<CharacterRagdoll>("Karvo.Character.CharacterRagdoll")
        .Field("visualRoot", &CharacterRagdoll::visualRoot)
        .Method("ResetRagdoll", &CharacterRagdoll::ResetRagdoll)
        .Method("HandleStateFrom", &CharacterRagdoll::HandleStateFrom),
    Class<RigidbodyData>("Karvo.Character.CharacterRagdoll3D.RigidbodyData")
        .Field("defaultPosition", &RigidbodyData::defaultPosition)
        .Field("defaultRotation", &RigidbodyData::defaultRotation)
        .Field("rigidbody", &RigidbodyData::rigidbody)
        .Field("transform", &RigidbodyData::transform),
};

} // namespace

const Registration CharacterRagdoll3D::registered =
    Class<CharacterRagdoll3D>("Karvo.Character.CharacterRagdoll3D")
        .Field("_root", &CharacterRagdoll3D::_root)
        .State("_rigidbodies", &CharacterRagdoll3D::_rigidbodies)
        .State("_onUpdateOneFrameAction", &CharacterRagdoll3D::_onUpdateOneFrameAction)
        .Property("Root", &CharacterRagdoll3D::Root)
        .Property("RootBone", &CharacterRagdoll3D::RootBone)
        .Method("Init", &CharacterRagdoll3D::Init)
        .Method("InitDynamic", &CharacterRagdoll3D::InitDynamic);

void CharacterRagdoll3D::Awake() {
    // Cleared first, so a repeated call does not list a limb twice. The poses are local, so a
    // reset works wherever the ragdoll stands.
    _rigidbodies.clear();
    for (const Ref<Rigidbody>& body : GetComponentsInChildren<Rigidbody>()) {
        const Ref<Transform> transform = body->GetTransform();
        _rigidbodies.push_back({transform->LocalPosition(), transform->LocalRotation(), body, transform});
    }
}

void CharacterRagdoll3D::ResetRagdoll() {
    for (const RigidbodyData& data : _rigidbodies) {
        data.rigidbody->SetAngularVelocity(Vector3::Zero);
        data.rigidbody->SetVelocity(Vector3::Zero);
        data.transform->SetLocalPosition(data.defaultPosition);
        data.transform->SetLocalRotation(data.defaultRotation);
    }
}

// The owner must have a Rigidbody, as it is used unchecked. Every recorded limb gets the same
// velocity, wherever it sits on the body.
void CharacterRagdoll3D::HandleStateFrom(const Ref<GameObject>& owner) {
    const Ref<Rigidbody> source = owner->GetComponent<Rigidbody>();
    for (const RigidbodyData& data : _rigidbodies) {
        data.rigidbody->SetVelocity(source->Velocity());
        data.rigidbody->SetAngularVelocity(source->AngularVelocity());
    }
}

void CharacterRagdoll3D::Init(const Ref<GameObject>& source) {
    GetTransform()->SetPositionAndRotation(source->GetTransform()->Position(), source->GetTransform()->Rotation());

    // Pairs each model transform with every bone of the same name. If a name occurs twice on both
    // sides there are four pairs, and each bone ends with the pose of the later model.
    std::vector<std::pair<Ref<Transform>, Ref<Transform>>> namesakes;
    const auto bones = GetComponentsInChildren<Transform>(true);
    for (const Ref<Transform>& model : source->GetComponentsInChildren<Transform>(true)) {
        for (const Ref<Transform>& bone : bones) {
            if (bone->Name() == model->Name())
                namesakes.emplace_back(model, bone);
        }
    }
    // The pairs are moved into the action, which runs after this call has ended. Actions are
    // added, so a second Init does not replace the first one's.
    _onUpdateOneFrameAction += [namesakes = std::move(namesakes)] {
        for (const auto& [model, bone] : namesakes) {
            // Either object may have been destroyed between Init and the run of the action.
            if (!model || !bone)
                continue;
            bone->SetLocalRotation(model->LocalRotation());
            bone->SetLocalPosition(model->LocalPosition());
        }
    };
}

void CharacterRagdoll3D::InitDynamic(const Ref<Rigidbody>& body) const {
    for (const Ref<Rigidbody>& limb : GetComponentsInChildren<Rigidbody>(true)) {
        // The velocity is taken at the limb's own position, so a spinning body throws its outer
        // limbs differently. At a point speed of 10 a limb gets 13 plus 2 in a random direction,
        // which is between 11 and 15.
        limb->SetVelocity(body->GetPointVelocity(limb->Position()) * ThrowFactor +
                          Random::OnUnitSphere() * ScatterMetersPerSecond);
        // The tumble is purely random in direction; the body's own spin is not added to it.
        limb->SetAngularVelocity(Random::OnUnitSphere() * TumbleRadiansPerSecond);
    }
}

} // namespace Karvo::Character
