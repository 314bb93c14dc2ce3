/*
 * Samples the poses of a transform hierarchy into timed frames and plays such frames back,
 * checking the saved bytes, the sampling times and the resulting poses. The fixture spawns an
 * object that states which fields are recorded, then binds a recorder or a reader on another
 * object to it through a scheme. Recorder tests run, step fixed time and compare times or bytes.
 * Reader tests mostly load a block built by hand, run, step and compare the pose. Provoked
 * failures are collected from the log with TakeFailures and compared there.
 */
#include "engine/core/encoding.h"
#include "race/recording/all_fields_record_data.h"
#include "race/recording/frame_data_controller.h"
#include "race/recording/record_scheme.h"
#include "support/engine_test.h"

namespace Quarnel::Recording {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

// The recorded object and its controller are separate game objects, so a test can destroy the
// first and watch how the second goes on stepping.
class RecordTest : public Zendra::Testing::EngineTest {
protected:
    /// An object that records the given settings.
    Ref<Transform> Recorded(std::string_view settings) {
        return Spawn(fmt::format(R"({{"components": [{}]}})", Field(settings)))->GetTransform();
    }
    // The settings are the inside of a JSON object without its braces, since they are pasted after
    // the type. Several fields are joined by commas in one string.
    static std::string Field(std::string_view settings) {
        return fmt::format(R"({{"type": "Quarnel.Recording.GameObjectAllFieldsRecordDataComponent", {}}})", settings);
    }
    // The same hierarchy can be given to a recorder and to a reader, each with a scheme of its
    // own, which lets one object be recorded and replayed in one test.
    template <class Controller>
    static Ref<Controller> Control(const Ref<Transform>& root) {
        const auto controller = GameObject::Create()->AddComponent<Controller>();
        controller->SetScheme(RecordScheme::OfHierarchy(root));
        return controller;
    }
    /// A record whose frames hold one number each.
    static std::vector<uint8_t> Block(std::vector<std::pair<float, float>> timesAndValues) {
        // The layout is the rate, the frame count, then for each frame its ordinal, time, data
        // length and data, four bytes per number. Two frames therefore take 8 + 2 * 16 = 40 bytes.
        // Times are written as given, so a test can pass equal, unordered or non-finite ones.
        ByteWriter writer(1000);
        writer.WriteInt32(5);
        writer.WriteInt32(static_cast<int>(timesAndValues.size()));
        for (const auto& [time, value] : timesAndValues) {
            writer.WriteInt32(0);
            writer.WriteFloat(time);
            writer.WriteInt32(4);
            writer.WriteFloat(value);
        }
        return writer.Bytes();
    }
    // The times come in the order of the record and are not sorted, so a misplaced or repeated
    // frame shows up in the comparison.
    static std::vector<float> Times(const Ref<RecordingFrameDataController>& recorder) {
        std::vector<float> times;
        for (const FrameData& frame : recorder->GetRecordData()->FrameDatas)
            times.push_back(frame.elapsedTime);
        return times;
    }
    void StepPhysics(int steps) {
        // Counts fixed time and not frames, for steps of 0.02 s. The end lies half a step early so
        // that rounding cannot add or lose one: for 5 steps it is 0.09 s ahead, which four steps
        // (0.08) miss and the fifth (0.10) passes.
        for (const double end = Time::FixedNow() + (steps - 0.5) * 0.02; Time::FixedNow() < end;)
            Step();
    }
};

// The order is by collation and not by character code, which would put "Bar" before "arm". The
// inactive "Aside" takes no part in the frame. The arm's -2 is its local y; in the world it stands
// at 2 - 2 = 0.
TEST_F(RecordTest, BytesFollowTheFormatAndTheCollatedOrder) {
    const auto root =
        Spawn(fmt::format(R"({{"name": "Wheel", "position": [1, 2, 3], "components": [{}], "children": [
        {{"name": "arm", "position": [0, -2, 0], "components": [{}]}}, {{"name": "Bar", "components": [{}]}},
        {{"name": "Aside", "active": false, "components": [{}]}}]}})",
                          Field(R"("_positionX": true, "_positionZ": true)"), Field(R"("_positionY": true)"),
                          Field(R"("_rotation": "FullRotation")"), Field(R"("_positionX": true)")));
    const auto recorder = Control<RecordingFrameDataController>(root->GetTransform());
    recorder->Run();
    // The data length of 28 is the sum of the three entries: 4 bytes for arm's one axis, 16 for
    // Bar's quaternion and 8 for Wheel's two axes. Wheel's y of 2 is missing because only its x
    // and z are switched on.
    const std::vector<uint8_t> expected = {
        5, 0, 0,    0,    1, 0, 0,    0,                                   // rate, frames
        0, 0, 0,    0,    0, 0, 0,    0,    28, 0, 0, 0,                   // ordinal, time, length
        0, 0, 0,    0xC0,                                                  // arm: y = -2
        0, 0, 0,    0,    0, 0, 0,    0,    0,  0, 0, 0, 0, 0, 0x80, 0x3F, // Bar: the identity
        0, 0, 0x80, 0x3F, 0, 0, 0x40, 0x40,                                // Wheel: x = 1, z = 3
    };
    // The order of the three saves matters. Save leaves the frames in the record, so the next call
    // still finds them, while SaveToBytes empties it, and the last Save writes a record without
    // frames.
    EXPECT_EQ(recorder->Save(false), ToBase64(expected));
    EXPECT_EQ(recorder->SaveToBytes(), expected);
    EXPECT_EQ(recorder->Save(false), "BQAAAAAAAAA=");
    const Ref<RecordData> record = recorder->GetRecordData();
    // The version is read by reflection. It is the number that Load has to be given in the tests
    // below; a load with 9 is refused.
    EXPECT_EQ(record->GetType().FindMember("Version")->Get(record).As<int>(), 10);
}

