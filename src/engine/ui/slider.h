#pragma once

#include "engine/ui/control.h"

namespace Zendra {

/// A value within a range, shown from left to right by a fill and a handle, each within its parent's rectangle.
class Slider : public Control, public IDragListener {
public:
    Callback<float> onValueChanged;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;

    /// Within the range.
    float GetValue() const;
    /// Clamps. NaN changes nothing.
    void SetValue(float value);
    /// From 0 to 1.
    float Fraction() const { return Math::InverseLerp(minValue, maxValue, GetValue()); }

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

protected:
    void OnEnable() override { Show(); }
    void LateUpdate() override;

private:
    static const Registration registered;

    void Show() const;

    float _value = 0;
    Ref<RectTransform> _fill;
    Ref<RectTransform> _handle;
};

} // namespace Zendra
