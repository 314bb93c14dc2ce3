/*
 * Maps an `UpdateMode` to the matching engine wait and the matching time step, and registers the
 * mode, the updater interface and `GetDeltaTime` by name.
 */
#include "shell/jobs/update_mode.h"

namespace Quarnel::Utils {
namespace {

const Registration registered[] = {
    Enum<UpdateMode>("Quarnel.Utils.UpdateMode", {{"Update", UpdateMode::Update},
                                                  {"LateUpdate", UpdateMode::LateUpdate},
                                                  {"FixedUpdate", UpdateMode::FixedUpdate}}),
    Class<IUpdater>("Quarnel.Utils.IUpdater")
        .Property("updateMode", &IUpdater::updateMode)
        .Method("InvokeUpdate", &IUpdater::InvokeUpdate),
    StaticClass("Quarnel.Utils.UpdateModeUtils").Method("GetDeltaTime", &UpdateModeUtils::GetDeltaTime),
};

} // namespace

// Hands `resume` to exactly one wait. The last branch takes `Update` and also any value outside
// the enum.
void UpdateModeUtils::StepWait::OnCompleted(Callback<> resume) const {
    if (mode == UpdateMode::FixedUpdate)
        WaitForFixedUpdate().OnCompleted(std::move(resume));
    else if (mode == UpdateMode::LateUpdate)
        WaitForEndOfFrame().OnCompleted(std::move(resume));
    else
        NextFrame().OnCompleted(std::move(resume));
}

// `LateUpdate` shares the frame's delta with `Update`; only `FixedUpdate` gets the fixed step.
float UpdateModeUtils::GetDeltaTime(UpdateMode mode) {
    return mode == UpdateMode::FixedUpdate ? Time::FixedDeltaTime() : Time::DeltaTime();
}

} // namespace Quarnel::Utils
