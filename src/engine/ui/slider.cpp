/*
 * Lets the pointer set a number by its place along a track. A press and a drag both end in
 * SetValue, which stores the number as given; GetValue rounds and clamps on each read, and Show
 * turns the result into anchors. LateUpdate shows it again, so that a range changed through the
 * public fields reaches the picture too.
 */
#include "engine/ui/slider.h"

#include "engine/ui/canvas.h"

namespace Zendra {

const Registration Slider::registered = Class<Slider>("Zendra.Slider")
                                            .Field("minValue", &Slider::minValue)
                                            .Field("maxValue", &Slider::maxValue)
                                            .Field("wholeNumbers", &Slider::wholeNumbers)
                                            .Field("fill", &Slider::_fill)
                                            .Field("handle", &Slider::_handle)
                                            .StoredProperty("value", &Slider::GetValue, &Slider::SetValue)
                                            .State("onValueChanged", &Slider::onValueChanged);

float Slider::GetValue() const {
    // Rounding comes first, so that the range holds even when its ends are fractions: 2.7 with a
    // maximum of 2.5 rounds to 3 and reads as 2.5.
    return Math::Clamp(wholeNumbers ? Math::Round(_value) : _value, minValue, maxValue);
}

void Slider::SetValue(float value) {
    if (std::isnan(value))
        return;
    // Clamped when it is read, because content may give the value before the range.
    const float before = GetValue();
    _value = value;
    if (HasWoken())
        Show();
    // Compares what is read, not what is stored: in a range of 0 to 1, going from 1.5 to 2 reads
    // as 1 both times and tells nobody.
    if (GetValue() != before)
        onValueChanged(GetValue());
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Control::OnPointerDown(event);
    OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (!IsUsable())
        return;
    const Ref<RectTransform> part = _handle ? _handle : _fill;
    const auto track = (part ? part->Parent() : GetTransform()).As<RectTransform>();
    if (const auto point = track ? ScreenToLocal(*track, event.position) : std::nullopt) {
        const Rect rect = track->GetRect();
        SetValue(Math::Lerp(minValue, maxValue, Math::InverseLerp(rect.x, rect.Max().x, point->x)));
    }
}

void Slider::LateUpdate() {
    Control::LateUpdate();
    Show();
}

void Slider::Show() const {
    if (_fill) {
        _fill->SetAnchorMin({0, _fill->AnchorMin().y});
        _fill->SetAnchorMax({Fraction(), _fill->AnchorMax().y});
    }
    if (_handle) {
        _handle->SetAnchorMin({Fraction(), _handle->AnchorMin().y});
        _handle->SetAnchorMax({Fraction(), _handle->AnchorMax().y});
    }
}

} // namespace Zendra
