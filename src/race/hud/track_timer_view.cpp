/*
 * Shows a time in seconds as text. SetData starts at zero and subscribes to the record, and each
 * Update of the record leads through SetTime to the conversion.
 */
#include "race/hud/track_timer_view.h"

#include "engine/core/date_time.h"

namespace Karvo::Track {
namespace {

constexpr float MillisecondsPerSecond = 1000;

const auto record = Class<TrackTimerData>("Karvo.Track.TrackTimerData")
                        .Field("Time", &TrackTimerData::Time)
                        .State("OnUpdate", &TrackTimerData::OnUpdate)
                        .Method("Update", &TrackTimerData::Update);

} // namespace

const Registration TrackTimerView::registered =
    Class<TrackTimerView>("Karvo.Track.TrackTimerView")
        .Field("_timerText", &TrackTimerView::_timerText)
        .Method("ConvertMillisecondsToTime", &TrackTimerView::ConvertMillisecondsToTime)
        .Method("ConvertMillisecondsToTimeWithHours", &TrackTimerView::ConvertMillisecondsToTimeWithHours)
        .Method("SetData", &TrackTimerView::SetData)
        .Method("SetTime", &TrackTimerView::SetTime);

// 83456 gives "01:23.456". Minutes are the part within the hour, so 3723004, just over an hour,
// gives "02:03.004".
std::string TrackTimerView::ConvertMillisecondsToTime(double milliseconds) {
    const TimeSpan span = TimeSpan::FromMilliseconds(milliseconds);
    return Format("{0:D2}:{1:D2}.{2:D3}", span.Minutes(), span.Seconds(), span.Milliseconds());
}

// Hours are the part within the day: 90061000, which is 25 hours, 1 minute and 1 second, gives
// "01:01:01".
std::string TrackTimerView::ConvertMillisecondsToTimeWithHours(double milliseconds) {
    const TimeSpan span = TimeSpan::FromMilliseconds(milliseconds);
    return Format("{0:D2}:{1:D2}:{2:D2}", span.Hours(), span.Minutes(), span.Seconds());
}

void TrackTimerView::SetData(const Ref<TrackTimerData>& data) {
    SetTime(0);
    // The record owns this callback, so it is held weakly to avoid a cycle. The view may be
    // destroyed while the record still updates, hence the test.
    data->OnUpdate += {this, [this, followed = Weak<TrackTimerData>(data)] {
                           if (!IsDestroyed())
                               SetTime(followed->Time);
                       }};
}

void TrackTimerView::SetTime(float seconds) const {
    // 1.5 seconds become 1500 and show as "00:01.500".
    _timerText->SetText(ConvertMillisecondsToTime(seconds * MillisecondsPerSecond));
}

} // namespace Karvo::Track
