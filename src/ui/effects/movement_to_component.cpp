#include "ui/effects/movement_to_component.h"

#include "ui/layout/rect_transform_extensions.h"

namespace Ostwick::UI {
namespace {

using namespace RectTransformExtensions;
using Movement = MovementToComponent::MovementType;

const Enum<Movement> registeredMovement("Ostwick.UI.MovementToComponent.MovementType",
                                        {{"ByTime", Movement::ByTime}, {"BySpeed", Movement::BySpeed}});

} // namespace

const Registration MovementToComponent::registered =
    Class<MovementToComponent>("Ostwick.UI.MovementToComponent")
        .Field("movementType", &MovementToComponent::movementType)
        .Field("movementSpeed", &MovementToComponent::movementSpeed)
        .Field("movementForSeconds", &MovementToComponent::movementForSeconds)
        .Field("target", &MovementToComponent::target)
        .Field("rt", &MovementToComponent::rt)
        .Field("setParent", &MovementToComponent::setParent)
        .Field("isStarted", &MovementToComponent::isStarted)
        .State("elapsedTime", &MovementToComponent::elapsedTime)
        .Field("localScaleMoveAtScale", &MovementToComponent::localScaleMoveAtScale)
        .State("_isRunning", &MovementToComponent::_isRunning)
        .State("isFinish", &MovementToComponent::isFinish)
        .State("_callback", &MovementToComponent::_callback)
        .State("targetPosition", &MovementToComponent::targetPosition)
        .State("position", &MovementToComponent::position)
        .State("startSizeDelta", &MovementToComponent::startSizeDelta)
        .State("targetSizeDelta", &MovementToComponent::targetSizeDelta)
        .State("startLocalScale", &MovementToComponent::startLocalScale)
        .State("movementProgress", &MovementToComponent::movementProgress)
        .State("distance", &MovementToComponent::distance)
        .Method("Run", &MovementToComponent::Run);

void MovementToComponent::Run(Callback<> callback) {
    _callback = std::move(callback);
    elapsedTime = 0;
    const Vector2 size = GetSize(rt);
    startSizeDelta = Vector3(size);
    targetSizeDelta = Vector3(GetSize(target));
    targetPosition = target->Position();
    // Where the pivot will lie once it is the target's.
    position = rt->Position() + Vector3(Vector2::Scale(size, target->Pivot() - rt->Pivot())) * rt->WorldScale().x;

    rt->SetParent(setParent ? Ref<Transform>(setParent) : target->Parent());
    SetPivotAndAnchors(rt, target->AnchorMin(), target->AnchorMax(), target->Pivot());
    SetSizeDelta(rt, size);
    rt->SetPosition(position);

    startLocalScale = rt->LocalScale();
    _isRunning = true;
    isFinish = false;
}

void MovementToComponent::FixedUpdate() {
    if (!_isRunning)
        return;
    targetPosition = target->Position();
    distance = Vector2::Distance(Vector2(position), Vector2(targetPosition));
    elapsedTime += Time::DeltaTime();
    const Vector2 point = movementType == Movement::ByTime ? AdvanceByTime() : AdvanceBySpeed();

    SetSizeDelta(rt, Vector2(Vector3::Lerp(startSizeDelta, targetSizeDelta, movementProgress)));
    rt->SetLocalScale(Vector3::Lerp(startLocalScale, localScaleMoveAtScale, movementProgress));
    rt->SetPosition(Vector3(point));
    rt->SetLocalPosition(Vector3(Vector2(rt->LocalPosition())));

    if (isFinish) {
        // Destruction waits for the frame's end, and more steps may come before it.
        _isRunning = false;
        Destroy(this);
        std::exchange(_callback, nullptr)();
    }
}

Vector2 MovementToComponent::AdvanceByTime() {
    const float fraction = elapsedTime / movementForSeconds;
    isFinish = fraction >= 1 || movementForSeconds <= 0;
    movementProgress = isFinish ? 1 : fraction;
    return Vector2::Lerp(Vector2(position), Vector2(targetPosition), movementProgress);
}

Vector2 MovementToComponent::AdvanceBySpeed() {
    const Vector2 current(rt->Position());
    const float remaining = Vector2::Distance(current, Vector2(targetPosition));
    const float step = Time::DeltaTime() * movementSpeed;
    isFinish = remaining <= step;
    movementProgress = isFinish || distance == 0 ? 1 : 1 - remaining / distance;
    return Vector2::MoveTowards(current, Vector2(targetPosition), step);
}

} // namespace Ostwick::UI
