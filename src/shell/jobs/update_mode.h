#pragma once

#include "foundation/prelude.h"

namespace Quarnel::Utils {

/// The kind of step on which something runs.
enum class UpdateMode : int32_t { Update, LateUpdate, FixedUpdate };

/// A job that `AsyncAppLoop` ticks.
class IUpdater {
public:
    virtual ~IUpdater() = default;

    /// Read again at every tick.
    virtual UpdateMode updateMode() const = 0;
    virtual void InvokeUpdate() = 0;
};

namespace UpdateModeUtils {

/// Awaited, waits for the next frame, the end of this one, or the next physics step.
struct StepWait : FrameWait {
    void OnCompleted(Callback<> resume) const;

    UpdateMode mode;
};

inline StepWait SkipFrame(UpdateMode mode) {
    return {{}, mode};
}

/// In seconds.
float GetDeltaTime(UpdateMode mode);

} // namespace UpdateModeUtils
} // namespace Quarnel::Utils