// Drives the controllers from a script graph, so the members named in its settings must stay
// reachable by reflection under exactly these names.
TEST_F(RecordTest, AGraphCopiesFramesAndHandsTheRecordOnAsBytes) {
    const auto recorded = Recorded(R"("_positionX": true)");
    recorded->SetLocalPosition({2, 0, 0});
    const auto recorder = Control<RecordingFrameDataController>(recorded);
    recorder->Run();
    const auto reader = Control<ReadingFrameDataController>(recorded);
    // Control runs from go into the loop, whose body copies a frame, adds the copy to the same
    // record and logs. When the loop ends, the record is saved and loaded into the reader. The
    // nodes bytes and last have no trigger and are evaluated when log asks for its value. Adding
    // to the list under iteration must not prolong the loop: one frame gives one copy and one log
    // line.
    const Ref<ScriptMachine> graph = RunGraph(R"({
        "go": {"type": "Zendra.CustomEvent", "settings": {"argumentCount": 2}, "inputs": {"name": "go"},
            "next": {"trigger": "each.enter"}},
        "record": {"type": "Zendra.GetMember", "settings": {"member": "Quarnel.Recording.FrameDataController.RecordData"},
            "inputs": {"target": {"from": "go.argument_0"}}},
        "frames": {"type": "Zendra.GetMember", "settings": {"member": "Quarnel.Recording.RecordData.FrameDatas"},
            "inputs": {"target": {"from": "record.value"}}},
        "each": {"type": "Zendra.ForEach", "inputs": {"collection": {"from": "frames.value"}},
            "next": {"body": "copy.enter", "exit": "save.enter"}},
        "copy": {"type": "Zendra.InvokeMember", "settings": {"member": "Quarnel.Recording.FrameData.Copy"},
            "inputs": {"target": {"from": "each.item"}}, "next": {"exit": "add.enter"}},
        "add": {"type": "Zendra.InvokeMember", "settings": {"member": "Quarnel.Recording.RecordData.AddFrame",
            "argumentCount": 1}, "inputs": {"target": {"from": "record.value"}, "argument_0": {"from": "copy.result"}},
            "next": {"exit": "log.enter"}},
        "bytes": {"type": "Zendra.GetMember", "settings": {"member": "Quarnel.Recording.FrameData._dataBytes"},
            "inputs": {"target": {"from": "copy.result"}}},
        "last": {"type": "Zendra.InvokeMember", "settings": {"member": "Zendra.List.Get", "argumentCount": 1},
            "inputs": {"target": {"from": "bytes.value"}, "argument_0": 3}},
        "log": {"type": "Test.Log", "inputs": {"value": {"from": "last.result"}}},
        "save": {"type": "Zendra.InvokeMember",
            "settings": {"member": "Quarnel.Recording.RecordingFrameDataController.SaveToBytes"},
            "inputs": {"target": {"from": "go.argument_0"}}, "next": {"exit": "load.enter"}},
        "load": {"type": "Zendra.InvokeMember",
            "settings": {"member": "Quarnel.Recording.ReadingFrameDataController.LoadFromBytes", "argumentCount": 2},
            "inputs": {"target": {"from": "go.argument_1"}, "argument_0": {"from": "save.result"}, "argument_1": false}}})");
    // The order of the arguments counts: the graph takes the recorder as argument_0 and the reader
    // as argument_1.
    SendCustomEvent(graph->GetGameObject(), "go", {recorder, reader});
    // The last byte of x = 2 as a little-endian float.
    EXPECT_THAT(TakeInfos(), ElementsAre("64"));
    EXPECT_THAT(recorder->GetRecordData()->FrameDatas, testing::IsEmpty()) << "saved as bytes, they are dropped";
    const std::vector<FrameData>& loaded = reader->GetRecordData()->FrameDatas;
    ASSERT_EQ(loaded.size(), 2u) << "the frame and its copy";
    EXPECT_THAT(loaded[1].DataBytes(), ElementsAre(0, 0, 0, 0x40));
}

