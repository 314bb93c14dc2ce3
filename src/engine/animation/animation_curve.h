#pragma once

#include <optional>
#include <vector>

namespace Zendra {

struct CurveKey {
    float time = 0;
    float value = 0;
    /// In value per second. Without one the curve heads straight for the neighbouring key; an infinite one makes a
    /// step.
    std::optional<float> inSlope;
    std::optional<float> outSlope;
};

/// A number over time: cubic between its keys and level outside them. Content gives it as the list of its keys.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> keys) { SetKeys(std::move(keys)); }
    static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);

    /// In order of time.
    const std::vector<CurveKey>& Keys() const { return _keys; }
    /// A time or a value that is not finite is an ArgumentError.
    void SetKeys(std::vector<CurveKey> keys);
    bool IsEmpty() const { return _keys.empty(); }
    float EndTime() const { return IsEmpty() ? 0 : _keys.back().time; }

    /// 0 without keys.
    float Evaluate(float time) const;
    /// Holds each key's value until the next key.
    float EvaluateStepped(float time) const;

private:
    std::vector<CurveKey> _keys;
};

} // namespace Zendra
