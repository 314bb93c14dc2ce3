/*
 * Turns a recorded run into bytes and back. Serialize writes a fixed header and then the frames,
 * each with its own header and data, and Deserialize reads them in the same order, so a change to
 * one side needs the same change to the other and to the sizes. Frames hold their data through a
 * shared pointer to const bytes, so copies of a frame share one buffer.
 */
#include "race/recording/record_data.h"

namespace Quarnel::Recording {
namespace {

// The rate and the frame count, four bytes each.
constexpr int recordHeaderSize = 8;

/// Fails unless `count` pieces of `size` bytes remain.
void RequireRemaining(const ByteReader& reader, int count, size_t size) {
    // Dividing keeps a huge count from overflowing a product, and a negative count must be ruled
    // out before the cast. With 30 bytes left and a size of 12, 30 / 12 gives 2, so a count of 3
    // fails.
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining() / size)
        throw FormatError("The record is cut short or holds an impossible length.");
}

int VersionNumber() {
    return RecordData::Version;
}

const auto registered = Class<RecordData>("Quarnel.Recording.RecordData")
                            .State("FPS", &RecordData::FPS)
                            .State("FrameDatas", &RecordData::FrameDatas)
                            .State("OnFrameAdded", &RecordData::OnFrameAdded)
                            .Property("Version", &VersionNumber)
                            .Property("Size", &RecordData::Size)
                            .Method("AddFrame", &RecordData::AddFrame);

} // namespace

const Registration FrameData::registered = Class<FrameData>("Quarnel.Recording.FrameData")
                                               .State("frame", &FrameData::frame)
                                               .State("elapsedTime", &FrameData::elapsedTime)
                                               .Property("_dataBytes", &FrameData::CopyOfDataBytes)
                                               .Property("Size", &FrameData::Size)
                                               .Method("Copy", &FrameData::Copy);

FrameData::FrameData(int ordinal, float time, std::vector<uint8_t> bytes)
    : frame(ordinal), elapsedTime(time), _dataBytes(std::make_shared<const std::vector<uint8_t>>(std::move(bytes))) {}

std::span<const uint8_t> FrameData::DataBytes() const {
    // A default-built frame has no buffer and gives an empty span.
    return _dataBytes ? std::span(*_dataBytes) : std::span<const uint8_t>();
}

std::vector<uint8_t> FrameData::CopyOfDataBytes() const {
    const std::span<const uint8_t> bytes = DataBytes();
    return {bytes.begin(), bytes.end()};
}

void FrameData::Serialize(ByteWriter& writer) const {
    writer.WriteInt32(frame);
    writer.WriteFloat(elapsedTime);
    writer.WriteInt32(static_cast<int>(DataBytes().size()));
    writer.WriteBytes(DataBytes());
}

void FrameData::Deserialize(ByteReader& reader) {
    RequireRemaining(reader, 1, HeaderSize);
    // Read into locals, so that a throw leaves this frame as it was.
    const int ordinal = reader.ReadInt32();
    const float time = reader.ReadFloat();
    const int length = reader.ReadInt32();
    RequireRemaining(reader, length, 1);
    std::vector<uint8_t> bytes(length);
    reader.ReadBytes(bytes);
    *this = FrameData(ordinal, time, std::move(bytes));
}

void RecordData::AddFrame(FrameData frame) {
    // Added first, so that listeners find the new frame at the end of the list.
    FrameDatas.push_back(std::move(frame));
    OnFrameAdded();
}

int RecordData::Size() const {
    // Two frames with 10 data bytes each give 8 + 2 * (12 + 10) = 52.
    int size = recordHeaderSize;
    for (const FrameData& frame : FrameDatas)
        size += frame.Size();
    return size;
}

void RecordData::Serialize(ByteWriter& writer) const {
    writer.WriteInt32(FPS);
    writer.WriteInt32(static_cast<int>(FrameDatas.size()));
    for (const FrameData& frame : FrameDatas)
        frame.Serialize(writer);
}

void RecordData::Deserialize(ByteReader& reader) {
    RequireRemaining(reader, 1, recordHeaderSize);
    FPS = reader.ReadInt32();
    const int count = reader.ReadInt32();
    // Each frame takes at least its header, so a count of 3 needs 36 bytes here.
    RequireRemaining(reader, count, FrameData::HeaderSize);
    std::vector<FrameData> frames(count);
    for (FrameData& frame : frames)
        frame.Deserialize(reader);
    FrameDatas = std::move(frames);
}

} // namespace Quarnel::Recording
