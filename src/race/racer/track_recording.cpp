/*
 * Connects racers to the recording library: one component records a racer, the other replays a
 * record onto one. Both get their controller from TrackRecordUtils, which puts the needed record
 * components on the racer's root object, derives the scheme from that hierarchy and adds the
 * controller to the track's object. SetRacer creates the controller, so it comes before Load and
 * SetToStart, while Run can make up for it with a default racer. A reader without a loaded record
 * can play what the track's recorder is holding.
 */
#include "race/racer/track_recording.h"

#include "net/data/ghost.h"
#include "race/racer/race_record_fields.h"
#include "race/racer/racer.h"
#include "race/racer/track_rail_follow.h"
#include "race/track/track.h"
#include "vehicle/assembly/vehicle.h"

namespace Karvo::Track {

using Quarnel::Recording::ReadingFrameDataController;
using Quarnel::Recording::RecordingFrameDataController;
using Quarnel::Recording::RecordScheme;

namespace {

constexpr int maxDelaySeconds = 10;

const Registration registered[] = {
    Class<TrackReadingRacerGhost>("Karvo.Track.TrackReadingRacerGhost"),
    StaticClass("Karvo.Track.TrackRecordUtils")
        .Method("GetScheme", &TrackRecordUtils::GetScheme)
        .Method("SetRacerForRecording", &TrackRecordUtils::SetRacerForRecording)
        .Method("SetRacerForReading", &TrackRecordUtils::SetRacerForReading),
};

template <class Controller>
Ref<Controller> AddController(const Ref<Racer>& racer, const Ref<Transform>& root) {
    // Must happen before GetScheme, which describes the components it finds under the root.
    // Progress is included only for a racer with a rail follower.
    if (racer->GetComponentInChildren<TrackRailFollow>())
        root->GetGameObject()->GetOrAddComponent<GameObjectRacerProgressOnTrackRecordDataComponent>();
    const Ref<RecordScheme> scheme = TrackRecordUtils::GetScheme(root);
    // The controller sits on the track and not on the racer, so the racer has to be somewhere
    // below a track by now.
    const auto controller = racer->GetComponentInParent<Track>(true)->GetGameObject()->AddComponent<Controller>();
    controller->SetScheme(scheme);
    return controller;
}

} // namespace

// Changes the object as well as describing it. Adding only what is absent lets a recorder and a
// reader share one root without doubling its components.
Ref<RecordScheme> TrackRecordUtils::GetScheme(const Ref<Transform>& root) {
    root->GetGameObject()->GetOrAddComponent<GameObjectAliveRecordDataComponent>();
    root->GetGameObject()->GetOrAddComponent<GameObjectBoostRecordDataComponent>();
    return RecordScheme::OfHierarchy(root);
}

Ref<RecordingFrameDataController> TrackRecordUtils::SetRacerForRecording(const Ref<Racer>& racer) {
    return AddController<RecordingFrameDataController>(racer, racer->GetVehicle()->GetDynamic()->GetTransform());
}

Ref<ReadingFrameDataController> TrackRecordUtils::SetRacerForReading(const Ref<Racer>& racer, bool readHimSelf) {
    const Ref<Vehicle::Vehicle> vehicle = racer->GetVehicle();
    // A ghost is replayed onto its view where it has one. A racer that reads its own record is
    // moved by its physics object, the same root that SetRacerForRecording uses.
    const Ref<Transform> root =
        vehicle->View() && !readHimSelf ? vehicle->View()->GetTransform() : vehicle->GetDynamic()->GetTransform();
    const auto reader = AddController<ReadingFrameDataController>(racer, root);
    // A reader made for a pause goes long before its racer, and takes its handler with it.
    const Callback<> onRessurected = [weakReader = Weak<ReadingFrameDataController>(reader),
                                      owner = Weak<Racer>(racer)] {
        if (const Ref<ReadingFrameDataController> live = weakReader.Lock(); live && owner->IsRun())
            live->Copy_ToData_To_FromData_Force();
    };
    racer->OnRessurected += onRessurected;
    reader->OnDestroyed += [owner = Weak<Racer>(racer), onRessurected] {
        if (const Ref<Racer> live = owner.Lock())
            live->OnRessurected -= onRessurected;
    };
    // Reading oneself uses the recorder's own data, so SetRacerForRecording must have run for this
    // track before.
    if (readHimSelf)
        reader->SetRecordData(root->GetComponentInParent<RecordingFrameDataController>(true)->GetRecordData());
    return reader;
}

const Registration TrackRecordingRacer::registered = Class<TrackRecordingRacer>("Karvo.Track.TrackRecordingRacer")
                                                         .Field("_fps", &TrackRecordingRacer::_fps)
                                                         .State("_isRunning", &TrackRecordingRacer::_isRunning)
                                                         .State("Recording", &TrackRecordingRacer::_recording)
                                                         .State("Racer", &TrackRecordingRacer::_racer)
                                                         .Method("SetRacer", &TrackRecordingRacer::SetRacer)
                                                         .Method("Run", &TrackRecordingRacer::Run);

void TrackRecordingRacer::SetRacer(const Ref<Racer>& racer) {
    _racer = racer;
    _recording = TrackRecordUtils::SetRacerForRecording(racer);
}

void TrackRecordingRacer::Run() {
    // Without an earlier SetRacer the track's player is recorded.
    if (!_recording)
        SetRacer(GetComponent<Track>()->Player());
    _recording->SetFPS(_fps);
    _recording->Run();
    _isRunning = true;
}

const Registration TrackReadingRacer::registered =
    Class<TrackReadingRacer>("Karvo.Track.TrackReadingRacer")
        .Field("_trackRecordDataFile", &TrackReadingRacer::_trackRecordDataFile)
        .Field("_delay", &TrackReadingRacer::_delay)
        .Range(0, maxDelaySeconds)
        .State("_isLoaded", &TrackReadingRacer::_isLoaded)
        .State("_isRunning", &TrackReadingRacer::_isRunning)
        .State("Reading", &TrackReadingRacer::_reading)
        .State("Racer", &TrackReadingRacer::_racer)
        .Method("SetRacer", &TrackReadingRacer::SetRacer)
        .Method("Load", &TrackReadingRacer::Load)
        .Method("Run", &TrackReadingRacer::Run)
        .Method("SetToStart", &TrackReadingRacer::SetToStart)
        .Method("Dispose", &TrackReadingRacer::Dispose);

void TrackReadingRacer::SetRacer(const Ref<Racer>& racer, bool readHimSelf) {
    _racer = racer;
    _reading = TrackRecordUtils::SetRacerForReading(racer, readHimSelf);
    // A record file set on the component is loaded right here, as a test. That also marks the
    // reader as loaded, so Run will not replace the data with the recorder's.
    if (_trackRecordDataFile) {
        const auto ghost = Ostwick::Json::JsonNodeExtension::DecodeFromJson<Data::Ghost>(_trackRecordDataFile->text);
        Load(ghost->record.value_or(""), ghost->recordVersion, true);
    }
}

void TrackReadingRacer::Load(std::string_view recordData, int recordVersion, bool isTest) {
    // Relies on SetRacer having made the controller.
    _reading->Load(recordData, recordVersion, isTest);
    _isLoaded = true;
}

void TrackReadingRacer::Run() {
    // With no racer set, the track's second one is taken, and with fewer than two nothing happens.
    // A later call tries again, since no controller was made.
    if (!_reading) {
        const auto track = GetComponentInParent<Track>();
        if (track->Racers().size() < 2)
            return;
        SetRacer(Ref(track->Racers()[1]), false);
        // Without a loaded record the second racer repeats what the recorder on the same track has
        // taken down, later by the delay set below.
        if (!_isLoaded)
            _reading->SetRecordData(track->GetComponent<TrackRecordingRacer>()->Recording()->GetRecordData());
        // The delay is applied only to a controller made here; one made by an earlier SetRacer is
        // run without it.
        _reading->SetDelay(_delay);
    }
    // The controller can refuse to start, and the flag then stays as it was.
    if (_reading->Run())
        _isRunning = true;
}

void TrackReadingRacer::SetToStart() {
    _reading->SetToStart();
}

void TrackReadingRacer::Dispose() {
    // The controller is a separate component on the track's object and would outlive this one. Its
    // destruction also takes its handler off the racer.
    Destroy(_reading);
    Destroy(this);
}

} // namespace Karvo::Track
