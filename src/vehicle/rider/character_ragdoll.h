#pragma once

#include "engine/physics/rigidbody.h"
#include "foundation/prelude.h"

namespace Karvo::Character {

/// What takes the rider's place after a crash.
class CharacterRagdoll : public Scriptlet {
public:
    /// The root bone of its skinned mesh.
    Ref<Transform> visualRoot;

    /// Stops every body and puts it back in its rest pose.
    virtual void ResetRagdoll() = 0;
    /// Gives every body the motion of the body on `owner`.
    virtual void HandleStateFrom(const Ref<GameObject>& owner) = 0;
};

/// A tree of rigid bodies, whose rest pose is the one that it wakes in.
class CharacterRagdoll3D final : public CharacterRagdoll {
public:
    struct RigidbodyData {
        Vector3 defaultPosition;
        Quaternion defaultRotation;
        Ref<Rigidbody> rigidbody;
        Ref<Transform> transform;
    };

    /// The main body.
    const Ref<Rigidbody>& Root() const { return _root; }
    const Ref<Transform>& RootBone() const { return visualRoot; }

    void ResetRagdoll() override;
    void HandleStateFrom(const Ref<GameObject>& owner) override;
    /// Moves to `source` at once. At its next late call each bone takes the local pose of its namesake there.
    void Init(const Ref<GameObject>& source);
    /// Throws it with the motion of `body` and some scatter. It may still be hidden.
    void InitDynamic(const Ref<Rigidbody>& body) const;

private:
    static const Registration registered;

    void Awake() override;
    void LateUpdate() override { std::exchange(_onUpdateOneFrameAction, nullptr)(); }

    Ref<Rigidbody> _root;
    std::vector<RigidbodyData> _rigidbodies;
    Callback<> _onUpdateOneFrameAction;
};

} // namespace Karvo::Character
