#pragma once

#include "race/recording/frame_data_controller.h"

namespace Karvo::Track {

class Racer;

/// Sets racers up for recording and replay. The controllers go on the object of the racer's track.
namespace TrackRecordUtils {

/// Gives `root` the alive and boost fields, unless it has them, and lays out the fields of its hierarchy.
Ref<Quarnel::Recording::RecordScheme> GetScheme(const Ref<Transform>& root);
Ref<Quarnel::Recording::RecordingFrameDataController> SetRacerForRecording(const Ref<Racer>& racer);
/// With `readHimSelf` it replays the track's live record on the physics object rather than on the view.
Ref<Quarnel::Recording::ReadingFrameDataController> SetRacerForReading(const Ref<Racer>& racer, bool readHimSelf);

} // namespace TrackRecordUtils

/// Records the player of the track on its object.
class TrackRecordingRacer final : public Scriptlet {
public:
    /// Absent until a racer is set or it has run.
    const Ref<Quarnel::Recording::RecordingFrameDataController>& Recording() const { return _recording; }
    const Ref<Racer>& GetRacer() const { return _racer; }

    void SetRacer(const Ref<Racer>& racer);
    void Run();

private:
    static const Registration registered;

    /// 0 samples every physics step.
    int _fps = Quarnel::Recording::RecordData::DefaultFps;
    bool _isRunning = false;
    Ref<Quarnel::Recording::RecordingFrameDataController> _recording;
    Ref<Racer> _racer;
};

/// Replays a record on one racer of the track.
class TrackReadingRacer : public Scriptlet {
public:
    /// Absent until a racer is set.
    const Ref<Quarnel::Recording::ReadingFrameDataController>& Reading() const { return _reading; }
    const Ref<Racer>& GetRacer() const { return _racer; }

    void SetRacer(const Ref<Racer>& racer, bool readHimSelf);
    void Load(std::string_view recordData, int recordVersion, bool isTest);
    /// Without a racer it takes the track's second, which, with nothing loaded, shadows the player's run.
    void Run();
    void SetToStart();
    /// Destroys the reader and itself.
    void Dispose();

private:
    static const Registration registered;

    /// A ghost in JSON, replayed in place of a record given by code.
    Ref<TextAsset> _trackRecordDataFile;
    /// Seconds by which it lags behind a live record.
    float _delay = 0;
    bool _isLoaded = false;
    bool _isRunning = false;
    Ref<Quarnel::Recording::ReadingFrameDataController> _reading;
    Ref<Racer> _racer;
};

class TrackReadingRacerGhost final : public TrackReadingRacer {};

} // namespace Karvo::Track
