#pragma once

#include "engine/core/reflection.h"

namespace Zendra {

/// What the engine can destroy and clone: a scene object, a component or an asset.
class EngineObject : public Object {
public:
    EngineObject();
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    virtual const std::string& Name() const;
    virtual void SetName(std::string name);
    /// Unique in this boot; later objects have higher ones.
    int InstanceId() const { return _instanceId; }
    /// "name (type)", or "null" once destroyed.
    std::string ToString() const override;

    /// A MissingReferenceError once destroyed. Whatever touches engine state calls it first.
    void RequireAlive() const {
        if (IsDestroyed()) [[unlikely]]
            ThrowDestroyed();
    }

protected:
    /// Runs after destruction, also for a component that never woke, when the registered fields are emptied.
    /// For references held in any other way.
    virtual void ReleaseReferences() {}
    /// Marks it destroyed; its references are released when the whole batch is done.
    void FinishDestruction();

private:
    friend class DestructionBatch;
    friend void DestroyImmediate(const Ref<EngineObject>& object);

    virtual void DestroyNow() { FinishDestruction(); }
    [[noreturn]] void ThrowDestroyed() const;

    std::string _name;
    int _instanceId;
};

/// Base of what content holds outside scenes: data assets, graphs, meshes, sounds.
class Asset : public EngineObject {};

/// Destroys at the frame's end; until then the object is alive. Absent and destroyed objects are ignored.
void Destroy(const Ref<EngineObject>& object);
/// `delay` is in scaled seconds.
void Destroy(const Ref<EngineObject>& object, float delay);
void DestroyImmediate(const Ref<EngineObject>& object);
/// Destroys what is due, until nothing is left. The frame loop does this.
void FlushDestruction();

/// While one exists, destroyed objects keep their fields, so that the rest of the batch can still read them.
class DestructionBatch {
public:
    DestructionBatch();
    DestructionBatch(const DestructionBatch&) = delete;
    DestructionBatch& operator=(const DestructionBatch&) = delete;
    ~DestructionBatch();
};

} // namespace Zendra
