#pragma once

#include "race/recording/record_scheme.h"

namespace Quarnel::Recording {

/// Records chosen axes of a transform's local position, and its local rotation.
class AllFieldsRecordData final : public FieldRecordData {
public:
    /// With a single angle, the other two stay as they were when the target was bound.
    enum class RotationType { None, FullRotation, AngleX, AngleZ };

    AllFieldsRecordData(bool positionX, bool positionY, bool positionZ, RotationType rotation)
        : _axes{positionX, positionY, positionZ}, _rotation(rotation) {}

    /// Degrees about the X axis, from -180 to 180; the Euler angle spans only half of that.
    static float ToXAngle(Quaternion rotation);

    int Size() const override;
    void Copy_ToData_To_FromData(bool fromCurrentTransformValues) override;
    void SetTargetConcrete(const Ref<Transform>& transform) override;
    void DeserializeTo(ByteReader& reader) override { _to = Read(reader); }
    void DeserializeFrom(ByteReader& reader) override { _from = Read(reader); }
    void Serialize(ByteWriter& writer) const override;
    /// A part of the pose that a record makes infinite or NaN is left as it is.
    void SetInterpolated(float progressInFrame) override;
    void Get() override { _from = Sample(); }

private:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        /// The one recorded angle, in degrees.
        float angle = 0;
    };

    bool RecordsOneAngle() const { return _rotation == RotationType::AngleX || _rotation == RotationType::AngleZ; }
    Pose Sample() const;
    Pose Read(ByteReader& reader) const;
    Quaternion BlendRotation(float progress) const;

    std::array<bool, 3> _axes;
    RotationType _rotation;
    Ref<Transform> _target;
    Vector3 _savedLocalEulerAngles;
    Pose _from;
    Pose _to;
};

class GameObjectAllFieldsRecordDataComponent final : public GameObjectRecordDataComponent {
public:
    void Init(bool isTest) override;
    void CopyTo(const Ref<GameObjectRecordDataComponent>& other) const override;

private:
    static const Registration registered;

    bool _positionX = false;
    bool _positionY = false;
    bool _positionZ = false;
    AllFieldsRecordData::RotationType _rotation = AllFieldsRecordData::RotationType::None;
};

} // namespace Quarnel::Recording
