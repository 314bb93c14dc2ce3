#pragma once

#include "engine/scene/transform.h"

namespace Zendra {

/// A smooth curve through control points: its `points` or, when it lists none, its children, whose up axes then roll
/// it. They are read on first use and whenever it is enabled. A parameter runs from 0 to 1, evenly over the control
/// points; distances are in its own space. Both are clamped to its ends. Tangents and up vectors have unit length.
class Spline final : public Component {
public:
    enum class Space { World, Local };

    void SetControlPoints(std::vector<Vector3> points);
    /// Differs from the last answer whenever the curve may have changed in its own space.
    uint32_t Revision() const;

    float Length() const;
    float ParameterToDistance(float parameter) const;
    float DistanceToParameter(float distance) const;
    float NearestParameter(Vector3 localPoint) const;

    Vector3 PointAt(float parameter, Space space = Space::World) const;
    Vector3 TangentAt(float parameter, Space space = Space::World) const;
    Vector3 UpAt(float parameter, Space space = Space::World) const;

    // Parallel arrays of samples, about `sampleSpacing` apart, that include every control point.
    std::vector<Vector3> SamplePoints(Space space = Space::World) const { return AtSamples(&Spline::PointAt, space); }
    std::vector<Vector3> SampleTangents(Space space = Space::World) const {
        return AtSamples(&Spline::TangentAt, space);
    }
    std::vector<Vector3> SampleUps(Space space = Space::World) const { return AtSamples(&Spline::UpAt, space); }

private:
    struct Knot {
        Vector3 position;
        Vector3 up;
        /// Of the curve, by chord length.
        Vector3 slope;
    };
    struct Sample {
        float parameter;
        float distance;
        Vector3 position;
    };
    struct Frame {
        Vector3 position;
        Vector3 tangent = Vector3::Forward;
        Vector3 up = Vector3::Up;
    };

    static const Registration registered;

    void OnEnable() override { _stale = true; }

    void Refresh() const;
    void ReadKnots() const;
    void TakeSamples() const;
    Frame Evaluate(float parameter) const;
    float Interpolate(float Sample::* known, float value, float Sample::* wanted) const;
    std::vector<Vector3> AtSamples(Vector3 (Spline::*read)(float, Space) const, Space space) const;

    std::vector<Vector3> _points;
    bool _closed = false;
    float _sampleSpacing = 0.5f;

    /// A closed curve repeats its first knot at the end.
    mutable std::vector<Knot> _knots;
    mutable std::vector<Sample> _samples;
    mutable uint32_t _revision = 0;
    mutable bool _stale = true;
};

} // namespace Zendra
