/*
 * Draws all numbers from one shared generator, so each call moves the sequence for the next
 * caller. Integers and Unit read it directly, the float Range scales Unit, and the shapes build on
 * that Range. Shapes and integers may reject draws, so the number consumed per call varies.
 */
#include "engine/core/random.h"

#include "engine/core/hooks.h"

#include <algorithm>
#include <bit>
#include <random>

namespace Zendra::Random {
namespace {

/// A permuted congruential generator: 64 bits of state, 32 of output.
class Generator {
public:
    Generator() {
        std::random_device entropy;
        Seed(uint64_t{entropy()} << 32 | entropy());
    }

    void Seed(uint64_t seed) {
        _state = seed + Increment;
        Next();
    }

    uint32_t Next() {
        const uint64_t state = _state;
        _state = state * Multiplier + Increment;
        // The top five bits of the old state choose the rotation, 0 to 31.
        return std::rotr(static_cast<uint32_t>((state >> 18 ^ state) >> 27), static_cast<int>(state >> 59));
    }

    // The bound must not be zero. For 10, 2^32 % 10 is 6, so draws 0 to 5 are repeated and the
    // rest divide evenly.
    uint32_t Below(uint32_t bound) {
        // Draws from the incomplete first lap would favour small results.
        const uint32_t firstFair = -bound % bound;
        uint32_t draw = Next();
        while (draw < firstFair)
            draw = Next();
        return draw % bound;
    }

private:
    static constexpr uint64_t Multiplier = 6364136223846793005u;
    static constexpr uint64_t Increment = 1442695040888963407u;

    uint64_t _state = 0;
};

PerBoot<Generator> generator;

/// Uniform, and never too near the centre to have a direction. By rejection, as sines differ between platforms.
template <class Vector>
Vector InsideUnitBall() {
    constexpr int Dimensions = sizeof(Vector) / sizeof(Vector::x);
    Vector point;
    do {
        // Points fill the enclosing cube; in four dimensions only about 31 percent fall inside the
        // ball, so several rounds are normal.
        for (int axis = 0; axis < Dimensions; ++axis)
            point[axis] = Range(-1.0f, 1.0f);
    } while (point.SqrMagnitude() > 1 || point.Magnitude() <= VectorTolerance);
    return point;
}

} // namespace

void Seed(uint64_t seed) {
    generator->Seed(seed);
}

int Range(int min, int maxExclusive) {
    // Widened, since the distance between two ints can overflow an int. Range(5, 2) has span -3
    // and offsets 0 to 2, giving 5, 4 or 3.
    const int64_t span = int64_t{maxExclusive} - min;
    if (span == 0)
        return min;
    const int64_t offset = generator->Below(static_cast<uint32_t>(std::abs(span)));
    return static_cast<int>(span > 0 ? min + offset : min - offset);
}

float Range(float min, float max) {
    const float t = Unit();
    // Rounding in the blend could step just past a bound; the clamp sorts the bounds because they
    // may be reversed.
    return Math::Clamp(min * (1 - t) + max * t, std::min(min, max), std::max(min, max));
}

float Unit() {
    // 2^24 - 1, so the masked draw converts to float exactly and the largest gives exactly 1.
    constexpr uint32_t Steps = (1u << std::numeric_limits<float>::digits) - 1;
    return static_cast<float>(generator->Next() & Steps) / Steps;
}

Vector2 InsideUnitCircle() {
    return InsideUnitBall<Vector2>();
}

Vector3 InsideUnitSphere() {
    return InsideUnitBall<Vector3>();
}

Vector3 OnUnitSphere() {
    return InsideUnitSphere().Normalized();
}

Quaternion Rotation() {
    return Quaternion(InsideUnitBall<Vector4>()).Normalized();
}

} // namespace Zendra::Random
