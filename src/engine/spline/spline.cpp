/*
 * Builds a smooth curve from control points and answers queries about it in local or world space.
 * New points or enabling only mark the cache stale; the next query goes through Refresh, which
 * reads the knots and then takes samples from them. Evaluate computes a frame from the knots,
 * while lengths, distances and the nearest point go by straight lines between samples. The cache
 * is mutable, so even a const query may rebuild it.
 */
#include "engine/spline/spline.h"

#include <algorithm>

namespace Zendra {
namespace {

constexpr float minSampleSpacing = 0.01f;
constexpr int maxSamplesPerSegment = 4096;

/// Also takes NaN to 0.
float UnitInterval(float value) {
    return value > 0 ? std::min(value, 1.0f) : 0;
}

const auto spaces = Enum<Spline::Space>("Zendra.Spline.Space", //
                                        {{"World", Spline::Space::World}, {"Local", Spline::Space::Local}});

} // namespace

const Registration Spline::registered = Class<Spline>("Zendra.Spline")
                                            .Field("points", &Spline::_points)
                                            .Field("closed", &Spline::_closed)
                                            .Field("sampleSpacing", &Spline::_sampleSpacing)
                                            .Property("length", &Spline::Length)
                                            .Method("SetControlPoints", &Spline::SetControlPoints)
                                            .Method("ParameterToDistance", &Spline::ParameterToDistance)
                                            .Method("DistanceToParameter", &Spline::DistanceToParameter)
                                            .Method("NearestParameter", &Spline::NearestParameter)
                                            .Method("PointAt", &Spline::PointAt)
                                            .Method("TangentAt", &Spline::TangentAt)
                                            .Method("UpAt", &Spline::UpAt);

void Spline::SetControlPoints(std::vector<Vector3> points) {
    _points = std::move(points);
    _stale = true;
}

uint32_t Spline::Revision() const {
    Refresh();
    return _revision;
}

float Spline::Length() const {
    Refresh();
    return _samples.empty() ? 0 : _samples.back().distance;
}

float Spline::ParameterToDistance(float parameter) const {
    return Interpolate(&Sample::parameter, parameter, &Sample::distance);
}

float Spline::DistanceToParameter(float distance) const {
    return Interpolate(&Sample::distance, distance, &Sample::parameter);
}

// Projects the point onto each straight line between samples, so precision depends on the sample
// spacing. Of equally near places the first wins, and fewer than two samples give 0.
float Spline::NearestParameter(Vector3 localPoint) const {
    Refresh();
    float nearest = 0;
    float least = Math::Infinity;
    for (size_t index = 1; index < _samples.size(); ++index) {
        const Sample& from = _samples[index - 1];
        const Sample& to = _samples[index];
        const Vector3 chord = to.position - from.position;
        // Two samples in one place make this 0 / 0, which UnitInterval takes to 0.
        const float along = UnitInterval(Vector3::Dot(localPoint - from.position, chord) / chord.SqrMagnitude());
        if (const float away = (from.position + chord * along - localPoint).SqrMagnitude(); away < least) {
            least = away;
            nearest = Math::Lerp(from.parameter, to.parameter, along);
        }
    }
    return nearest;
}

Vector3 Spline::PointAt(float parameter, Space space) const {
    const Vector3 point = Evaluate(parameter).position;
    return space == Space::Local ? point : GetTransform()->TransformPoint(point);
}

Vector3 Spline::TangentAt(float parameter, Space space) const {
    const Vector3 tangent = Evaluate(parameter).tangent;
    return space == Space::Local ? tangent : GetTransform()->TransformVector(tangent).Normalized();
}

Vector3 Spline::UpAt(float parameter, Space space) const {
    const Vector3 up = Evaluate(parameter).up;
    return space == Space::Local ? up : GetTransform()->TransformDirection(up);
}

void Spline::Refresh() const {
    RequireAlive();
    // The flag is cleared before the rebuild because TakeSamples calls Evaluate, which comes back
    // here; were it still set, the calls would never end.
    if (!std::exchange(_stale, false))
        return;
    ++_revision;
    ReadKnots();
    TakeSamples();
}

void Spline::ReadKnots() const {
    _knots.clear();
    const auto add = [this](Vector3 position, Vector3 up) {
        // Drops points that are not finite, and those about equal to the knot before, since a
        // segment without length has no direction and the shares below divide by lengths.
        if (position.IsFinite() && (_knots.empty() || !Vector3::Approximately(_knots.back().position, position)))
            _knots.push_back({position, up});
    };
    for (const Vector3 point : _points)
        add(point, Vector3::Up);
    // Looks at the listed points and not the knots, so a list whose points were all dropped does
    // not fall back to the children.
    if (_points.empty()) {
        for (const Ref<Transform>& child : GetTransform()->Children())
            add(child->LocalPosition(), child->LocalRotation() * Vector3::Up);
    }
    if (_knots.size() < 2)
        return;
    if (_closed)
        add(_knots.front().position, _knots.front().up);

    // Each slope is that of the parabola through the knot and its neighbours, so uneven spacing makes no loops.
    const size_t last = _knots.size() - 1;
    const auto chord = [this](size_t segment) { return _knots[segment + 1].position - _knots[segment].position; };
    for (size_t index = 0; index <= last; ++index) {
        // A closed curve wraps round: its first knot looks back along the final segment and its
        // last knot ahead along the first, so both get the same slope. At an open end both chords
        // are the one segment there.
        const Vector3 before = chord(index > 0 ? index - 1 : _closed ? last - 1 : 0);
        const Vector3 after = chord(index < last ? index : _closed ? 0 : last - 1);
        // Chords of 1 and 3 give a share of 0.25, so the slope leans towards the shorter one.
        const float share = before.Magnitude() / (before.Magnitude() + after.Magnitude());
        _knots[index].slope = Vector3::Lerp(before.Normalized(), after.Normalized(), share);
    }
}

void Spline::TakeSamples() const {
    _samples.clear();
    if (_knots.empty())
        return;
    _samples.push_back({0, 0, _knots.front().position});
    const size_t segments = _knots.size() - 1;
    double distance = 0;
    for (size_t segment = 0; segment < segments; ++segment) {
        const float chord = Vector3::Distance(_knots[segment].position, _knots[segment + 1].position);
        // A chord of 10 at a spacing of 0.5 gets 20 steps. A spacing of zero, below zero or NaN
        // counts as the smallest, as std::max keeps its first argument when the comparison fails.
        const int count =
            std::clamp(Math::CeilToInt(chord / std::max(minSampleSpacing, _sampleSpacing)), 1, maxSamplesPerSegment);
        for (int step = 1; step <= count; ++step) {
            const auto parameter = static_cast<float>((double(segment) + double(step) / count) / double(segments));
            const Vector3 position = Evaluate(parameter).position;
            distance += Vector3::Distance(_samples.back().position, position);
            _samples.push_back({parameter, static_cast<float>(distance), position});
        }
    }
}

Spline::Frame Spline::Evaluate(float parameter) const {
    Refresh();
    if (_knots.size() < 2)
        return {_knots.empty() ? Vector3::Zero : _knots.front().position};

    const float place = UnitInterval(parameter) * static_cast<float>(_knots.size() - 1);
    // With four knots, parameter 0.5 gives place 1.5, so segment 1 at t 0.5. Parameter 1 gives
    // place 3, where no segment starts, so it becomes segment 2 at t 1.
    const size_t segment = std::min(static_cast<size_t>(place), _knots.size() - 2);
    const float t = place - static_cast<float>(segment);
    const Knot& from = _knots[segment];
    const Knot& to = _knots[segment + 1];

    const Vector3 chord = to.position - from.position;
    // Slopes are per unit of length but t runs from 0 to 1, hence the chord's length as a factor.
    // The three coefficients add up to the chord, so at t 1 the curve meets the next knot.
    const Vector3 linear = from.slope * chord.Magnitude();
    const Vector3 cubic = linear + to.slope * chord.Magnitude() - chord * 2;
    const Vector3 square = chord - linear - cubic;
    Vector3 tangent = (linear + (square * 2 + cubic * (3 * t)) * t).Normalized();
    if (tangent == Vector3::Zero)
        tangent = chord.Normalized();

    const Vector3 roll = Vector3::Slerp(from.up, to.up, t);
    // Makes the blended up axis square to the tangent. Where it runs along the tangent nothing is
    // left, and the blend itself is returned.
    const Vector3 up = Vector3::ProjectOnPlane(roll, tangent).Normalized();
    return {from.position + (linear + (square + cubic * t) * t) * t, tangent, up == Vector3::Zero ? roll : up};
}

// One search serves both directions, since neither parameter nor distance falls from sample to
// sample. With distances 0, 0.5, 1 and parameters 0, 0.25, 0.5, distance 0.7 lies 0.4 of the way
// into the second pair and gives 0.35. Without samples, or for NaN, the answer is 0.
float Spline::Interpolate(float Sample::* known, float value, float Sample::* wanted) const {
    Refresh();
    const auto next = std::ranges::lower_bound(_samples, value, {}, known);
    if (next == _samples.begin())
        return 0;
    const Sample& from = *std::prev(next);
    if (next == _samples.end())
        return from.*wanted;
    return Math::Lerp(from.*wanted, (*next).*wanted, Math::InverseLerp(from.*known, (*next).*known, value));
}

std::vector<Vector3> Spline::AtSamples(Vector3 (Spline::*read)(float, Space) const, Space space) const {
    // Without this, a stale spline would rebuild the samples inside the read call, while the loop
    // walks them.
    Refresh();
    std::vector<Vector3> values;
    values.reserve(_samples.size());
    for (const Sample& sample : _samples)
        values.push_back((this->*read)(sample.parameter, space));
    return values;
}

} // namespace Zendra