// At 5 frames a second a sample is due every 0.2 s, which is ten steps. The first frame is taken
// by Run itself at time 0.
TEST_F(RecordTest, TheRecorderKeepsItsRateThroughPausesAndJumps) {
    const auto recorder = Control<RecordingFrameDataController>(Recorded(R"("_positionX": true)"));
    recorder->Run();
    StepPhysics(5);
    // Resuming a recorder that is not paused keeps its sampling instants.
    recorder->SetPause(false);
    // These steps and the 5 before them make 0.4 s, the 100 paused ones add nothing, and the last
    // 10 bring the recording time to 0.6 s. Had the needless resume restarted the interval, a
    // sample would fall at 0.3 s.
    StepPhysics(15);
    recorder->SetPause(true);
    StepPhysics(100);
    recorder->SetPause(false);
    StepPhysics(10);
    EXPECT_THAT(Times(recorder), Pointwise(FloatNear(1e-3f), {0.0f, 0.2f, 0.4f, 0.6f}));

    // The jump back drops the frames at 0.4 and 0.6. Sampling then counts from the jump and not
    // from the last frame kept, so the next one comes at 0.3 + 0.2 = 0.5 s instead of 0.4 s.
    recorder->ResetElapsedTimeTo(0.3f);
    recorder->Run();
    StepPhysics(10);
    EXPECT_THAT(Times(recorder), Pointwise(FloatNear(1e-3f), {0.0f, 0.2f, 0.5f}));
    // A jump to the very time of a frame drops that frame too.
    recorder->ResetElapsedTimeTo(Times(recorder).back());
    EXPECT_THAT(Times(recorder), Pointwise(FloatNear(1e-3f), {0.0f, 0.2f}));

    recorder->ResetElapsedTimeTo(0);
    // A rate of 0 means a sample on every step, not none and not a division by zero, hence the
    // frames at 0.02 and 0.04. The list also holds two frames at time 0, so whatever reads a
    // record has to cope with equal times.
    recorder->SetFPS(0);
    recorder->Run();
    StepPhysics(2);
    EXPECT_THAT(Times(recorder), Pointwise(FloatNear(1e-3f), {0.0f, 0.0f, 0.02f, 0.04f}));

    // Sampling on every step keeps no mark, so a rate set afterwards counts from recording time 0.
    recorder->SetFPS(5);
    // The rate was set at 0.04 s and ten steps lead to 0.24 s. The sample still falls at 0.2 s, a
    // multiple of the interval, and not at 0.24 s.
    StepPhysics(10);
    EXPECT_THAT(Times(recorder), Pointwise(FloatNear(1e-3f), {0.0f, 0.0f, 0.02f, 0.04f, 0.2f}));

    // The smallest positive time still counts as the start: the next run takes a new first frame.
    recorder->ResetElapsedTimeTo(Math::Epsilon);
    recorder->Run();
    // Two of the frames lie before the jump and are kept; the third comes from Run. The comparison
    // is exact, so the new frame bears the time 0.
    EXPECT_THAT(Times(recorder), ElementsAre(0, 0, 0));
}

