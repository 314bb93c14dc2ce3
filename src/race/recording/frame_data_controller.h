#pragma once

#include "race/recording/record_data.h"
#include "race/recording/record_scheme.h"

namespace Quarnel::Recording {

/// What the recorder and the reader share: a record, a scheme, and a clock that runs on physics time.
class FrameDataController : public Scriptlet {
public:
    const Ref<RecordData>& GetRecordData() const { return _recordData; }
    void SetScheme(Ref<RecordScheme> scheme) { _scheme = std::move(scheme); }
    /// Seconds into the record.
    float ElapsedTime() const { return _elapsedTime; }
    void SetElapsedTime(float value) { _elapsedTime = value; }

protected:
    FrameDataController() = default;

    /// Makes the clock go on from `value`.
    void SetClock(float value);
    void ReadClock();

    Ref<RecordData> _recordData;
    Ref<RecordScheme> _scheme;
    float _elapsedTime = 0;
    /// The physics time at which the record's time 0 lies.
    double _startTime = 0;
    bool _isPause = false;
    bool _isRun = false;

private:
    static const Registration registered;
};

/// Samples a scheme on the physics step. Disabling it drops its frames.
class RecordingFrameDataController final : public FrameDataController {
public:
    RecordingFrameDataController() { _recordData = New<RecordData>(); }

    /// 0 takes a frame on every physics step.
    void SetFPS(int fps);
    /// Does nothing while it runs, so that a race restarted from a checkpoint keeps its clock.
    void Run();
    /// Resuming drops the frames that lie after the present time.
    void SetPause(bool pause);
    /// Drops the frames from that time on, but never the first. A jump to 0 also stops it.
    void ResetElapsedTimeTo(float value);

    /// The record as Base64 text.
    std::string Save(bool withClearFrames);
    /// Always drops the frames.
    std::vector<uint8_t> SaveToBytes();
    void ClearFrames() { _recordData->FrameDatas.clear(); }

private:
    static const Registration registered;

    void FixedUpdate() override;
    void OnDisable() override { ClearFrames(); }

    void TakeFrame(int ordinal, float time);
    void DropFrames(const std::function<bool(float time)>& isLate);
    std::vector<uint8_t> Encode() const;

    /// Copies of the clock and the frame count, for inspection.
    float _elapsedTimeDebug = 0;
    int _recordedFramesAmount = 0;
    int _fps = RecordData::DefaultFps;
    int _frame = 0;
    bool _isFirstRun = false;
    float _lastDetectBeginFrameTime = 0;
    float _secondsInFrame = 1.0f / RecordData::DefaultFps;
};

/// Replays a record on the physics step through a scheme of the recorded layout. After the last frame the objects keep
/// their pose.
class ReadingFrameDataController final : public FrameDataController {
public:
    /// Seconds by which the replay lags.
    void SetDelay(float value) { _delay = value; }
    /// Replays a record that is still being written.
    void SetRecordData(Ref<RecordData> record);
    /// Another version is logged and refused; malformed text is logged and raised.
    void Load(std::string_view bytesStringBase64, int version, bool isTest);
    void LoadFromBytes(const std::vector<uint8_t>& bytes, bool isTest);

    /// False when its load was refused.
    bool Run();
    /// Stops it at the first pose. Like a jump, it is ignored without a usable record.
    void SetToStart();
    void SetPause(bool pause);
    /// Shows the last frame before that time at once, and leaves it unpaused and out of test mode.
    void ResetElapsedTimeTo(float value);
    /// Makes the next blend start from where the objects are now.
    void Copy_ToData_To_FromData_Force();
    /// The record time whose pose the last step applied.
    float ElapsedTimeDebug() const { return _elapsedTimeDebug; }

    /// Raised as it is destroyed, for what follows it from outside.
    Callback<> OnDestroyed;

private:
    static const Registration registered;
    static constexpr int noFrame = -1;

    void FixedUpdate() override;
    void OnDestroy() override { OnDestroyed(); }

    bool WasRefused() const { return _isLoaded && !_isLoadedRight; }
    void Decode(const std::function<std::vector<uint8_t>()>& bytes, bool isTest);
    void Replay(float elapsedTime);
    int FindPair(float time) const;
    /// Logs, the first time only, a frame whose length is not that of the scheme.
    bool FitsScheme(const FrameData& frame);
    void Apply(const FrameData& from, const FrameData& to, int previousFrame, float progress, bool isTeleport);

    /// The first frame of the pair that the fields hold.
    int _currentFrame = noFrame;
    float _elapsedTimeDebug = 0;
    float _delay = 0;
    /// Stay one interval behind, as a record that still grows needs.
    bool _isTest = false;
    /// During a jump only: the pair is read whole and shown without blending.
    bool _isTeleport = false;
    bool _isLoaded = false;
    bool _isLoadedRight = false;
    /// Of the present pair; 1 / `FPS` after a load.
    float _secondsInFrame = 1.0f / RecordData::DefaultFps;
    // Kept for what stored components hold; nothing reads them.
    float _currentSecondsInPartFrame = 0;
    int _loadedFrame = 0;
    bool _startFrame = true;
    bool _misfitLogged = false;
};

} // namespace Quarnel::Recording
