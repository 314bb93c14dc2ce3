/*
 * Draws a progress by stretching a rectangle over its parent and then moving its right edge, by an
 * offset in the base class and by an anchor in the derived one. SetProgress stores the target and
 * draws at once. With smoothing on, it draws the old value and FixedUpdate carries
 * _currentProgress to the target, drawing through the virtual OnChange at each step.
 */
#include "ui/widgets/rect_transform_progress.h"

#include "ui/layout/rect_transform_extensions.h"

namespace Ostwick::UI {
namespace {

using Movement = RectTransformProgress::MovementType;

const Registration registered[] = {
    Enum<Movement>("Ostwick.UI.RectTransformProgress.MovementType",
                   {{"ForSeconds", Movement::ForSeconds}, {"BySpeed", Movement::BySpeed}}),
    Class<RectTransformProgress2>("Ostwick.UI.RectTransformProgress2"),
};

} // namespace

const Registration RectTransformProgress::registered =
    Class<RectTransformProgress>("Ostwick.UI.RectTransformProgress")
        .State("OnChangeProgress", &RectTransformProgress::OnChangeProgress)
        .Field("_movementType", &RectTransformProgress::_movementType)
        .Field("_progress", &RectTransformProgress::_progress)
        .Field("_smooth", &RectTransformProgress::_smooth)
        .Field("_moveForSeconds", &RectTransformProgress::_moveForSeconds)
        .Field("_moveSpeed", &RectTransformProgress::_moveSpeed)
        .Field("_needStartUpdater", &RectTransformProgress::_needStartUpdater)
        .Field("_isFinished", &RectTransformProgress::_isFinished)
        .State("_isRun", &RectTransformProgress::_isRun)
        .State("_currentProgress", &RectTransformProgress::_currentProgress)
        .State("_startChangeProgress", &RectTransformProgress::_startChangeProgress)
        .State("_moveProgressSeconds", &RectTransformProgress::_moveProgressSeconds)
        .State("_rt", &RectTransformProgress::_rt)
        .Property("progress", &RectTransformProgress::Progress, &RectTransformProgress::SetProgress)
        .Property("smooth", &RectTransformProgress::Smooth, &RectTransformProgress::SetSmooth)
        .Property("currentProgress", &RectTransformProgress::CurrentProgress)
        .Method("OnChange", &RectTransformProgress::OnChange);

void RectTransformProgress::SetProgress(float progress) {
    _progress = std::min(progress, 1.0f);
    if (_smooth) {
        _isRun = true;
        // A change that interrupts another continues from the value reached so far, so the bar
        // does not jump.
        _startChangeProgress = _currentProgress;
        _moveProgressSeconds = 0;
    } else {
        _currentProgress = _progress;
    }
    OnChange(_currentProgress);
}

void RectTransformProgress::OnChange(float progress) {
    const Ref<RectTransform> rect = Stretched();
    // Measured after the stretch, so this is the full width and not the one left by the last
    // drawing. At width 200 and progress 0.25 the right offset becomes -150, leaving 50 visible.
    const float width = rect->GetRect().width;
    rect->SetOffsetMax({-(width - width * progress), rect->OffsetMax().y});
    OnChangeProgress();
}

Ref<RectTransform> RectTransformProgress::Stretched() {
    // Looked up on first use, because SetProgress or OnEnable may draw before Start.
    if (!_rt)
        _rt = RectTransform::Of(*this);
    RectTransformExtensions::SetFullSize(_rt);
    return _rt;
}

void RectTransformProgress::FixedUpdate() {
    if (!_isRun)
        return;
    if (_movementType == Movement::ForSeconds) {
        _moveProgressSeconds += Time::DeltaTime();
        const float time = _moveProgressSeconds / _moveForSeconds;
        // The last step assigns the target itself, so no rounding error remains. A duration of 0
        // gives a quotient that is not below 1, and the change ends in its first step.
        _isRun = time < 1;
        _currentProgress = _isRun ? Math::Lerp(_startChangeProgress, _progress, time) : _progress;
    } else {
        const float step = _moveSpeed * Time::DeltaTime();
        // Compared before moving: with 0.03 to go and a step of 0.05, MoveTowards lands on the
        // target and the run ends.
        _isRun = step < std::abs(_progress - _currentProgress);
        _currentProgress = Math::MoveTowards(_currentProgress, _progress, step);
    }
    OnChange(_currentProgress);
}

void RectTransformProgress2::OnChange(float progress) {
    const Ref<RectTransform> rect = Stretched();
    // The anchor is a fraction of the parent, so no width is needed: 0.25 puts the right edge a
    // quarter of the way across.
    rect->SetAnchorMax({progress, rect->AnchorMax().y});
    OnChangeProgress();
}

} // namespace Ostwick::UI
