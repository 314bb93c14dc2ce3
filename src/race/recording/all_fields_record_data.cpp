#include "race/recording/all_fields_record_data.h"

namespace Quarnel::Recording {
namespace {

using RotationType = AllFieldsRecordData::RotationType;

constexpr int floatSize = 4;

const Registration registeredField[] = {
    Class<AllFieldsRecordData>("Quarnel.Recording.AllFieldsRecordData")
        .Method("ToXAngle", &AllFieldsRecordData::ToXAngle),
    Enum<RotationType>("Quarnel.Recording.AllFieldsRecordData.RotationType",
                       {{"None", RotationType::None},
                        {"FullRotation", RotationType::FullRotation},
                        {"AngleX", RotationType::AngleX},
                        {"AngleZ", RotationType::AngleZ}}),
};

} // namespace

const Registration GameObjectAllFieldsRecordDataComponent::registered =
    Class<GameObjectAllFieldsRecordDataComponent>("Quarnel.Recording.GameObjectAllFieldsRecordDataComponent")
        .Field("_positionX", &GameObjectAllFieldsRecordDataComponent::_positionX)
        .Field("_positionY", &GameObjectAllFieldsRecordDataComponent::_positionY)
        .Field("_positionZ", &GameObjectAllFieldsRecordDataComponent::_positionZ)
        .Field("_rotation", &GameObjectAllFieldsRecordDataComponent::_rotation);

float AllFieldsRecordData::ToXAngle(Quaternion rotation) {
    constexpr float poleShare = 0.4995f;
    const auto [x, y, z, w] = rotation;
    const float lift = x * w - y * z;
    if (std::abs(lift) > poleShare * Quaternion::Dot(rotation, rotation))
        return lift > 0 ? 90 : -90;
    return std::atan2(2 * x * w - 2 * y * z, 1 - 2 * (x * x + z * z)) * Math::Rad2Deg;
}

int AllFieldsRecordData::Size() const {
    const int rotationFloats = _rotation == RotationType::FullRotation ? 4 : RecordsOneAngle() ? 1 : 0;
    return floatSize * (static_cast<int>(std::ranges::count(_axes, true)) + rotationFloats);
}

void AllFieldsRecordData::SetTargetConcrete(const Ref<Transform>& transform) {
    _savedLocalEulerAngles = transform->LocalEulerAngles();
    _target = transform;
}

AllFieldsRecordData::Pose AllFieldsRecordData::Sample() const {
    Pose pose{_target->LocalPosition(), _target->LocalRotation()};
    if (RecordsOneAngle())
        pose.angle = _rotation == RotationType::AngleX ? ToXAngle(pose.rotation) : pose.rotation.EulerAngles().z;
    return pose;
}

void AllFieldsRecordData::Copy_ToData_To_FromData(bool fromCurrentTransformValues) {
    if (fromCurrentTransformValues)
        _to = Sample();
    _from = _to;
}

void AllFieldsRecordData::Serialize(ByteWriter& writer) const {
    for (int axis = 0; axis < 3; ++axis) {
        if (_axes[axis])
            writer.WriteFloat(_from.position[axis]);
    }
    if (RecordsOneAngle()) {
        writer.WriteFloat(_from.angle);
    } else if (_rotation == RotationType::FullRotation) {
        for (const float component : {_from.rotation.x, _from.rotation.y, _from.rotation.z, _from.rotation.w})
            writer.WriteFloat(component);
    }
}

AllFieldsRecordData::Pose AllFieldsRecordData::Read(ByteReader& reader) const {
    Pose pose;
    for (int axis = 0; axis < 3; ++axis) {
        if (_axes[axis])
            pose.position[axis] = reader.ReadFloat();
    }
    if (RecordsOneAngle())
        pose.angle = reader.ReadFloat();
    else if (_rotation == RotationType::FullRotation)
        pose.rotation = Quaternion{reader.ReadFloat(), reader.ReadFloat(), reader.ReadFloat(), reader.ReadFloat()};
    return pose;
}

Quaternion AllFieldsRecordData::BlendRotation(float progress) const {
    if (_rotation == RotationType::FullRotation)
        return Quaternion::Lerp(_from.rotation.Normalized(), _to.rotation.Normalized(), progress);
    Vector3 angles = _savedLocalEulerAngles;
    (_rotation == RotationType::AngleX ? angles.x : angles.z) = Math::LerpAngle(_from.angle, _to.angle, progress);
    return Quaternion::Euler(angles);
}

void AllFieldsRecordData::SetInterpolated(float progressInFrame) {
    const Vector3 blended = Vector3::Lerp(_from.position, _to.position, progressInFrame);
    const Vector3 present = _target->LocalPosition();
    const Vector3 position(_axes[0] ? blended.x : present.x, _axes[1] ? blended.y : present.y,
                           _axes[2] ? blended.z : present.z);
    if (position.IsFinite())
        _target->SetLocalPosition(position);

    if (_rotation != RotationType::FullRotation && !RecordsOneAngle())
        return;
    if (const Quaternion rotation = BlendRotation(progressInFrame); rotation.IsFinite())
        _target->SetLocalRotation(rotation);
}

void GameObjectAllFieldsRecordDataComponent::Init(bool isTest) {
    SetField(New<AllFieldsRecordData>(_positionX, _positionY, _positionZ, _rotation), isTest);
}

void GameObjectAllFieldsRecordDataComponent::CopyTo(const Ref<GameObjectRecordDataComponent>& other) const {
    GameObjectAllFieldsRecordDataComponent& twin = *other.Cast<GameObjectAllFieldsRecordDataComponent>();
    twin._positionX = _positionX;
    twin._positionY = _positionY;
    twin._positionZ = _positionZ;
    twin._rotation = _rotation;
}

} // namespace Quarnel::Recording
