/*
 * Samples a transform's local pose into a run of floats and blends it back between two such
 * samples. When recording, `Get` fills the From set and `Serialize` writes that same set. When
 * replaying, From and To hold the two frames of a pair, and `SetInterpolated` puts their blend on
 * the target, which must have been bound before. Nothing in the data names its fields, so
 * `SizeOf`, `Serialize` and `Read` have to agree on which floats there are and in what order. The
 * component holds the choice of axes and builds the field from it.
 */
#include "race/recording/all_fields_record_data.h"

namespace Quarnel::Recording {
namespace {

using RotationType = AllFieldsRecordData::RotationType;

constexpr int floatSize = 4;

// A new mode also needs a branch in `SizeOf`, `Load`, `Serialize`, `Read` and `BlendRotation`;
// `SizeOf` counts a mode it does not know as no floats.
const auto rotationType = Enum<RotationType>("Quarnel.Recording.AllFieldsRecordData.RotationType",
                                             {{"None", RotationType::None},
                                              {"FullRotation", RotationType::FullRotation},
                                              {"AngleX", RotationType::AngleX},
                                              {"AngleZ", RotationType::AngleZ}});

// Bytes per frame. Position X and Z with `AngleX` give 4 * (1 + 0 + 1 + 1) = 12; all three axes
// with `FullRotation` give 4 * 7 = 28.
int SizeOf(bool positionX, bool positionY, bool positionZ, RotationType rotation) {
    const int rotationFloats = rotation == RotationType::FullRotation                                 ? 4
                               : rotation == RotationType::AngleX || rotation == RotationType::AngleZ ? 1
                                                                                                      : 0;
    return floatSize * (int{positionX} + int{positionY} + int{positionZ} + rotationFloats);
}

} // namespace

const Registration AllFieldsRecordData::registered =
    Class<AllFieldsRecordData>("Quarnel.Recording.AllFieldsRecordData")
        .State("positionX", &AllFieldsRecordData::positionX)
        .State("positionY", &AllFieldsRecordData::positionY)
        .State("positionZ", &AllFieldsRecordData::positionZ)
        .State("rotation", &AllFieldsRecordData::rotation)
        .State("_size", &AllFieldsRecordData::_size)
        .State("_target", &AllFieldsRecordData::_target)
        .State("_savedLocalEulerAnglesX", &AllFieldsRecordData::_savedLocalEulerAnglesX)
        .State("_savedLocalEulerAnglesY", &AllFieldsRecordData::_savedLocalEulerAnglesY)
        .State("_savedLocalEulerAnglesZ", &AllFieldsRecordData::_savedLocalEulerAnglesZ)
        .State("fromPositionX", &AllFieldsRecordData::fromPositionX)
        .State("fromPositionY", &AllFieldsRecordData::fromPositionY)
        .State("fromPositionZ", &AllFieldsRecordData::fromPositionZ)
        .State("fromEulerAngles", &AllFieldsRecordData::fromEulerAngles)
        .State("fromRotation", &AllFieldsRecordData::fromRotation)
        .State("toPositionX", &AllFieldsRecordData::toPositionX)
        .State("toPositionY", &AllFieldsRecordData::toPositionY)
        .State("toPositionZ", &AllFieldsRecordData::toPositionZ)
        .State("toEulerAngles", &AllFieldsRecordData::toEulerAngles)
        .State("toRotation", &AllFieldsRecordData::toRotation)
        .Method("ToXAngle", &AllFieldsRecordData::ToXAngle);

const Registration GameObjectAllFieldsRecordDataComponent::registered =
    Class<GameObjectAllFieldsRecordDataComponent>("Quarnel.Recording.GameObjectAllFieldsRecordDataComponent")
        .Field("_positionX", &GameObjectAllFieldsRecordDataComponent::_positionX)
        .Field("_positionY", &GameObjectAllFieldsRecordDataComponent::_positionY)
        .Field("_positionZ", &GameObjectAllFieldsRecordDataComponent::_positionZ)
        .Field("_rotation", &GameObjectAllFieldsRecordDataComponent::_rotation);

// The size is worked out once, so the public choices must stay as they are after construction, or
// `Size` would no longer match what `Serialize` writes.
AllFieldsRecordData::AllFieldsRecordData(bool positionX, bool positionY, bool positionZ, RotationType rotation)
    : positionX(positionX),
      positionY(positionY),
      positionZ(positionZ),
      rotation(rotation),
      _size(SizeOf(positionX, positionY, positionZ, rotation)) {}

// For a unit quaternion `lift` is half the sine of the angle. Past 0.4995, about 87.4 degrees, the
// result snaps to a right angle; comparing with the squared length keeps that test independent of
// scale. Below it, `atan2` also uses the sign of the cosine part, so angles beyond 90 survive: a
// turn of 120 about X has x = 0.866 and w = 0.5, which gives atan2(0.866, -0.5) = 120, where an
// arcsine would give 60.
float AllFieldsRecordData::ToXAngle(Quaternion rotation) {
    constexpr float poleShare = 0.4995f;
    const auto [x, y, z, w] = rotation;
    const float lift = x * w - y * z;
    if (std::abs(lift) > poleShare * Quaternion::Dot(rotation, rotation))
        return lift > 0 ? 90 : -90;
    return std::atan2(2 * x * w - 2 * y * z, 1 - 2 * (x * x + z * z)) * Math::Rad2Deg;
}

// The angles are saved because a record of one angle says nothing of the other two;
// `BlendRotation` fills those in from here.
void AllFieldsRecordData::SetTargetConcrete(const Ref<Transform>& transform) {
    const Vector3 angles = transform->LocalEulerAngles();
    _savedLocalEulerAnglesX = angles.x;
    _savedLocalEulerAnglesY = angles.y;
    _savedLocalEulerAnglesZ = angles.z;
    _target = transform;
}

// Writes through the references in `values`, which is how a const method can fill either set.
// Values that are not recorded keep what they held, except that a single angle sets the other two
// to 0.
void AllFieldsRecordData::Load(const Values& values) const {
    const Vector3 position = _target->LocalPosition();
    if (positionX)
        values.positionX = position.x;
    if (positionY)
        values.positionY = position.y;
    if (positionZ)
        values.positionZ = position.z;
    const Quaternion local = _target->LocalRotation();
    if (rotation == RotationType::AngleZ)
        values.eulerAngles = {0, 0, local.EulerAngles().z};
    else if (rotation == RotationType::AngleX)
        values.eulerAngles = {ToXAngle(local), 0, 0};
    else if (rotation == RotationType::FullRotation)
        values.rotation = local;
}

void AllFieldsRecordData::Get() {
    Load(From());
}

// To becomes From, so that a new To can be read after it. With the flag set, To is first taken
// from the target, and both sets end up holding its present pose.
void AllFieldsRecordData::Copy_ToData_To_FromData(bool fromCurrentTransformValues) {
    if (fromCurrentTransformValues) {
        // Unlike `Get`, the other two angles stay as they were.
        const Vector3 kept = toEulerAngles;
        Load(To());
        if (rotation == RotationType::AngleZ)
            toEulerAngles = {kept.x, kept.y, toEulerAngles.z};
        else if (rotation == RotationType::AngleX)
            toEulerAngles = {toEulerAngles.x, kept.y, kept.z};
        if (RecordsOneAngle())
            toRotation = Quaternion::Identity;
    }
    if (positionX)
        fromPositionX = toPositionX;
    if (positionY)
        fromPositionY = toPositionY;
    if (positionZ)
        fromPositionZ = toPositionZ;
    if (rotation == RotationType::FullRotation)
        fromRotation = toRotation;
    else if (RecordsOneAngle())
        fromEulerAngles = toEulerAngles;
}

// Position axes come first, then the rotation, with axes that are not recorded left out and no gap
// in their place. Changing this order changes the format, and `Read` must follow.
void AllFieldsRecordData::Serialize(ByteWriter& writer) const {
    if (positionX)
        writer.WriteFloat(fromPositionX);
    if (positionY)
        writer.WriteFloat(fromPositionY);
    if (positionZ)
        writer.WriteFloat(fromPositionZ);
    if (rotation == RotationType::AngleZ) {
        writer.WriteFloat(fromEulerAngles.z);
    } else if (rotation == RotationType::AngleX) {
        writer.WriteFloat(fromEulerAngles.x);
    } else if (rotation == RotationType::FullRotation) {
        for (const float component : {fromRotation.x, fromRotation.y, fromRotation.z, fromRotation.w})
            writer.WriteFloat(component);
    }
}

void AllFieldsRecordData::Read(ByteReader& reader, const Values& values) const {
    if (positionX)
        values.positionX = reader.ReadFloat();
    if (positionY)
        values.positionY = reader.ReadFloat();
    if (positionZ)
        values.positionZ = reader.ReadFloat();
    if (rotation == RotationType::AngleZ) {
        values.eulerAngles = {0, 0, reader.ReadFloat()};
    } else if (rotation == RotationType::AngleX) {
        values.eulerAngles = {reader.ReadFloat(), 0, 0};
    } else if (rotation == RotationType::FullRotation) {
        // One statement per component keeps the reads in the x, y, z, w order of `Serialize`.
        const float x = reader.ReadFloat();
        const float y = reader.ReadFloat();
        const float z = reader.ReadFloat();
        values.rotation = Quaternion{x, y, z, reader.ReadFloat()};
    }
}

void AllFieldsRecordData::DeserializeTo(ByteReader& reader) {
    Read(reader, To());
}

void AllFieldsRecordData::DeserializeFrom(ByteReader& reader) {
    Read(reader, From());
}

// Expects a mode that records rotation: the last branch takes whatever is not `AngleX` as
// `AngleZ`, and `SetInterpolated` returns before this for `None`.
Quaternion AllFieldsRecordData::BlendRotation(float progress) const {
    if (rotation == RotationType::FullRotation)
        return Quaternion::Lerp(fromRotation, toRotation, progress);
    Vector3 angles = {_savedLocalEulerAnglesX, _savedLocalEulerAnglesY, _savedLocalEulerAnglesZ};
    // `ToXAngle` jumps from 180 to -180, so the blend has to treat its ends as angles. Halfway
    // between 170 and -170 a plain blend of numbers would give 0, the opposite direction.
    if (rotation == RotationType::AngleX)
        angles.x = Math::LerpAngle(fromEulerAngles.x, toEulerAngles.x, progress);
    else
        angles.z = Math::LerpAngle(fromEulerAngles.z, toEulerAngles.z, progress);
    return Quaternion::Euler(angles);
}

void AllFieldsRecordData::SetInterpolated(float progressInFrame) {
    fromRotation = fromRotation.Normalized();
    toRotation = toRotation.Normalized();
    const float blend = Math::Clamp01(progressInFrame);
    // Axes that are not recorded are read from the target each time, so whatever else moves the
    // object along them is kept.
    const Vector3 present = _target->LocalPosition();
    const Vector3 position(positionX ? Math::LerpUnclamped(fromPositionX, toPositionX, blend) : present.x,
                           positionY ? Math::LerpUnclamped(fromPositionY, toPositionY, blend) : present.y,
                           positionZ ? Math::LerpUnclamped(fromPositionZ, toPositionZ, blend) : present.z);
    // The check covers the position as a whole: one bad axis holds back all three, while the
    // rotation below is still judged by itself.
    if (position.IsFinite())
        _target->SetLocalPosition(position);

    if (rotation != RotationType::FullRotation && !RecordsOneAngle())
        return;
    if (const Quaternion blended = BlendRotation(blend); blended.IsFinite())
        _target->SetLocalRotation(blended);
}

void GameObjectAllFieldsRecordDataComponent::Init(bool isTest) {
    SetField(New<AllFieldsRecordData>(_positionX, _positionY, _positionZ, _rotation), isTest);
}

// `other` must be of this same type. It receives the choices only; its own `Init` builds a field
// from them.
void GameObjectAllFieldsRecordDataComponent::CopyTo(const Ref<GameObjectRecordDataComponent>& other) const {
    GameObjectAllFieldsRecordDataComponent& twin = *other.Cast<GameObjectAllFieldsRecordDataComponent>();
    twin._positionX = _positionX;
    twin._positionY = _positionY;
    twin._positionZ = _positionZ;
    twin._rotation = _rotation;
}

} // namespace Quarnel::Recording
