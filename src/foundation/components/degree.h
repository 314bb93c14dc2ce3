#pragma once

#include "engine/core/byte_stream.h"
#include "foundation/prelude.h"

namespace Quarnel::Following {

/// A local pose whose six degrees of freedom can be copied and stored one by one.
struct Degree {
    /// Flags.
    enum class Axis : int32_t {
        None = 0,
        PosX = 2,
        PosY = 4,
        PosZ = 8,
        PosAll = PosX | PosY | PosZ,
        RotX = 16,
        RotY = 32,
        RotZ = 64,
        RotAll = RotX | RotY | RotZ,
    };

    Degree() = default;
    explicit Degree(const Ref<Transform>& transform);

    Quaternion Rotation() const { return Quaternion::Euler(euler); }
    void SetRotation(Quaternion rotation) { euler = rotation.EulerAngles(); }

    static Degree Lerp(const Degree& a, const Degree& b, float t);
    /// Mixes rotations by quaternion component, not by Euler angle, so a wheel that follows one axis turns all the way
    /// round. Without a rotation flag the rotation stays.
    static void Copy(Axis axes, const Ref<Transform>& from, const Ref<Transform>& to);

    void AssignFrom(Axis axes, const Ref<Transform>& from);
    void AssignTo(Axis axes, const Ref<Transform>& to) const;
    /// The flagged components as floats: the position's, then the angles.
    void Write(ByteWriter& writer, Axis axes) const;
    /// Too few bytes are an IoError, and change nothing.
    void Read(ByteReader& reader, Axis axes);

    Vector3 euler;
    Vector3 position;
};

constexpr Degree::Axis operator|(Degree::Axis a, Degree::Axis b) {
    // NOLINTNEXTLINE(clang-analyzer-optin.core.EnumCastOutOfRange): a set of flags names no single one
    return static_cast<Degree::Axis>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

} // namespace Quarnel::Following