// Twelve steps make 0.192 s and thirteen 0.208 s, each 0.008 s away from the due time, so rounding
// alone could tip the choice. The test pins it to the later step.
TEST_F(RecordTest, AnInstantHalfwayBetweenTwoStepsIsSampledOnTheLaterOne) {
    // At a time scale of 0.8 the step is 0.016 s, and 0.2 s lies halfway between the twelfth step and the thirteenth.
    Time::SetFixedDeltaTime(0.016f);
    const auto recorder = Control<RecordingFrameDataController>(Recorded(R"("_positionX": true)"));
    recorder->Run();
    // StepPhysics assumes steps of 0.02 s, so the time is counted here directly. The end at 0.3 s
    // lies well before the next sample, due at 0.4 s.
    for (const double end = Time::FixedNow() + 0.3; Time::FixedNow() < end;)
        Step();
    EXPECT_THAT(Times(recorder), Pointwise(FloatNear(1e-4f), {0.0f, 0.208f}));
}

TEST_F(RecordTest, AFailedSampleStopsTheRecorderAndDropsItsFrames) {
    const auto recorded = Recorded(R"("_positionX": true)");
    const auto recorder = Control<RecordingFrameDataController>(recorded);
    recorder->Run();
    StepPhysics(20);
    ASSERT_EQ(recorder->GetRecordData()->FrameDatas.size(), 3u);
    // Three frames are in at 0.4 s. The next sample is due at 0.6 s, on the last of the ten steps
    // below, and that is the one that fails on the missing object.
    DestroyImmediate(recorded->GetGameObject());
    StepPhysics(10);
    EXPECT_THAT(TakeFailures(), ElementsAre(testing::_));
    // A recorder gives up after one failure and empties its record, so a run with a gap cannot be
    // saved. A reader in the same position keeps trying, as a later test shows.
    EXPECT_FALSE(recorder->Enabled());
    EXPECT_THAT(recorder->GetRecordData()->FrameDatas, testing::IsEmpty());
}

TEST_F(RecordTest, ALiveReplayTrailsTheRecordByItsLastInterval) {
    const auto ghost = Recorded(R"("_positionX": true)");
    const auto reader = Control<ReadingFrameDataController>(ghost);
    // Running before the record is there, as a replay of the player's own run does.
    ASSERT_TRUE(reader->Run());
    // Without a record, a start is ignored and leaves it running.
    reader->SetToStart();
    // The record is handed over with SetRecordData and not loaded. Only this way does the replay
    // trail; a loaded record is replayed at its full time.
    const auto record = New<RecordData>();
    const std::vector<uint8_t> block = Block({{0, 0}, {1, 10}, {2, 20}, {2.5f, 25}});
    ByteReader bytes(block);
    record->Deserialize(bytes);
    reader->SetRecordData(record);
    // In this block x grows by 10 a second, so 0.98 s gives 9.8. A replay that did not trail would
    // stand at about 14.8.
    StepPhysics(75);
    // The last step replays 1.48 s less the last interval of 0.5 s, with no look-ahead.
    EXPECT_NEAR(ghost->LocalPosition().x, 9.8f, 0.05f);
}

