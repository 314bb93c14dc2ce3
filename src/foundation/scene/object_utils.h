#pragma once

#include "foundation/prelude.h"

/// A reference to an engine object is absent, destroyed or alive.
namespace Quarnel::ObjectUtils {

inline bool IsAssigned(const AnyRef& object) {
    return object.IsAssigned();
}
inline bool IsAlive(const AnyRef& object) {
    return static_cast<bool>(object);
}
inline bool IsDestroyed(const AnyRef& object) {
    return IsAssigned(object) && !IsAlive(object);
}

/// A reference, an optional or a value that holds nothing. A destroyed object is not absent, nor is a plain value.
template <class T>
bool IsAbsent([[maybe_unused]] const T& value) {
    if constexpr (std::derived_from<T, AnyRef>)
        return !value.IsAssigned();
    else if constexpr (std::same_as<T, Value>)
        return value.IsNone();
    else if constexpr (std::same_as<T, JsonNode>)
        return value.IsAbsent();
    else if constexpr (requires { !value && (*value, true); })
        return !value;
    else
        return false;
}

/// Absent, or a destroyed engine object.
template <class T>
bool IsNull(const T& value) {
    if constexpr (std::derived_from<T, AnyRef>)
        return !value && (!value.IsAssigned() || value.template Is<EngineObject>());
    else if constexpr (std::same_as<T, Value>)
        return value.IsNone() || IsDestroyed(value.template AsObject<EngineObject>());
    else
        return IsAbsent(value);
}

/// Takes effect at the frame's end.
inline void DestroySelf(const Ref<EngineObject>& object) {
    Destroy(object);
}

template <class T>
Ref<T> Clone(const Ref<T>& source) {
    return Instantiate(source);
}
/// At a world pose.
template <class T>
Ref<T> Clone(const Ref<T>& source, Vector3 position, Quaternion rotation) {
    return Instantiate(source, position, rotation);
}

} // namespace Quarnel::ObjectUtils
