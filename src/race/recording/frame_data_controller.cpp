/*
 * Records the pose of a scheme's objects on the physics step and plays such a record back. The
 * recorder turns the scheme's items into one block of bytes per due step and appends it to the
 * record. The reader takes that record live or decodes a saved one, finds the two frames around
 * the present time, and lets the scheme's fields load and blend them. Both measure time from a
 * start on the physics clock, which is moved whenever they pause or jump. Frames carry no layout,
 * so the scheme that reads must match the one that recorded.
 */
#include "race/recording/frame_data_controller.h"

#include "engine/core/encoding.h"

namespace Quarnel::Recording {

const Registration FrameDataController::registered =
    Class<FrameDataController>("Quarnel.Recording.FrameDataController")
        .State("_recordData", &FrameDataController::_recordData)
        .State("_elapsedTime", &FrameDataController::_elapsedTime)
        .State("_isPause", &FrameDataController::_isPause)
        .State("_isRun", &FrameDataController::_isRun)
        .State("_scheme", &FrameDataController::_scheme)
        .State("_startTime", &FrameDataController::_startTime)
        .Property("RecordData", &FrameDataController::GetRecordData)
        .Property("ElapsedTime", &FrameDataController::ElapsedTime)
        .Method("SetScheme", &FrameDataController::SetScheme)
        .Method("SetElapsedTime", &FrameDataController::SetElapsedTime);

const Registration RecordingFrameDataController::registered =
    Class<RecordingFrameDataController>("Quarnel.Recording.RecordingFrameDataController")
        .State("_elapsedTimeDebug", &RecordingFrameDataController::_elapsedTimeDebug)
        .State("_recordedFramesAmount", &RecordingFrameDataController::_recordedFramesAmount)
        .State("_fps", &RecordingFrameDataController::_fps)
        .State("_frame", &RecordingFrameDataController::_frame)
        .State("_isFirstRun", &RecordingFrameDataController::_isFirstRun)
        .State("_lastDetectBeginFrameTime", &RecordingFrameDataController::_lastDetectBeginFrameTime)
        .State("_secondsInFrame", &RecordingFrameDataController::_secondsInFrame)
        .Method("SetFPS", &RecordingFrameDataController::SetFPS)
        .Method("Run", &RecordingFrameDataController::Run)
        .Method("SetPause", &RecordingFrameDataController::SetPause)
        .Method("ResetElapsedTimeTo", &RecordingFrameDataController::ResetElapsedTimeTo)
        .Method("Save", &RecordingFrameDataController::Save)
        .Method("SaveToBytes", &RecordingFrameDataController::SaveToBytes)
        .Method("ClearFrames", &RecordingFrameDataController::ClearFrames);

const Registration ReadingFrameDataController::registered =
    Class<ReadingFrameDataController>("Quarnel.Recording.ReadingFrameDataController")
        .State("_elapsedTimeDebug", &ReadingFrameDataController::_elapsedTimeDebug)
        .State("_currentFrame", &ReadingFrameDataController::_currentFrame)
        .State("_delay", &ReadingFrameDataController::_delay)
        .State("_isTest", &ReadingFrameDataController::_isTest)
        .State("_isTeleport", &ReadingFrameDataController::_isTeleport)
        .State("_isLoaded", &ReadingFrameDataController::_isLoaded)
        .State("_isLoadedRight", &ReadingFrameDataController::_isLoadedRight)
        .State("_secondsInFrame", &ReadingFrameDataController::_secondsInFrame)
        .State("_currentSecondsInPartFrame", &ReadingFrameDataController::_currentSecondsInPartFrame)
        .State("_loadedFrame", &ReadingFrameDataController::_loadedFrame)
        .State("_startFrame", &ReadingFrameDataController::_startFrame)
        .State("OnDestroyed", &ReadingFrameDataController::OnDestroyed)
        .Method("SetDelay", &ReadingFrameDataController::SetDelay)
        .Method("SetRecordData", &ReadingFrameDataController::SetRecordData)
        .Method("Load", &ReadingFrameDataController::Load)
        .Method("LoadFromBytes", &ReadingFrameDataController::LoadFromBytes)
        .Method("Run", &ReadingFrameDataController::Run)
        .Method("SetToStart", &ReadingFrameDataController::SetToStart)
        .Method("SetPause", &ReadingFrameDataController::SetPause)
        .Method("ResetElapsedTimeTo", &ReadingFrameDataController::ResetElapsedTimeTo)
        .Method("Copy_ToData_To_FromData_Force", &ReadingFrameDataController::Copy_ToData_To_FromData_Force);

// Moving the start rather than counting steps leaves nothing to add up. Set to 12 at physics time
// 50, the start becomes 38, and at time 51 `ReadClock` gives 13.
void FrameDataController::SetClock(float value) {
    _elapsedTime = value;
    _startTime = Time::FixedNow() - value;
}

void FrameDataController::ReadClock() {
    _elapsedTime = static_cast<float>(Time::FixedNow() - _startTime);
}

// Rate 0 has no interval to compute; `FixedUpdate` sets it to the length of the step instead.
void RecordingFrameDataController::SetFPS(int fps) {
    _fps = fps;
    _recordData->FPS = fps;
    if (fps != 0)
        _secondsInFrame = 1.0f / static_cast<float>(fps);
}

void RecordingFrameDataController::Run() {
    if (std::exchange(_isRun, true))
        return;
    _startTime = Time::FixedNow();
    // Despite its name, the flag tells that the opening frame has been taken. The steps that
    // follow number theirs from 1.
    if (!std::exchange(_isFirstRun, true))
        TakeFrame(0, 0);
}

void RecordingFrameDataController::FixedUpdate() {
    if (!_isRun || _isPause)
        return;
    ReadClock();
    _elapsedTimeDebug = _elapsedTime;
    // Half a step ahead: an instant between two steps is sampled on the nearer one.
    const float step = Time::FixedDeltaTime();
    // With steps of 0.02 and a rate of 15 the interval is 0.0667. At 0.04 after the mark the test
    // sees 0.05 and waits; at 0.06 it sees 0.07 and samples. The mark then moves to the actual
    // sample, so frames lie 0.06 apart.
    if (_fps != 0 && std::abs(_elapsedTime - _lastDetectBeginFrameTime + step / 2) <= _secondsInFrame)
        return;
    if (_fps == 0)
        _secondsInFrame = step;
    // At rate 0 every step is due, and the mark is not kept.
    _lastDetectBeginFrameTime = _fps != 0 ? _elapsedTime : 0;
    _frame = Math::WrappingAdd(_frame, 1);
    // An error here ends the recording: disabling the component also clears its frames. The
    // opening frame is taken in `Run`, outside this guard, so its error reaches the caller.
    try {
        TakeFrame(_frame, _elapsedTime);
    } catch (...) {
        Log::Error(DescribeError(), this);
        SetEnabled(false);
    }
}

// Items are written in scheme order, the order in which the reader hands the bytes out again.
void RecordingFrameDataController::TakeFrame(int ordinal, float time) {
    const Ref<RecordScheme> scheme = _scheme;
    ByteWriter writer(scheme->Size());
    for (const Ref<GameObjectRecordData>& item : scheme->Items()) {
        item->Get();
        item->Serialize(writer);
    }
    _recordData->AddFrame({ordinal, time, writer.Bytes()});
    _recordedFramesAmount = static_cast<int>(_recordData->FrameDatas.size());
}

void RecordingFrameDataController::SetPause(bool pause) {
    if (std::exchange(_isPause, pause) == pause)
        return;
    // Physics time runs on during a pause while the elapsed time stands still. Paused at 12 and
    // resumed at physics time 58, the start moves to 46, so the pause leaves no gap in the record.
    SetClock(_elapsedTime);
    _lastDetectBeginFrameTime = _elapsedTime;
    // Later frames can exist because `SetElapsedTime` may have moved the time back. A frame at
    // exactly the present time stays.
    if (!pause)
        DropFrames([this](float time) { return time > _elapsedTime; });
}

void RecordingFrameDataController::ResetElapsedTimeTo(float value) {
    SetClock(value);
    _lastDetectBeginFrameTime = value;
    // The number follows from the nominal rate, not from the frames left. At 4 per second a jump
    // to 2.5 gives 10, and the next sample is 11.
    _frame = Math::ToInt32(value / _secondsInFrame);
    DropFrames([value](float time) { return time >= value; });
    // Clearing both flags lets the next `Run` start the clock again and take an opening frame.
    if (value <= Math::Epsilon)
        _isRun = _isFirstRun = false;
}

// Skipping one element keeps the opening frame, and makes this do nothing on an empty record.
void RecordingFrameDataController::DropFrames(const std::function<bool(float)>& isLate) {
    std::vector<FrameData>& frames = _recordData->FrameDatas;
    const auto late = std::ranges::remove_if(frames | std::views::drop(1), isLate, &FrameData::elapsedTime);
    frames.erase(late.begin(), late.end());
}

std::vector<uint8_t> RecordingFrameDataController::Encode() const {
    try {
        ByteWriter writer(_recordData->Size());
        _recordData->Serialize(writer);
        return writer.Bytes();
    } catch (...) {
        Log::Error(DescribeError());
        throw;
    }
}

// Encoding comes before clearing, and `Encode` raises its errors again, so a failed save keeps the
// frames. `SaveToBytes` relies on the same order.
std::string RecordingFrameDataController::Save(bool withClearFrames) {
    std::string text = ToBase64(Encode());
    if (withClearFrames)
        ClearFrames();
    return text;
}

std::vector<uint8_t> RecordingFrameDataController::SaveToBytes() {
    std::vector<uint8_t> bytes = Encode();
    ClearFrames();
    return bytes;
}

// Forgetting the present pair makes the next step read both frames whole. A null record is
// accepted; the replay then waits for one.
void ReadingFrameDataController::SetRecordData(Ref<RecordData> record) {
    _recordData = std::move(record);
    _currentFrame = noFrame;
    _isTest = true;
    _secondsInFrame = _recordData && _recordData->FPS > 0 ? 1.0f / static_cast<float>(_recordData->FPS) : 0;
}

void ReadingFrameDataController::Load(std::string_view bytesStringBase64, int version, bool isTest) {
    if (version == RecordData::Version) {
        // The Base64 text is decoded inside `Decode`, so malformed text is logged and refused just
        // like a malformed record.
        Decode([&] { return FromBase64(bytesStringBase64); }, isTest);
        return;
    }
    _isLoaded = true;
    _isLoadedRight = false;
    Log::Error("Не совпадают версии(RecordVersion) на клиенте с записью полученной с сервера.", this);
}

void ReadingFrameDataController::LoadFromBytes(const std::vector<uint8_t>& bytes, bool isTest) {
    Decode([&] { return bytes; }, isTest);
}

// The load counts as refused until its last line, so an error on the way makes `Run` return false.
// The record is built apart and replaces the present one only once it is complete. `SetRecordData`
// turns test mode on, so `isTest` has to be stored after it.
void ReadingFrameDataController::Decode(const std::function<std::vector<uint8_t>()>& bytes, bool isTest) {
    _isLoaded = true;
    _isLoadedRight = false;
    const auto record = New<RecordData>();
    try {
        const std::vector<uint8_t> block = bytes();
        ByteReader reader(block);
        record->Deserialize(reader);
    } catch (...) {
        Log::Error("ReadingFrameDataController.Load Error: Не верная запись!", this);
        throw;
    }
    SetRecordData(record);
    _isTest = isTest;
    _isLoadedRight = true;
}

bool ReadingFrameDataController::Run() {
    if (WasRefused())
        return false;
    // `_isRun` is set last because `SetToStart` clears it.
    if (!_isRun) {
        // Set here too: without a record yet, `SetToStart` does nothing.
        SetClock(0);
        SetToStart();
        _isRun = true;
    }
    return true;
}

void ReadingFrameDataController::SetToStart() {
    if (!_recordData || WasRefused())
        return;
    _isRun = false;
    ResetElapsedTimeTo(0);
}

void ReadingFrameDataController::SetPause(bool pause) {
    _isPause = pause;
    SetClock(_elapsedTime);
}

void ReadingFrameDataController::ResetElapsedTimeTo(float value) {
    if (!_recordData || WasRefused())
        return;
    SetClock(value);
    _currentFrame = noFrame;
    // Test mode makes `Replay` use a value above 0 as it is, without the added step, and the
    // teleport flag drops the lag and the blend. With frames every 0.1, a jump to 0.25 shows the
    // pose of 0.2. `Replay` catches errors from `Apply`, so the flags are cleared after those too.
    _isPause = _isTest = _isTeleport = true;
    Replay(value);
    _isPause = _isTest = _isTeleport = false;
}

// To now holds the present pose as well, so when the next pair follows it is copied into From and
// the blend starts there. A jump to any other pair reads both frames and loses this.
void ReadingFrameDataController::Copy_ToData_To_FromData_Force() {
    for (const Ref<RecordScheme> scheme = _scheme; const Ref<GameObjectRecordData>& item : scheme->Items())
        item->Copy_ToData_To_FromData(true);
}

void ReadingFrameDataController::FixedUpdate() {
    if (!_isRun || !_recordData)
        return;
    // The clock still holds the previous step's time here, which is why `Replay` adds one step
    // outside test mode. While paused, the pose is applied again each step, so a time given to
    // `SetElapsedTime` shows.
    Replay(_elapsedTime);
    if (!_isPause)
        ReadClock();
}

void ReadingFrameDataController::Replay(float elapsedTime) {
    const bool isTeleport = _isTeleport;
    const std::vector<FrameData>& frames = _recordData->FrameDatas;
    const float step = Time::FixedDeltaTime();
    float time = (elapsedTime > 0 && _isTest ? elapsedTime : elapsedTime + step) - _delay;
    if (time < 0 || frames.size() < 2)
        return;
    // A live record has no frame after the present to blend towards. With the latest frames at 4.9
    // and 5.0, a time of 5.04 would find no pair; less 0.1 it is 4.94, which lies 0.4 of the way
    // between them.
    if (_isTest && !isTeleport)
        time -= std::max(step, frames.back().elapsedTime - frames[frames.size() - 2].elapsedTime);

    const int pair = FindPair(time);
    if (pair == noFrame)
        return;
    // Copies: a field may kill or respawn its racer, and that can change a live record.
    const FrameData from = frames[pair];
    const FrameData to = frames[pair + 1];
    if (pair != _currentFrame)
        _secondsInFrame = to.elapsedTime - from.elapsedTime;
    const float duration = _secondsInFrame;
    _elapsedTimeDebug = time;
    // Two frames at the same time would divide by zero; the first of them is shown instead.
    const float progress =
        isTeleport || !(duration > 0 && std::isfinite(duration)) ? 0 : (time - from.elapsedTime) / duration;
    try {
        // `_currentFrame` already holds the new pair when `Apply` compares it with the previous
        // one. An error is only logged, and the replay goes on with the next step.
        Apply(from, to, std::exchange(_currentFrame, pair), progress, isTeleport);
    } catch (...) {
        Log::Error(DescribeError(), this);
    }
}

// Needs at least one frame; `Replay` makes sure of two. A time exactly on a frame belongs to the
// pair that ends there: with frames at 0, 0.1 and 0.2, time 0.1 gives pair 0. The strict
// comparison in `movedOn` keeps that so wherever the search begins, and its upper bound covers a
// live record that has lost frames.
int ReadingFrameDataController::FindPair(float time) const {
    const std::vector<FrameData>& frames = _recordData->FrameDatas;
    if (time > frames.back().elapsedTime)
        return noFrame;
    // Time mostly moves on, so the search need not begin before the present pair.
    const int last = static_cast<int>(frames.size()) - 1;
    const bool movedOn = _currentFrame > 0 && _currentFrame < last && frames[_currentFrame].elapsedTime < time;
    for (int first = movedOn ? _currentFrame : 0; first < last; ++first) {
        if (frames[first].elapsedTime <= time && time <= frames[first + 1].elapsedTime)
            return first;
    }
    return noFrame;
}

bool ReadingFrameDataController::FitsScheme(const FrameData& frame) {
    const int held = static_cast<int>(frame.DataBytes().size());
    const int read = _scheme->Size();
    if (held == read)
        return true;
    // Read anyway, the values would land on the wrong objects, or run out part way.
    if (!std::exchange(_misfitLogged, true))
        Log::Error(fmt::format("The record cannot be replayed on these objects: its frames hold {} bytes, and the "
                               "objects read {}. It was recorded on objects of another layout.",
                               held, read),
                   this);
    return false;
}

void ReadingFrameDataController::Apply(const FrameData& from, const FrameData& to, int previousFrame, float progress,
                                       bool isTeleport) {
    if (isTeleport && from.DataBytes().empty())
        return;
    if (!FitsScheme(from) || !FitsScheme(to))
        return;
    // Going from pair 3 to pair 4, frame 4 is already in To, so it is copied rather than read.
    // Without the test for `noFrame`, -1 + 1 would make pair 0 look like a successor, and fields
    // never filled would be copied.
    const bool isNext = previousFrame != noFrame && _currentFrame == previousFrame + 1;
    // While the pair stays the same nothing is read and only the blend moves on, except when
    // paused in test mode, where both frames are read again each step.
    const bool readsBoth = !isNext && (_currentFrame != previousFrame || (_isPause && _isTest));
    ByteReader fromReader(from.DataBytes());
    ByteReader toReader(to.DataBytes());
    // Entry by entry, each operation goes to all of the entry's fields before the next.
    const Ref<RecordScheme> scheme = _scheme;
    // Both readers run on from entry to entry, so each field must take exactly its own bytes. The
    // copy has to come before the new To is read, which would overwrite the frame it needs.
    scheme->ForEachEntry([&](std::span<const Ref<FieldRecordData>> fields) {
        for (const Ref<FieldRecordData>& field : fields) {
            if (isNext)
                field->Copy_ToData_To_FromData(false);
            else if (readsBoth)
                field->DeserializeFrom(fromReader);
        }
        if (isNext || readsBoth) {
            for (const Ref<FieldRecordData>& field : fields)
                field->DeserializeTo(toReader);
        }
        for (const Ref<FieldRecordData>& field : fields)
            field->SetInterpolated(progress);
    });
}

} // namespace Quarnel::Recording
