/*
 * Registers the basic value types, the two collections and the random functions with the
 * reflection system. Each chain of calls names the members that a type exposes, and the small
 * functions above the table adapt calls that cannot be registered directly or need a fixed
 * signature. It all runs while static objects are being initialised.
 */
#include "engine/core/geometry.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"

namespace Zendra {
namespace {

// C++ gives no pointer to a constructor, so this function takes its place.
Vector3 MakeVector(float x, float y, float z) {
    return {x, y, z};
}

Quaternion MakeRotation(float x, float y, float z) {
    return Quaternion::Euler(x, y, z);
}

// The int parameters settle which Random::Range is called and give Method one signature to point
// at.
int RandomIndex(int min, int maxExclusive) {
    return Random::Range(min, maxExclusive);
}

// The entries are initialised from top to bottom, but their order against static objects in other
// source files is not fixed, so initialisers there must not count on these types. The quoted names
// are independent of the C++ ones: Random::Unit is exposed as "value" and MakeRotation as "Euler",
// so renaming a function in C++ leaves the exposed name as it was.
const Registration registered[] = {
    Class<Value>("object"),
    Class<bool>("bool"),
    Class<int32_t>("int32"),
    Class<int64_t>("int64"),
    Class<float>("float"),
    Class<double>("double"),
    Class<std::string>("string"),
    Class<Object>("Zendra.Object").Method("ToString", &Object::ToString),
    Class<Vector2>("Zendra.Vector2").Field("x", &Vector2::x).Field("y", &Vector2::y),
    Class<Vector3>("Zendra.Vector3")
        .Field("x", &Vector3::x)
        .Field("y", &Vector3::y)
        .Field("z", &Vector3::z)
        .Property("magnitude", &Vector3::Magnitude)
        .Method("Create", &MakeVector),
    Class<Vector4>("Zendra.Vector4")
        .Field("x", &Vector4::x)
        .Field("y", &Vector4::y)
        .Field("z", &Vector4::z)
        .Field("w", &Vector4::w),
    Class<Quaternion>("Zendra.Quaternion")
        .Field("x", &Quaternion::x)
        .Field("y", &Quaternion::y)
        .Field("z", &Quaternion::z)
        .Field("w", &Quaternion::w)
        .Property("eulerAngles", &Quaternion::EulerAngles)
        .Method("Euler", &MakeRotation),
    Class<Color>("Zendra.Color")
        .Field("r", &Color::r)
        .Field("g", &Color::g)
        .Field("b", &Color::b)
        .Field("a", &Color::a),
    Class<Rect>("Zendra.Rect")
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height),
    Class<List>("Zendra.List")
        .Property("Count", &List::Count)
        .Method("Get", &List::Get)
        .Method("Set", &List::Set)
        .Method("Add", &List::Add)
        .Method("RemoveAt", &List::RemoveAt)
        .Method("Clear", &List::Clear),
    Class<Dictionary>("Zendra.Dictionary")
        .Method("Has", &Dictionary::Has)
        .Method("Get", &Dictionary::Get)
        .Method("Set", &Dictionary::Set),
    StaticClass("Zendra.Random").Property("value", &Random::Unit).Method("Range", &RandomIndex),
};

} // namespace
} // namespace Zendra
