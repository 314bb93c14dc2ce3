#pragma once

#include "engine/core/byte_stream.h"
#include "foundation/prelude.h"

namespace Quarnel::Recording {

/// One sampled instant of a run.
class FrameData {
public:
    static constexpr int HeaderSize = 12;

    FrameData() = default;
    FrameData(int ordinal, float time, std::vector<uint8_t> bytes);

    int frame = 0;
    /// Seconds of recording time.
    float elapsedTime = 0;

    /// The packed values of the scheme's entries.
    std::span<const uint8_t> DataBytes() const;
    int Size() const { return HeaderSize + static_cast<int>(DataBytes().size()); }
    /// Shares the bytes.
    FrameData Copy() const { return *this; }

    void Serialize(ByteWriter& writer) const;
    /// A FormatError when the bytes that remain cannot hold the frame.
    void Deserialize(ByteReader& reader);

private:
    static const Registration registered;

    /// For the type table, which holds bytes as a list.
    std::vector<uint8_t> CopyOfDataBytes() const;

    std::shared_ptr<const std::vector<uint8_t>> _dataBytes;
};

/// The record of one run. As bytes it is little-endian: the rate, the frame count, and for each frame its ordinal,
/// time, length and data.
class RecordData final : public Object {
public:
    /// Travels beside the bytes, not in them.
    static constexpr int Version = 10;
    static constexpr int DefaultFps = 5;

    int FPS = DefaultFps;
    std::vector<FrameData> FrameDatas;
    Callback<> OnFrameAdded;

    void AddFrame(FrameData frame);
    /// Of the bytes that `Serialize` writes.
    int Size() const;
    void Serialize(ByteWriter& writer) const;
    /// Records come from other players: a count or a length that the bytes cannot hold is a FormatError.
    void Deserialize(ByteReader& reader);
};

} // namespace Quarnel::Recording
