/*
 * Takes engine objects out of use in two steps. Destroy queues an object until the Destruction
 * phase of the frame, where its DestroyNow runs; FinishDestruction then marks it destroyed and
 * queues it for release. What it refers to is let go only when the outermost DestructionBatch
 * closes. DestroyImmediate skips the first queue but not the second.
 */
#include "engine/scene/engine_object.h"

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"

#include <fmt/format.h>

namespace Zendra {
namespace {

struct Destruction {
    std::vector<Ref<EngineObject>> due;
    std::vector<Ref<EngineObject>> toRelease;
    // How many batches are open now, one inside another.
    int openBatches = 0;
};

PerBoot<Destruction> destruction;
PerBoot<int> lastInstanceId;

const FrameHook atFrameEnd(FramePhase::Destruction, &FlushDestruction);

const Registration registered[] = {
    Class<EngineObject>("Zendra.EngineObject")
        .Property("name", &EngineObject::Name, &EngineObject::SetName)
        .Method("Destroy", static_cast<void (*)(const Ref<EngineObject>&)>(&Destroy))
        .Method("Destroy", static_cast<void (*)(const Ref<EngineObject>&, float)>(&Destroy)),
    Class<Asset>("Zendra.Asset"),
};

} // namespace

EngineObject::EngineObject() : _instanceId(++*lastInstanceId) {}

const std::string& EngineObject::Name() const {
    RequireAlive();
    return _name;
}

void EngineObject::SetName(std::string name) {
    RequireAlive();
    _name = std::move(name);
}

std::string EngineObject::ToString() const {
    // Destruction is tested first because Name throws for a destroyed object.
    return IsDestroyed() ? "null" : fmt::format("{} ({})", Name(), GetType().Name());
}

void EngineObject::ThrowDestroyed() const {
    throw MissingReferenceError(fmt::format("The {} was destroyed but is still being used.", GetType().Name()));
}

void EngineObject::FinishDestruction() {
    // A second call does nothing, so an object is queued for release once.
    if (IsDestroyed())
        return;
    MarkDestroyed();
    destruction->toRelease.emplace_back(this);
}

DestructionBatch::DestructionBatch() {
    ++destruction->openBatches;
}

DestructionBatch::~DestructionBatch() {
    // An inner batch sees a count of 2 or more and only counts down. Releasing may destroy further
    // objects; the count stays at 1 meanwhile, so they are left to this loop, which goes on until
    // the queue is empty.
    while (destruction->openBatches == 1 && !destruction->toRelease.empty()) {
        for (const Ref<EngineObject>& object : std::exchange(destruction->toRelease, {})) {
            Log::Guard(nullptr, [&] { object->ReleaseReferences(); });
            ClearReferences(*object);
        }
    }
    --destruction->openBatches;
}

void Destroy(const Ref<EngineObject>& object) {
    if (object)
        destruction->due.push_back(object);
}

void Destroy(const Ref<EngineObject>& object, float delay) {
    // A delay of zero, below zero or NaN queues the object at once. Otherwise the lambda's
    // reference keeps it in memory until the wait is over.
    if (delay > 0)
        WaitForSeconds(delay).OnCompleted([object] { Destroy(object); });
    else
        Destroy(object);
}

void DestroyImmediate(const Ref<EngineObject>& object) {
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): holds it alive, whatever `object` refers to
    if (const Ref<EngineObject> doomed = object) {
        const DestructionBatch batch;
        doomed->DestroyNow();
    }
}

void FlushDestruction() {
    // Spans the whole flush, so references are released only after the last DestroyNow.
    const DestructionBatch batch;
    while (!destruction->due.empty()) {
        // The queue is taken out whole, so a Destroy made by a handler goes into a new one and is
        // dealt with in the next round of this flush. The guard lets the rest go on after a
        // failure.
        for (const Ref<EngineObject>& object : std::exchange(destruction->due, {}))
            Log::Guard(object, [&] { DestroyImmediate(object); });
    }
}

} // namespace Zendra
