#pragma once

#include "engine/content/content_handle.h"
#include "foundation/collections/lazy_sequence.h"

#include <cstring>

namespace Quarnel::ConvertUtils {

template <class T>
concept PlainRecord = std::is_trivially_copyable_v<T> && !std::is_same_v<T, bool>;

/// `size` is that of a T. Bytes that do not fit the whole elements are an ArgumentError.
template <PlainRecord T>
std::vector<T> ArrayFromBytes(std::span<const uint8_t> bytes, uint8_t size) {
    std::vector<T> array(size == 0 ? 0 : bytes.size() / size);
    if (bytes.size() > array.size() * sizeof(T))
        throw ArgumentError("The bytes do not fit the array.");
    if (!bytes.empty())
        std::memcpy(static_cast<void*>(array.data()), bytes.data(), bytes.size());
    return array;
}

/// `size` is that of a T; a larger one is an ArgumentError.
template <PlainRecord T>
std::vector<uint8_t> ArrayToBytes(const std::vector<T>& array, uint8_t size) {
    if (size > sizeof(T) && !array.empty())
        throw ArgumentError("The array holds fewer bytes than are asked for.");
    const auto* first = reinterpret_cast<const uint8_t*>(array.data());
    return {first, first + size * array.size()};
}

inline Vector3 ToVector3(Vector2 v) {
    return Vector3(v);
}
inline Vector2 ToVector2(Vector3 v) {
    return Vector2(v);
}

// These make a routine that is not started yet. What is empty takes no time.

Routine ToIEnumerator(Callback<> action);
Routine ToIEnumerator(Routine started);
/// One after the other.
Routine ToIEnumerator(LazySequence<Routine> started);
inline Routine ToIEnumerator(const std::vector<Routine>& started) {
    return ToIEnumerator(Lazily(started));
}

// These look once a frame, until the operation has ended in whatever way.
Routine ToIEnumerator(Task<> operation);
Routine ToIEnumerator(AnyContentHandle operation);

} // namespace Quarnel::ConvertUtils
