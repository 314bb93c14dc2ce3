#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Zendra {

/// Appends little-endian values up to a fixed capacity. A write that does not fit is dropped whole and counted.
class ByteWriter {
public:
    explicit ByteWriter(size_t capacity);

    void WriteInt32(int32_t value);
    void WriteFloat(float value);
    void WriteBytes(std::span<const uint8_t> bytes);

    /// What has been written so far.
    const std::vector<uint8_t>& Bytes() const { return _bytes; }
    size_t FailedWrites() const { return _failedWrites; }

private:
    std::vector<uint8_t> _bytes;
    size_t _capacity;
    size_t _failedWrites = 0;
};

/// Reads little-endian values from bytes that must outlive it. A read that would pass the end gives zeros, leaves
/// the position alone and is counted.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : _rest(bytes) {}
    explicit ByteReader(std::vector<uint8_t>&&) = delete;

    int32_t ReadInt32();
    float ReadFloat();
    void ReadBytes(std::span<uint8_t> destination);

    /// Check a stored length against this before allocating for it.
    size_t Remaining() const { return _rest.size(); }
    size_t FailedReads() const { return _failedReads; }

private:
    std::span<const uint8_t> _rest;
    size_t _failedReads = 0;
};

} // namespace Zendra
