/*
 * Copies values to and from bytes in memory order. Integers and floats pass through a four-byte
 * word to WriteBytes and ReadBytes, which check the bounds and count failures instead of throwing.
 */
#include "engine/core/byte_stream.h"

#include <algorithm>
#include <array>
#include <bit>

namespace Zendra {
namespace {

static_assert(std::endian::native == std::endian::little, "Values are copied as they lie in memory.");

using Word = std::array<uint8_t, 4>;

} // namespace

ByteWriter::ByteWriter(size_t capacity) : _capacity(capacity) {
    _bytes.reserve(capacity);
}

void ByteWriter::WriteInt32(int32_t value) {
    WriteBytes(std::bit_cast<Word>(value));
}

void ByteWriter::WriteFloat(float value) {
    WriteBytes(std::bit_cast<Word>(value));
}

void ByteWriter::WriteBytes(std::span<const uint8_t> bytes) {
    // The size stays within the capacity, so the subtraction cannot wrap. With capacity 6 and 4
    // bytes held, an int32 is dropped, but 2 bytes still fit.
    if (bytes.size() > _capacity - _bytes.size())
        ++_failedWrites;
    else
        _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
}

int32_t ByteReader::ReadInt32() {
    Word word;
    ReadBytes(word);
    return std::bit_cast<int32_t>(word);
}

float ByteReader::ReadFloat() {
    return std::bit_cast<float>(ReadInt32());
}

void ByteReader::ReadBytes(std::span<uint8_t> destination) {
    if (destination.size() > _rest.size()) {
        // ReadInt32 passes an uninitialised word, so it must be filled even on failure.
        std::ranges::fill(destination, 0);
        ++_failedReads;
        return;
    }
    std::ranges::copy(_rest.first(destination.size()), destination.begin());
    _rest = _rest.subspan(destination.size());
}

} // namespace Zendra
