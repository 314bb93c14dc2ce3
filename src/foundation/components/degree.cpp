#include "foundation/components/degree.h"

#include "foundation/text/enum_utils.h"

namespace Quarnel::Following {
namespace {

using Axis = Degree::Axis;
using EnumUtils::IsFlag;

struct Freedom {
    Axis axis;
    Vector3 Degree::* vector;
    float Vector3::* component;

    auto& Of(auto& degree) const { return degree.*vector.*component; }
};

/// In stored order.
constexpr Freedom Freedoms[] = {
    {Axis::PosX, &Degree::position, &Vector3::x}, {Axis::PosY, &Degree::position, &Vector3::y},
    {Axis::PosZ, &Degree::position, &Vector3::z}, {Axis::RotX, &Degree::euler, &Vector3::x},
    {Axis::RotY, &Degree::euler, &Vector3::y},    {Axis::RotZ, &Degree::euler, &Vector3::z},
};

auto Flagged(Axis axes) {
    return Freedoms | std::views::filter([axes](const Freedom& freedom) { return IsFlag(axes, freedom.axis); });
}

void Take(Axis axes, const Degree& from, Degree& to) {
    for (const Freedom& freedom : Flagged(axes))
        freedom.Of(to) = freedom.Of(from);
}

const Registration registered[] = {
    Enum<Axis>("Quarnel.Following.Degree.Axis", {{"None", Axis::None},
                                                 {"PosX", Axis::PosX},
                                                 {"PosY", Axis::PosY},
                                                 {"PosZ", Axis::PosZ},
                                                 {"PosAll", Axis::PosAll},
                                                 {"RotX", Axis::RotX},
                                                 {"RotY", Axis::RotY},
                                                 {"RotZ", Axis::RotZ},
                                                 {"RotAll", Axis::RotAll}}),
    Class<Degree>("Quarnel.Following.Degree")
        .Field("euler", &Degree::euler)
        .Field("position", &Degree::position)
        .Property("rotation", &Degree::Rotation, &Degree::SetRotation)
        .Method("Lerp", &Degree::Lerp)
        .Method("Copy", &Degree::Copy)
        .Method("AssignFrom", &Degree::AssignFrom)
        .Method("AssignTo", &Degree::AssignTo),
};

} // namespace

Degree::Degree(const Ref<Transform>& transform)
    : euler(transform->LocalEulerAngles()), position(transform->LocalPosition()) {}

Degree Degree::Lerp(const Degree& a, const Degree& b, float t) {
    Degree blend;
    blend.position = Vector3::Lerp(a.position, b.position, t);
    blend.SetRotation(Quaternion::Lerp(a.Rotation(), b.Rotation(), t));
    return blend;
}

void Degree::Copy(Axis axes, const Ref<Transform>& from, const Ref<Transform>& to) {
    const auto pick = [axes](Axis axis, float source, float own) { return IsFlag(axes, axis) ? source : own; };
    const Vector3 place = from->LocalPosition();
    const Vector3 ownPlace = to->LocalPosition();
    to->SetLocalPosition({pick(Axis::PosX, place.x, ownPlace.x), pick(Axis::PosY, place.y, ownPlace.y),
                          pick(Axis::PosZ, place.z, ownPlace.z)});
    if (!IsFlag(axes, Axis::RotAll))
        return;
    const Quaternion turn = from->LocalRotation();
    const Quaternion ownTurn = to->LocalRotation();
    to->SetLocalRotation({pick(Axis::RotX, turn.x, ownTurn.x), pick(Axis::RotY, turn.y, ownTurn.y),
                          pick(Axis::RotZ, turn.z, ownTurn.z), turn.w});
}

void Degree::AssignFrom(Axis axes, const Ref<Transform>& from) {
    Take(axes, Degree(from), *this);
}

void Degree::AssignTo(Axis axes, const Ref<Transform>& to) const {
    Degree pose(to);
    Take(axes, *this, pose);
    to->SetLocalPosition(pose.position);
    to->SetLocalEulerAngles(pose.euler);
}

void Degree::Write(ByteWriter& writer, Axis axes) const {
    for (const Freedom& freedom : Flagged(axes))
        writer.WriteFloat(freedom.Of(*this));
}

void Degree::Read(ByteReader& reader, Axis axes) {
    auto flagged = Flagged(axes);
    if (reader.Remaining() < static_cast<size_t>(std::ranges::distance(flagged)) * sizeof(float))
        throw IoError("The stored pose is cut short.");
    for (const Freedom& freedom : flagged)
        freedom.Of(*this) = reader.ReadFloat();
}

} // namespace Quarnel::Following
