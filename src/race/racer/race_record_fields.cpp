/*
 * Records three facts about a racer and applies them again in a replay: whether it is down,
 * whether its boost shows and how far along the rail it is. When recording, Get samples the racer
 * and Serialize writes the sample; when replaying, the Deserialize methods read values and
 * SetInterpolated applies them. SetTargetConcrete must have found the target first, since sampling
 * and applying both work on it. The components at the end create the matching field and hand it to
 * SetField.
 */
#include "race/racer/race_record_fields.h"

#include "race/racer/racer.h"
#include "race/racer/track_rail_follow.h"
#include "race/track/check_point.h"
#include "race/track/track.h"

namespace Karvo::Track {
namespace {

using Quarnel::Recording::FieldRecordData;

/// A whole number about the racer. It is not blended: a replay shows the value of the frame that it moves toward.
class RacerStateRecordData : public FieldRecordData {
public:
    int Size() const final { return sizeof(int32_t); }
    void Copy_ToData_To_FromData(bool /*fromCurrentTransformValues*/) final {}
    void SetTargetConcrete(const Ref<Transform>& transform) final {
        _target = transform->GetComponentInParent<Racer>(true);
    }
    void DeserializeTo(ByteReader& reader) override { _value = reader.ReadInt32(); }
    // The value is dropped, but it must still be read: it takes up the 4 bytes given by Size(),
    // and whatever follows would otherwise be read from the wrong place.
    void DeserializeFrom(ByteReader& reader) final { reader.ReadInt32(); }
    void Serialize(ByteWriter& writer) const final { writer.WriteInt32(_value); }

protected:
    Ref<Racer> _target;
    int32_t _value = 0;
};

/// 0 while the racer rides; while it is down, how many checkpoints it has passed.
class AliveRecordData final : public RacerStateRecordData {
public:
    static const Registration registered;

    // At least 1 while down, since 0 means riding: a crash before the first checkpoint gives 1,
    // one after three checkpoints gives 3.
    void Get() override { _value = _target->crashed ? std::max(1, CountPassedCheckPoints()) : 0; }

    void DeserializeTo(ByteReader& reader) override {
        RacerStateRecordData::DeserializeTo(reader);
        // Runs once after a Respawn, when a value read later still says riding and the racer is
        // up; the flag is then cleared.
        if (_value == 0 && _spawned && !_target->crashed) {
            _target->GetGameObject()->SetActive(true);
            _spawned = false;
        }
    }

    void SetInterpolated(float /*progressInFrame*/) override {
        // Acts when the record and the racer disagree, so repeated calls change nothing once they
        // match. The count is saved now because _value is back to 0 by the time Respawn needs it.
        if (_value > 0 && !_target->crashed) {
            _target->Kill(false);
            _checkPointIndexSavedForSpawn = _value;
        } else if (_value == 0 && _target->crashed) {
            Respawn();
        }
    }

private:
    int CountPassedCheckPoints() const {
        const auto points = _target->GetTrack()->GetCheckPoints();
        return static_cast<int>(std::ranges::count_if(points, [](const auto& point) { return point->IsReady(); }));
    }

    void Respawn() {
        const auto points = _target->GetTrack()->GetCheckPoints();
        // The count comes from another player's record.
        const int count = std::max(1, std::min(_checkPointIndexSavedForSpawn, static_cast<int>(points.size())));
        // Turns the count into an index: 3 saved with 5 points gives index 2, while 7 saved with 5
        // points is cut to 5 and gives index 4. Using a count as a position relies on checkpoints
        // being passed in list order.
        _target->Spawn(At(points, count - 1)->GetTransform(), true);
        _spawned = true;
    }

    bool _spawned = false;
    int _checkPointIndexSavedForSpawn = 0;
};

/// 1 while the boost effect shows. A vehicle need not have one.
class BoostRecordData final : public RacerStateRecordData {
public:
    static const Registration registered;

