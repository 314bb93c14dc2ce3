#pragma once

#include "foundation/prelude.h"

/// The back-stack of windows. Its actions take the progress, from 0 to 1, at which the animation begins.
namespace Quarnel::UI::TransitionHistory {

void Init();

/// Raised after every change of the history.
Callback<>& OnChangedSteps();
int Steps();

/// Adds a step and opens it.
void AddTransitionAction(const Callback<float>& openAction, const Callback<float>& closeAction);
/// Goes back: the step below the top is shown at once, and the top one is closed.
void CancelTransitionStep();
/// Runs no action.
void Clear();

} // namespace Quarnel::UI::TransitionHistory
