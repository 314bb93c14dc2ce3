// A ghost record, decoded and replayed on a small ghost: a root that records its position and rotation, an arm that
// records its height and a pitch angle, and a wheel that records a roll angle. The input's first four bytes steer the
// replay: flags (1 in test mode, 2 through Base64 text, 4 with a version that is refused, 8 a pause half-way,
// 16 a blend forced from the present pose), the delay in tenths of a second, the frames to run, and a jump, in
// twentieths of a second, made half-way. The rest is the record.
#include "engine/core/encoding.h"
#include "race/recording/all_fields_record_data.h"
#include "race/recording/frame_data_controller.h"
#include "support/fuzz_engine.h"

namespace {

using namespace Zendra;
using namespace Quarnel::Recording;
using Karvo::Fuzzing::Require;

constexpr std::string_view ghostObject = R"({"name": "Ghost", "position": [1, 2, 3], "components": [
    {"type": "Quarnel.Recording.GameObjectAllFieldsRecordDataComponent", "_positionX": true, "_positionY": true,
     "_positionZ": true, "_rotation": "FullRotation"}], "children": [
    {"name": "arm", "components": [{"type": "Quarnel.Recording.GameObjectAllFieldsRecordDataComponent",
                                    "_positionY": true, "_rotation": "AngleX"}]},
    {"name": "wheel", "rotation": [0, 30, 0], "components": [
        {"type": "Quarnel.Recording.GameObjectAllFieldsRecordDataComponent", "_rotation": "AngleZ"}]}]})";

enum Flags : uint8_t { TestMode = 1, AsText = 2, OtherVersion = 4, PauseHalfWay = 8, ForceBlend = 16 };

void RequireSoundPose(const Ref<Transform>& transform) {
    Require(transform->LocalPosition().IsFinite() && transform->LocalRotation().IsFinite(),
            "a replayed pose stays finite");
    for (const Ref<Transform>& child : transform->Children())
        RequireSoundPose(child);
}

/// Whether the record was taken.
bool Load(const Ref<ReadingFrameDataController>& reader, uint8_t flags, std::span<const uint8_t> record) {
    try {
        if (flags & AsText)
            reader->Load(ToBase64(record), flags & OtherVersion ? RecordData::Version - 1 : RecordData::Version,
                         flags & TestMode);
        else
            reader->LoadFromBytes({record.begin(), record.end()}, flags & TestMode);
        return true;
    } catch (const FormatError&) {
        return false; // Malformed: logged and raised.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& engine = Karvo::Fuzzing::FuzzEngine::Get();
    if (size < 4)
        return 0;
    const uint8_t flags = data[0];
    const int frames = data[2];
    const Ref<GameObject> ghost = engine.Spawn(ghostObject);
    const Ref<GameObject> host = GameObject::Create("Replay");
    const auto reader = host->AddComponent<ReadingFrameDataController>();
    reader->SetScheme(RecordScheme::OfHierarchy(ghost->GetTransform()));
    reader->SetDelay(static_cast<float>(data[1]) / 10);

    const bool taken = Load(reader, flags, std::span(data + 4, size - 4));
    const bool runs = reader->Run();
    Require(runs || !taken || (flags & (AsText | OtherVersion)) == (AsText | OtherVersion),
            "a record that was taken runs");
    engine.Step(frames / 2);
    if (data[3] != 0)
        reader->ResetElapsedTimeTo(static_cast<float>(data[3]) / 20);
    if (flags & PauseHalfWay)
        reader->SetPause(true);
    if (flags & ForceBlend)
        reader->Copy_ToData_To_FromData_Force();
    engine.Step(1);
    reader->SetPause(false);
    engine.Step(frames - frames / 2);
    RequireSoundPose(ghost->GetTransform());

    Destroy(ghost);
    Destroy(host);
    engine.Step();
    return 0;
}
