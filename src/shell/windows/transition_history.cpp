/*
 * Keeps the stack of opened steps, each a pair of open and close actions, for going back. Adding
 * pushes and opens a step, cancelling reopens the one below and closes the top, and both then
 * raise the change event. The stack and the event are shared by all callers and reset at startup.
 */
#include "shell/windows/transition_history.h"

namespace Quarnel::UI::TransitionHistory {
namespace {

struct Step {
    Callback<float> open;
    Callback<float> close;
};

PerBoot<std::vector<Step>> historyList;
PerBoot<Callback<>> onChangedSteps;

const StartupHook reset(StartupPhase::BeforeSplashScreen, &Init);

const auto registered = StaticClass("Quarnel.UI.TransitionHistory")
                            .Method("Init", &Init)
                            .Property(
                                "OnChangedSteps", +[] { return *onChangedSteps; },
                                +[](const Callback<>& callback) { *onChangedSteps = callback; })
                            .Property("Steps", &Steps)
                            .Method("AddTransitionAction", &AddTransitionAction)
                            .Method("CancelTransitionStep", &CancelTransitionStep)
                            .Method("Clear", &Clear);

} // namespace

// Drops the subscribers as well, and so raises no event.
void Init() {
    historyList->clear();
    *onChangedSteps = nullptr;
}

Callback<>& OnChangedSteps() {
    return *onChangedSteps;
}

int Steps() {
    return static_cast<int>(historyList->size());
}

void AddTransitionAction(const Callback<float>& openAction, const Callback<float>& closeAction) {
    historyList->push_back({openAction, closeAction});
    // The step is already on the stack, so the action sees a count that includes it.
    openAction(0);
    OnChangedSteps()();
}

void CancelTransitionStep() {
    const int top = Steps() - 1;
    if (top < 0)
        return;
    // With three steps, `top` is 2: step 1 opens at progress 1, then step 2 is removed and closes
    // from 0.
    if (top > 0)
        At(*historyList, top - 1).open(1);
    // Checked: that action may have shortened the history.
    const Callback<float> close = At(*historyList, top).close;
    // Removed before closing, so the close action sees the shortened history; the copy above keeps
    // the action alive.
    historyList->erase(historyList->begin() + top);
    close(0);
    OnChangedSteps()();
}

void Clear() {
    historyList->clear();
    OnChangedSteps()();
}

} // namespace Quarnel::UI::TransitionHistory