    void Get() override {
        const Ref<GameObject> effect = _target->BoostEffect();
        _value = effect && effect->ActiveSelf() ? 1 : 0;
    }

    void SetInterpolated(float /*progressInFrame*/) override {
        if (const Ref<GameObject> effect = _target->BoostEffect())
            effect->SetActive(_value > 0);
    }
};

class RacerProgressOnTrackRecordData final : public FieldRecordData {
public:
    static const Registration registered;

    int Size() const override { return sizeof(float); }
    void Copy_ToData_To_FromData(bool fromCurrentTransformValues) override {
        // The end of the last step becomes the start of the next; with the flag set, both are
        // taken from where the racer is now.
        if (fromCurrentTransformValues)
            _toProgress = _target->Progress();
        _fromProgress = _toProgress;
    }
    void SetTargetConcrete(const Ref<Transform>& transform) override {
        _target = transform->GetComponentInParent<TrackRailFollow>(true);
    }
    void DeserializeTo(ByteReader& reader) override { _toProgress = reader.ReadFloat(); }
    void DeserializeFrom(ByteReader& reader) override { _fromProgress = reader.ReadFloat(); }
    void Serialize(ByteWriter& writer) const override { writer.WriteFloat(_fromProgress); }
    void Get() override { _fromProgress = _target->Progress(); }

    void SetInterpolated(float progressInFrame) override {
        // From 0.2 to 0.6 at 0.25 gives 0.3. If the values read yield NaN or infinity, the step is
        // skipped and the racer keeps its place.
        const float progress = Math::Lerp(_fromProgress, _toProgress, progressInFrame);
        if (std::isfinite(progress))
            _target->SetProgress(progress);
    }

private:
    Ref<TrackRailFollow> _target;
    float _fromProgress = 0;
    float _toProgress = 0;
};

// The key "crashed" is bound to the whole count in _value, not to a yes or no.
const Registration AliveRecordData::registered =
    Class<AliveRecordData>("Karvo.Track.AliveRecordData")
        .State("crashed", &AliveRecordData::_value)
        .State("_spawned", &AliveRecordData::_spawned)
        .State("_checkPointIndexSavedForSpawn", &AliveRecordData::_checkPointIndexSavedForSpawn)
        .State("_target", &AliveRecordData::_target);

const Registration BoostRecordData::registered = Class<BoostRecordData>("Karvo.Track.BoostRecordData")
                                                     .State("enabled", &BoostRecordData::_value)
                                                     .State("_target", &BoostRecordData::_target);

const Registration RacerProgressOnTrackRecordData::registered =
    Class<RacerProgressOnTrackRecordData>("Karvo.Track.RacerProgressOnTrackRecordData")
        .State("fromProgress", &RacerProgressOnTrackRecordData::_fromProgress)
        .State("toProgress", &RacerProgressOnTrackRecordData::_toProgress)
        .State("_target", &RacerProgressOnTrackRecordData::_target);

const Registration registered[] = {
    Class<GameObjectAliveRecordDataComponent>("Karvo.Track.GameObjectAliveRecordDataComponent"),
    Class<GameObjectBoostRecordDataComponent>("Karvo.Track.GameObjectBoostRecordDataComponent"),
    Class<GameObjectRacerProgressOnTrackRecordDataComponent>(
        "Karvo.Track.GameObjectRacerProgressOnTrackRecordDataComponent"),
};

} // namespace

// The data classes sit in an unnamed namespace, so other source files reach them through these
// Init methods. A further call makes a fresh field with its state reset.
void GameObjectAliveRecordDataComponent::Init(bool isTest) {
    SetField(New<AliveRecordData>(), isTest);
}

void GameObjectBoostRecordDataComponent::Init(bool isTest) {
    SetField(New<BoostRecordData>(), isTest);
}

void GameObjectRacerProgressOnTrackRecordDataComponent::Init(bool isTest) {
    SetField(New<RacerProgressOnTrackRecordData>(), isTest);
}

} // namespace Karvo::Track
