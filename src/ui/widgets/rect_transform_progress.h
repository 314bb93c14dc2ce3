#pragma once

#include "engine/ui/rect_transform.h"
#include "foundation/prelude.h"

namespace Ostwick::UI {

/// A progress bar: it stretches over its parent and pulls its right edge in.
class RectTransformProgress : public Scriptlet {
public:
    enum class MovementType { ForSeconds, BySpeed };

    /// Raised after every drawing.
    Callback<> OnChangeProgress;

    /// At most 1, with no lower bound. A smooth change starts from what is drawn now.
    virtual void SetProgress(float progress);
    virtual float Progress() const { return _progress; }
    /// Draws the bar.
    virtual void OnChange(float progress);

    float CurrentProgress() const { return _currentProgress; }
    bool Smooth() const { return _smooth; }
    void SetSmooth(bool smooth) { _smooth = smooth; }

protected:
    /// Its rectangle, stretched over the parent.
    Ref<RectTransform> Stretched();

private:
    static const Registration registered;

    void OnEnable() override { OnChange(_currentProgress); }
    void Start() override { OnChange(_progress); }
    void OnTransformParentChanged() override { OnChange(_currentProgress); }
    void FixedUpdate() override;

    MovementType _movementType = MovementType::ForSeconds;
    float _progress = 0;
    bool _smooth = false;
    float _moveForSeconds = 0;
    /// Progress per second.
    float _moveSpeed = 0;
    // Content stores these two, but nothing reads them.
    bool _needStartUpdater = false;
    bool _isFinished = false;

    bool _isRun = false;
    float _currentProgress = 0;
    float _startChangeProgress = 0;
    float _moveProgressSeconds = 0;
    Ref<RectTransform> _rt;
};

/// Draws by its right anchor, so it keeps its fraction when the parent is resized.
class RectTransformProgress2 final : public RectTransformProgress {
public:
    void OnChange(float progress) override;
};

} // namespace Ostwick::UI
