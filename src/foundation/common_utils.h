#pragma once

#include "foundation/scene/object_utils.h"

namespace Quarnel::CommonUtils {

constexpr bool safeAndSlow() {
    return false;
}

/// Tells whether anybody listened. A subscriber's failure reaches the caller.
template <class... Args>
bool SafeInvoke(const Callback<Args...>& callback, const std::type_identity_t<Args>&... arguments) {
    if (!callback)
        return false;
    callback(arguments...);
    return true;
}

/// An empty callback is a NullReferenceError.
inline void SafeMethod(const Callback<>& callback, const Ref<EngineObject>& /*context*/ = nullptr) {
    callback.Required()();
}

/// The type's own equality; references leave it to their objects.
template <class T>
bool AreEqual(const T& a, const T& b) {
    if constexpr (std::derived_from<T, AnyRef>)
        return a == b || (a.IsAssigned() && b.IsAssigned() && a.Identity()->Equals(*b.Identity()));
    else
        return a == b;
}

/// Stores `value` if it differs, and tells whether it did.
template <class T>
bool Change(T& current, std::type_identity_t<T> value) {
    if (AreEqual(current, value))
        return false;
    current = std::move(value);
    return true;
}

/// Also raises `changedFlag`, but never clears it.
template <class T>
bool Change(T& current, bool& changedFlag, std::type_identity_t<T> value) {
    const bool changed = Change(current, std::move(value));
    changedFlag |= changed;
    return changed;
}

template <class T>
void Swap(T& first, T& second) {
    std::ranges::swap(first, second);
}

/// Wraps in 32 bits.
template <class T>
int32_t MergeHashcode(int32_t hashcode, const T& obj) {
    constexpr uint32_t Multiplier = 31;
    constexpr uint32_t Offset = 16337;
    if (ObjectUtils::IsAbsent(obj))
        ThrowNullReference();
    return static_cast<int32_t>(static_cast<uint32_t>(hashcode) * Multiplier + Offset + std::hash<T>()(obj));
}

} // namespace Quarnel::CommonUtils