// Every one of the three steps logs a failure, which shows that the reader stays enabled after an
// error and does not count it as the end of the replay.
TEST_F(RecordTest, AFailedReplayStepIsLoggedAndTriedAgain) {
    const auto ghost = Recorded(R"("_positionX": true)");
    const auto reader = Control<ReadingFrameDataController>(ghost);
    reader->LoadFromBytes(Block({{0, 0}, {10, 100}}), false);
    ASSERT_TRUE(reader->Run());
    DestroyImmediate(ghost->GetGameObject());
    StepPhysics(3);
    EXPECT_THAT(TakeFailures(), testing::SizeIs(3));
}

TEST_F(RecordTest, ReplayBlendsJumpsAndHoldsTheLastPose) {
    const auto ghost = Recorded(R"("_positionX": true)");
    const auto reader = Control<ReadingFrameDataController>(ghost);
    // Only x is recorded. The y of 7 has to survive each replayed step, which shows that
    // unrecorded axes are left alone.
    ghost->SetLocalPosition({0, 7, 0});
    reader->LoadFromBytes(Block({{0, 10}, {0, 10}, {1, 20}, {2.01f, 0}}), false);
    // A loaded record waits for the run.
    StepPhysics(2);
    EXPECT_EQ(ghost->LocalPosition(), Vector3(0, 7, 0));
    ASSERT_TRUE(reader->Run());
    EXPECT_EQ(ghost->LocalPosition(), Vector3(10, 7, 0));
    // Half a second lies midway between the frames at 0 and 1 s, so x is midway between 10 and 20.
    // The repeated first frame must not upset the blend.
    StepPhysics(25);
    EXPECT_NEAR(ghost->LocalPosition().x, 15, 1e-3);
    // A jump shows the first frame of the pair it lands in, without blending. At 1.5 s a blend
    // towards the frame at 2.01 s would already give about 10.1.
    reader->ResetElapsedTimeTo(1.5f);
    EXPECT_EQ(ghost->LocalPosition().x, 20);
    // Steps from 1.5 s reach 2.00 s but miss 2.01 s. The last blend leaves 20 * 0.01 / 1.01 =
    // 0.198, and that pose is held, not the 0 of the final frame.
    StepPhysics(100);
    EXPECT_NEAR(ghost->LocalPosition().x, 0.2, 1e-2);
}

// The two frames have no time between them, so a progress computed as a quotient would divide by
// zero.
TEST_F(RecordTest, APairOfFramesAtOneInstantHoldsTheFirstPose) {
    const auto ghost = Recorded(R"("_positionX": true)");
    const auto reader = Control<ReadingFrameDataController>(ghost);
    // Steps that land on the instant exactly, after the start.
    Time::SetFixedDeltaTime(0.25f);
    reader->LoadFromBytes(Block({{0.5f, 10}, {0.5f, 20}, {1, 30}}), false);
    ASSERT_TRUE(reader->Run());
    while (Time::FixedNow() < 0.5)
        StepPhysics(1);
    EXPECT_EQ(ghost->LocalPosition().x, 10);
}

