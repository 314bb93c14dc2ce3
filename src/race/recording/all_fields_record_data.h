#pragma once

#include "race/recording/record_scheme.h"

namespace Quarnel::Recording {

/// Records chosen axes of a transform's local position, and its local rotation.
class AllFieldsRecordData final : public FieldRecordData {
public:
    /// With a single angle, the other two stay as they were when the target was bound.
    enum class RotationType { None, FullRotation, AngleX, AngleZ };

    AllFieldsRecordData(bool positionX, bool positionY, bool positionZ, RotationType rotation);

    /// Degrees about the X axis, from -180 to 180; the Euler angle spans only half of that.
    static float ToXAngle(Quaternion rotation);

    int Size() const override { return _size; }
    void Copy_ToData_To_FromData(bool fromCurrentTransformValues) override;
    void SetTargetConcrete(const Ref<Transform>& transform) override;
    void DeserializeTo(ByteReader& reader) override;
    void DeserializeFrom(ByteReader& reader) override;
    void Serialize(ByteWriter& writer) const override;
    /// A part of the pose that a record makes infinite or NaN is left as it is.
    void SetInterpolated(float progressInFrame) override;
    void Get() override;

    bool positionX;
    bool positionY;
    bool positionZ;
    RotationType rotation;

private:
    static const Registration registered;

    /// One of the two sets of values that a replay blends between.
    struct Values {
        float& positionX;
        float& positionY;
        float& positionZ;
        /// Degrees; only the recorded angle is used.
        Vector3& eulerAngles;
        Quaternion& rotation;
    };

    bool RecordsOneAngle() const { return rotation == RotationType::AngleX || rotation == RotationType::AngleZ; }
    Values From() { return {fromPositionX, fromPositionY, fromPositionZ, fromEulerAngles, fromRotation}; }
    Values To() { return {toPositionX, toPositionY, toPositionZ, toEulerAngles, toRotation}; }
    /// The target's present values. A single angle is taken as the record holds it.
    void Load(const Values& values) const;
    void Read(ByteReader& reader, const Values& values) const;
    Quaternion BlendRotation(float progress) const;

    int _size = 0;
    Ref<Transform> _target;
    float _savedLocalEulerAnglesX = 0;
    float _savedLocalEulerAnglesY = 0;
    float _savedLocalEulerAnglesZ = 0;
    float fromPositionX = 0;
    float fromPositionY = 0;
    float fromPositionZ = 0;
    Vector3 fromEulerAngles;
    Quaternion fromRotation;
    float toPositionX = 0;
    float toPositionY = 0;
    float toPositionZ = 0;
    Vector3 toEulerAngles;
    Quaternion toRotation;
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
