/*
 * Moves a row of pages by shifting their container along x. Drag events and the fixed step both
 * end in ChangePosition, which keeps the container within its travel, derives the progress from
 * where it landed and then sets the pages' depths. ChangePositionByProgress turns a progress into
 * an offset for it. A requested jump waits in _setProgressAction until the next fixed step, where
 * it takes the place of coasting and snapping.
 */
#include "ui/widgets/rect_transform_full_size_slider.h"

namespace Ostwick::UI {

const Registration RectTransformFullSizeSlider::registered =
    Class<RectTransformFullSizeSlider>("Ostwick.UI.RectTransformFullSizeSlider")
        .Field("_container", &RectTransformFullSizeSlider::_container)
        .Field("_progress", &RectTransformFullSizeSlider::_progress)
        .Field("_autoMovementSpeed", &RectTransformFullSizeSlider::_autoMovementSpeed)
        .Field("_velocityMovementSpeed", &RectTransformFullSizeSlider::_velocityMovementSpeed)
        .Field("_autoFadingVelocity", &RectTransformFullSizeSlider::_autoFadingVelocity)
        .Field("_zPositionForOtherItems", &RectTransformFullSizeSlider::_zPositionForOtherItems)
        .State("_rt", &RectTransformFullSizeSlider::_rt)
        .State("_parentRt", &RectTransformFullSizeSlider::_parentRt)
        .State("_containerTr", &RectTransformFullSizeSlider::_containerTr)
        .State("_isDragging", &RectTransformFullSizeSlider::_isDragging)
        .State("_childCount", &RectTransformFullSizeSlider::_childCount)
        .State("_currentVelocity", &RectTransformFullSizeSlider::_currentVelocity)
        .State("setProgressAction", &RectTransformFullSizeSlider::_setProgressAction)
        .Property("progress", &RectTransformFullSizeSlider::Progress)
        .Method("SetProgress", &RectTransformFullSizeSlider::SetProgress)
        .Method("ChangePosition", &RectTransformFullSizeSlider::ChangePosition)
        .Method("ChangePositionByProgress", &RectTransformFullSizeSlider::ChangePositionByProgress)
        .Method("UpdateItemPositions", &RectTransformFullSizeSlider::UpdateItemPositions);

void RectTransformFullSizeSlider::Awake() {
    _rt = GetTransform().As<RectTransform>();
    _parentRt = GetTransform()->Parent().As<RectTransform>();
    _containerTr = RectTransform::Of(*_container);
}

void RectTransformFullSizeSlider::SetProgress(float progress) {
    const auto jump = [this, progress] {
        // Otherwise the coasting left from an earlier drag would carry the container off the
        // requested page.
        _currentVelocity = 0;
        _progress = progress;
        // Pages that were added in this frame have not been lined up yet.
        if (_container->IsActiveAndEnabled())
            _container->Arrange();
        ChangePositionByProgress(progress);
    };
    // A second request before the next step replaces the first, so the last one wins.
    _setProgressAction = {this, jump};
}

RectTransformFullSizeSlider::Travel RectTransformFullSizeSlider::MeasureTravel() const {
    const int count = _containerTr->ChildCount();
    const float page = count > 0 ? _containerTr->GetChild(0).Cast<RectTransform>()->GetRect().width : 0;
    const float length = _containerTr->GetRect().width - page;
    // With fewer than two pages the length and the page count stay 0, which pins the container to
    // its start and keeps the callers from dividing by zero.
    if (count < 2 || length <= 0)
        return {-page / 2};
    // Three pages of 1000 in a container 3000 wide give start -500, length 2000 and pages 2.
    return {-page / 2, length, static_cast<float>(count - 1)};
}

void RectTransformFullSizeSlider::ChangePosition(float offset) {
    const Travel travel = MeasureTravel();
    const Vector2 position = _containerTr->AnchoredPosition();
    const float x = Math::Clamp(position.x + offset, travel.start - travel.length, travel.start);
    _containerTr->SetAnchoredPosition({x, position.y});
    // With that travel, x = -1500 gives (-500 + 1500) / 2000 * 2 = 1, the second page.
    _progress = travel.pages > 0 ? (travel.start - x) / travel.length * travel.pages : 0;
    UpdateItemPositions();
}

void RectTransformFullSizeSlider::ChangePositionByProgress(float progress) {
    const Travel travel = MeasureTravel();
    const float x = travel.start - (travel.pages > 0 ? travel.length / travel.pages * progress : 0);
    ChangePosition(x - _containerTr->AnchoredPosition().x);
}

void RectTransformFullSizeSlider::UpdateItemPositions() {
    float index = 0;
    for (const Ref<Transform>& page : _containerTr->Children()) {
        // At progress 1.25 and a z of 100, page 1 gets 25, page 2 gets 75 and page 0, more than a
        // page away, gets the full 100.
        const float depth = std::min(std::abs(_progress - index++), 1.0f) * _zPositionForOtherItems;
        page->SetLocalPosition(Vector3(Vector2(page->LocalPosition()), depth));
    }
}

void RectTransformFullSizeSlider::OnDrag(const PointerEvent& event) {
    _currentVelocity = event.delta.x;
    ChangePosition(event.delta.x);
}

void RectTransformFullSizeSlider::FixedUpdate() {
    // The request is taken out before it runs, so it runs once. It is served even during a drag.
    if (const Callback<> jump = std::exchange(_setProgressAction, nullptr)) {
        jump();
        return;
    }
    _progress = Math::Clamp(_progress, 0, static_cast<float>(std::max(_childCount - 1, 0)));
    // Past this point the child count is at least 1, which the division for the snapping step
    // needs.
    if (_containerTr->ChildCount() == 0)
        return;
    _childCount = _containerTr->ChildCount();
    // During a drag OnDrag moves the container; its last delta stays in _currentVelocity and
    // starts the coasting on release.
    if (_isDragging)
        return;

    _currentVelocity = Math::MoveTowards(_currentVelocity, 0, Time::FixedDeltaTime() * _autoFadingVelocity);
    ChangePosition(_currentVelocity * _velocityMovementSpeed);
    // Coasting and snapping can overlap: below the threshold both move the container in the same
    // step.
    if (std::abs(_currentVelocity) <= _autoMovementSpeed) {
        const float step = Time::DeltaTime() * _autoMovementSpeed / static_cast<float>(_childCount);
        ChangePositionByProgress(Math::MoveTowards(_progress, Math::Round(_progress), step));
    }
}

} // namespace Ostwick::UI