// Both frames of the first pair hold 100 and both of the last hold 50, so the exact comparisons
// depend on the choice of the pair alone and not on the time within it.
TEST_F(RecordTest, ADelayedOrSkippingReplayStartsFromItsOwnPair) {
    const auto ghost = Recorded(R"("_positionX": true)");
    const auto reader = Control<ReadingFrameDataController>(ghost);
    reader->Load(ToBase64(Block({{0, 100}, {1, 100}, {2, 50}, {3, 50}})), 10, false);
    reader->SetDelay(1);
    reader->Run();
    // 40 steps are 0.8 s, still within the delay of 1 s, so the ghost has not been touched. The
    // next 15 lead to 1.1 s, just after the start of the replay.
    StepPhysics(40);
    EXPECT_EQ(ghost->LocalPosition().x, 0);
    StepPhysics(15);
    EXPECT_EQ(ghost->LocalPosition().x, 100);
    // The skip passes over the whole middle pair, where x falls from 100 to 50. A reader that went
    // on from its old pair would not show 50 after a single step.
    reader->SetElapsedTime(3.1f);
    StepPhysics(1);
    EXPECT_EQ(ghost->LocalPosition().x, 50);
}

// From 350 to 30 degrees the short turn is 40 degrees forward, so halfway stands 370, which is 10.
// Blending the bare numbers would give 190.
TEST_F(RecordTest, SingleAnglesTakeTheShortTurn) {
    for (const auto& [settings, axis] :
         {std::pair(R"("_rotation": "AngleX")", Vector3::Right), {R"("_rotation": "AngleZ")", Vector3::Forward}}) {
        const auto ghost = Recorded(settings);
        const auto reader = Control<ReadingFrameDataController>(ghost);
        reader->LoadFromBytes(Block({{0, 350}, {1, 30}}), false);
        reader->Run();
        StepPhysics(25);
        EXPECT_LT(Quaternion::Angle(ghost->LocalRotation(), Quaternion::AngleAxis(10, axis)), 0.5f) << settings;

        ghost->SetLocalRotation(Quaternion::AngleAxis(150, axis));
        // The call makes the present pose both ends of the current blend, so the next step keeps
        // the 150 degrees instead of pulling the ghost back to the record.
        reader->Copy_ToData_To_FromData_Force();
        StepPhysics(1);
        EXPECT_LT(Quaternion::Angle(ghost->LocalRotation(), Quaternion::AngleAxis(150, axis)), 0.5f) << settings;

        // Recorded, the angle is the one number of its frame.
        const auto recorder = Control<RecordingFrameDataController>(ghost);
        recorder->Run();
        const std::vector<uint8_t> bytes = recorder->SaveToBytes();
        ASSERT_EQ(bytes.size(), 24u) << settings;
        ByteReader saved(bytes);
        // Rate, frame count, ordinal, time and length are skipped, 20 bytes in all. The time is a
        // float, but it is as wide as an integer and its value is not used.
        for (int header = 0; header < 5; ++header)
            saved.ReadInt32();
        EXPECT_NEAR(saved.ReadFloat(), 150, 1e-3f) << settings;
    }
}

TEST_F(RecordTest, BrokenRecordsAreRefused) {
    const auto ghost = Recorded(R"("_positionX": true)");
    const auto reader = Control<ReadingFrameDataController>(ghost);
    reader->SetRecordData(nullptr);
    EXPECT_NO_THROW(reader->ResetElapsedTimeTo(1)) << "without a record";
    // A refused load keeps the record before it, and the reader never moves the ghost through it.
    const std::vector<uint8_t> sound = Block({{0, 1}, {1, 2}});
    reader->LoadFromBytes(sound, false);
    std::vector<std::string> broken = {"not Base64!"};
    // Each proper prefix of the 40 bytes is tried, the empty one included, so a cut may fall
    // within the header, within a frame header or within the data.
    for (size_t length = 0; length < sound.size(); ++length)
        broken.push_back(ToBase64(std::span(sound).first(length)));
    // Byte 7 is the high byte of the frame count and byte 19 that of the first frame's length.
    // With 0x7F the number becomes huge, with 0x80 negative; neither may lead to an allocation or
    // a read of that size.
    for (const size_t highByte : {7, 19}) {
        for (const uint8_t value : {0x7F, 0x80}) {
            std::vector<uint8_t> bytes = sound;
            bytes[highByte] = value;
            broken.push_back(ToBase64(bytes));
        }
    }
    for (const std::string& text : broken) {
        EXPECT_THROW(reader->Load(text, 10, false), FormatError) << text;
        EXPECT_THAT(TakeFailures(), ElementsAre("ReadingFrameDataController.Load Error: Не верная запись!"));
        // The kept record would put x at 1 or 2. Neither going to the start, nor a jump, nor Run
        // may apply it after a refused load.
        reader->SetToStart();
        reader->ResetElapsedTimeTo(1);
        EXPECT_FALSE(reader->Run());
        EXPECT_EQ(ghost->LocalPosition().x, 0);
    }
    // A wrong version is logged but does not throw, unlike broken data. Run refuses in both cases.
    reader->Load(ToBase64(sound), 9, false);
    EXPECT_THAT(TakeFailures(), ElementsAre(testing::HasSubstr("Не совпадают версии")));
    EXPECT_FALSE(reader->Run());
}

