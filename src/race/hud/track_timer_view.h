#pragma once

#include "engine/ui/label.h"
#include "shell/views/ui_view_base.h"

namespace Karvo::Track {

class TrackTimerData final : public Object {
public:
    void Update() const { OnUpdate(); }

    /// In seconds.
    float Time = 0;
    Callback<> OnUpdate;
};

class TrackTimerView final : public Quarnel::UI::UIViewBase {
public:
    /// "mm:ss.fff"; whole hours are dropped.
    static std::string ConvertMillisecondsToTime(double milliseconds);
    /// "hh:mm:ss"; whole days are dropped.
    static std::string ConvertMillisecondsToTimeWithHours(double milliseconds);

    /// Shows 0, and from then on follows the record.
    void SetData(const Ref<TrackTimerData>& data);
    void SetTime(float seconds) const;

private:
    static const Registration registered;

    Ref<Label> _timerText;
};

} // namespace Karvo::Track
