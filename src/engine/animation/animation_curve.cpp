/*
 * Keeps a number over time as keys sorted by time, and reads it smoothly or in steps. Keys from
 * content and from code pass through `SetKeys`, so `Evaluate` and `EvaluateStepped` can rely on
 * the order for their binary search.
 */
#include "engine/animation/animation_curve.h"

#include "engine/core/reflection.h"

#include <algorithm>

namespace Zendra {
namespace {

AnimationCurve ReadShortForm(const Value& literal) {
    std::vector<CurveKey> keys;
    for (const std::vector<float>& numbers : literal.As<std::vector<std::vector<float>>>()) {
        if (numbers.size() == 2)
            keys.push_back({numbers[0], numbers[1]});
        else if (numbers.size() == 4)
            keys.push_back({numbers[0], numbers[1], numbers[2], numbers[3]});
        else
            throw FormatError("A key is [time, value] or [time, value, inSlope, outSlope].");
    }
    return AnimationCurve(std::move(keys));
}

const Registration registered[] = {
    Class<CurveKey>("Zendra.CurveKey")
        .Field("time", &CurveKey::time)
        .Field("value", &CurveKey::value)
        .Field("inSlope", &CurveKey::inSlope)
        .Field("outSlope", &CurveKey::outSlope),
    Class<AnimationCurve>("Zendra.AnimationCurve")
        .ShortForm(&ReadShortForm)
        .StoredProperty("keys", &AnimationCurve::Keys, &AnimationCurve::SetKeys)
        .Method("Evaluate", &AnimationCurve::Evaluate),
};

} // namespace

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
    return AnimationCurve({{startTime, startValue}, {endTime, endValue}});
}

void AnimationCurve::SetKeys(std::vector<CurveKey> keys) {
    for (const CurveKey& key : keys) {
        if (!std::isfinite(key.time) || !std::isfinite(key.value))
            throw ArgumentError("The time and the value of a key must be finite.");
    }
    // Stable, so that of several keys at one time the last in the list holds from that time on.
    std::ranges::stable_sort(keys, {}, &CurveKey::time);
    _keys = std::move(keys);
}

float AnimationCurve::Evaluate(float time) const {
    const auto after = std::ranges::upper_bound(_keys, time, {}, &CurveKey::time);
    // Before the first key, from the last one on, and without keys there is no pair to join.
    // Otherwise `before.time <= time < next.time`, so `span` is above 0 even where keys share a
    // time.
    if (after == _keys.begin() || after == _keys.end())
        return EvaluateStepped(time);

    const CurveKey& before = after[-1];
    const CurveKey& next = *after;
    const float span = next.time - before.time;
    const float rise = next.value - before.value;
    // How far each end's slope departs from the straight line, over the whole span.
    const float leaving = before.outSlope ? *before.outSlope * span - rise : 0;
    const float arriving = next.inSlope ? *next.inSlope * span - rise : 0;
    // An infinite slope ends here as a step: the value stays until the next key's time.
    if (!std::isfinite(leaving) || !std::isfinite(arriving))
        return before.value;
    const float t = (time - before.time) / span;
    // The correction vanishes at both ends, so the curve meets its keys. From (0, 0) with an
    // `outSlope` of 0 to (2, 4) without an `inSlope`, time 1 gives `leaving` -4 and `t` 0.5, hence
    // 2 - 0.5 = 1.5.
    return before.value + rise * t + t * (1 - t) * (leaving * (1 - t) - arriving * t);
}

float AnimationCurve::EvaluateStepped(float time) const {
    if (IsEmpty())
        return 0;
    const auto after = std::ranges::upper_bound(_keys, time, {}, &CurveKey::time);
    return after == _keys.begin() ? after->value : after[-1].value;
}

} // namespace Zendra