// Covers values and times that are NaN, infinite or out of order, and a record without frames. Run
// accepts each of them; what counts is that the position and the rotation stay finite.
TEST_F(RecordTest, HostileValuesNeverSpoilThePose) {
    const float nan = std::nanf("");
    const float huge = std::numeric_limits<float>::max();
    const std::vector<uint8_t> blocks[] = {
        Block({{0, nan}, {0.2f, Math::Infinity}, {0.4f, huge}, {0.6f, -huge}, {1, 1}}),
        Block({{nan, 1}, {0.2f, 2}, {nan, 3}}),
        Block({{-Math::Infinity, 1}, {Math::Infinity, 2}}),
        Block({{0.5f, 1}, {0, 2}, {0.9f, 3}, {0.1f, 4}, {2, 5}}),
        // The start replays the first step, 0.02 s: only the last frame lies that early.
        Block({{5, 1}, {6, 2}, {0.02f, 3}}),
        Block({}),
    };
    for (const char* settings :
         {R"("_positionX": true)", R"("_rotation": "AngleZ")", R"("_rotation": "FullRotation")"}) {
        for (const auto& block : blocks) {
            const auto ghost = Recorded(settings);
            const auto reader = Control<ReadingFrameDataController>(ghost);
            reader->LoadFromBytes(block, false);
            EXPECT_TRUE(reader->Run());
            StepPhysics(50);
            EXPECT_TRUE(ghost->Position().IsFinite() && ghost->Rotation().IsFinite());
            // A whole rotation takes four numbers where each frame holds one: that record is refused, once.
            const std::vector<std::string> failures = TakeFailures();
            if (std::string_view(settings).find("FullRotation") == std::string_view::npos)
                EXPECT_THAT(failures, testing::IsEmpty());
            else
                EXPECT_THAT(failures, testing::AnyOf(testing::IsEmpty(),
                                                     testing::ElementsAre(testing::HasSubstr("cannot be replayed"))));
        }
    }
}

TEST_F(RecordTest, ARecordOfAnotherLayoutIsRefusedOnceAndMovesNothing) {
    // Frames of one number each: a position axis reads them, a whole rotation would need four.
    const std::vector<uint8_t> block = Block({{0, 1}, {0.2f, 2}, {0.4f, 3}, {0.6f, 4}});
    struct Case {
        const char* settings;
        bool fits;
    };
    for (const auto& [settings, fits] :
         {Case{R"("_positionX": true)", true}, Case{R"("_rotation": "FullRotation")", false}}) {
        SCOPED_TRACE(settings);
        const auto ghost = Recorded(settings);
        ghost->SetLocalPosition({0, 5, 0});
        const auto reader = Control<ReadingFrameDataController>(ghost);
        reader->LoadFromBytes(block, false);
        // Run succeeds even when the layout does not fit. The mismatch is found when frames are
        // read, and it is logged once, not on each of the 50 steps.
        EXPECT_TRUE(reader->Run());
        StepPhysics(50);
        if (fits) {
            EXPECT_NEAR(ghost->LocalPosition().x, 4, 1e-4f);
            EXPECT_THAT(TakeFailures(), testing::IsEmpty());
        } else {
            EXPECT_EQ(ghost->LocalPosition(), Vector3(0, 5, 0));
            EXPECT_EQ(ghost->LocalRotation(), Quaternion::Identity);
            EXPECT_THAT(TakeFailures(),
                        testing::ElementsAre(testing::HasSubstr("frames hold 4 bytes, and the objects read 16")));
        }
    }
    // A later frame of another layout stops the pair that reaches it, though its first frame fits.
    ByteWriter writer(100);
    writer.WriteInt32(5);
    writer.WriteInt32(2);
    for (const std::vector<float>& values : {std::vector<float>{1}, std::vector<float>{2, 3}}) {
        writer.WriteInt32(0);
        // The number of values gives the time as well: one value at 0 s with 4 bytes, then two
        // values at 1 s with 8 bytes.
        writer.WriteFloat(values.size() - 1.0f);
        writer.WriteInt32(static_cast<int>(values.size() * 4));
        for (const float value : values)
            writer.WriteFloat(value);
    }
    const auto ghost = Recorded(R"("_positionX": true)");
    const auto reader = Control<ReadingFrameDataController>(ghost);
    reader->LoadFromBytes(writer.Bytes(), false);
    EXPECT_TRUE(reader->Run());
    StepPhysics(10);
    // Both frames of a pair are checked before anything moves, so not even the 1 of the fitting
    // first frame is applied.
    EXPECT_EQ(ghost->LocalPosition().x, 0);
    EXPECT_THAT(TakeFailures(),
                testing::ElementsAre(testing::HasSubstr("frames hold 8 bytes, and the objects read 4")));
}

TEST_F(RecordTest, TheRevisionOfTheFieldsCountsWithinOneBoot) {
    const uint64_t before = GameObjectRecordData::FieldsRevision();
    New<GameObjectRecordData>()->SetFields({});
    // Making an entry and setting its fields advance the counter by 2 together. It is shared by
    // all entries, hence the comparison with the value before.
    EXPECT_EQ(GameObjectRecordData::FieldsRevision(), before + 2);
    Reboot();
    EXPECT_EQ(GameObjectRecordData::FieldsRevision(), 0u);
}

TEST_F(RecordTest, FieldsSetOnAnEntryDuringAReplayTakeOver) {
    const auto first = Recorded(R"("_positionX": true)");
    const auto second = Recorded(R"("_positionX": true)");
    const Ref<RecordScheme> scheme = RecordScheme::OfHierarchy(first);
    const auto reader = GameObject::Create()->AddComponent<ReadingFrameDataController>();
    reader->SetScheme(scheme);
    reader->LoadFromBytes(Block({{0, 1}, {10, 101}}), false);
    ASSERT_TRUE(reader->Run());
    StepPhysics(50);
    const float reached = first->LocalPosition().x;
    EXPECT_NEAR(reached, 11, 0.5f);

    const auto field = New<AllFieldsRecordData>(true, false, false, AllFieldsRecordData::RotationType::None);
    field->SetTargetConcrete(second);
    // The entry keeps its place in the scheme while its field now points at the second object,
    // which was not part of that scheme.
    scheme->Items().at(0)->SetFields({field});
    reader->ResetElapsedTimeTo(1);
    // The jump shows the 1 of the first frame, not the 11 that belongs to 1 s. The steps after it
    // blend up to 2 s, where the record gives 21.
    EXPECT_EQ(second->LocalPosition().x, 1);
    StepPhysics(50);
    EXPECT_EQ(first->LocalPosition().x, reached);
    EXPECT_NEAR(second->LocalPosition().x, 21, 0.5f);
}

} // namespace
} // namespace Quarnel::Recording
