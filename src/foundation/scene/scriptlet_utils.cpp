/*
 * Provides coroutines that wait for frames, time, the end of a frame or other routines, and one
 * that reports progress over time. A starter builds the matching `C_` routine and hands it to the
 * script's `StartCoroutine`, moving the callback along so that the routine owns it. The helpers at
 * the top serve the singleton guards: one removes a duplicate, the other keeps a root object
 * across scene loads.
 */
#include "foundation/scene/scriptlet_utils.h"

namespace Quarnel::ScriptletUtils {
namespace {

// The singleton guards and the routines by name are templates over the script's class and its routine methods.
const auto registered = StaticClass("Quarnel.ScriptletUtils")
                            .Method("WaitFrames", &WaitFrames)
                            .Method("C_WaitFrames", &C_WaitFrames)
                            .Method("WaitTime", &WaitTime)
                            .Method("C_WaitTime", &C_WaitTime)
                            .Method("WaitForEndOfFrame", &WaitForEndOfFrame)
                            .Method("C_WaitForEndOfFrame", &C_WaitForEndOfFrame)
                            .Method("WaitCoroutine", &WaitCoroutine)
                            .Method("C_WaitCoroutine", &C_WaitCoroutine)
                            .Method("ParallelCoroutines", &ParallelCoroutines)
                            .Method("C_ParallelCoroutines", &C_ParallelCoroutines)
                            .Method("StartGameTimeUpdate", &StartGameTimeUpdate)
                            .Method("StartRealTimeUpdate", &StartRealTimeUpdate)
                            .Method("C_StartTimeUpdate", &C_StartTimeUpdate);

} // namespace

void Detail::RemoveDuplicate(const Ref<Component>& script) {
    const Ref<GameObject> object = script->GetGameObject();
    // Destruction waits for the frame's end, so the object is deactivated first to keep the
    // duplicate from acting until then.
    object->SetActive(false);
    Destroy(object);
}

// An object with a parent is left as it is: it can hold the singleton slot but does not become
// persistent.
void Detail::PersistIfRoot(const Ref<Component>& script) {
    if (!script->GetTransform()->Parent())
        SceneManager::MakePersistent(script->GetGameObject());
}

// With `frames` = 3 the callback runs after three awaits; zero or a negative count runs it without
// waiting.
Routine C_WaitFrames(int frames, Callback<> onEnd) {
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    onEnd();
}

Routine WaitFrames(const Ref<Scriptlet>& script, int frames, Callback<> onEnd) {
    return script->StartCoroutine(C_WaitFrames(frames, std::move(onEnd)));
}

Routine C_WaitTime(float time, Callback<> onEnd) {
    if (time > 0)
        co_await WaitForSeconds(time);
    onEnd();
}

Routine WaitTime(const Ref<Scriptlet>& script, float time, Callback<> onEnd) {
    return script->StartCoroutine(C_WaitTime(time, std::move(onEnd)));
}

Routine C_WaitForEndOfFrame(Callback<> callback) {
    // Qualified because the plain name would find this namespace's own function.
    co_await Zendra::WaitForEndOfFrame();
    callback();
}

Routine WaitForEndOfFrame(const Ref<Scriptlet>& script, Callback<> callback) {
    return script->StartCoroutine(C_WaitForEndOfFrame(std::move(callback)));
}

// The one-frame wait keeps the callback from running in the starting step when there is no
// routine.
Routine C_WaitCoroutine(Routine routine, Callback<> callback) {
    if (routine)
        co_await routine;
    else
        co_await NextFrame();
    callback();
}

Routine WaitCoroutine(const Ref<Scriptlet>& script, Routine routine, Callback<> callback) {
    return script->StartCoroutine(C_WaitCoroutine(std::move(routine), std::move(callback)));
}

// Awaits the routines in list order. Those already started on a script advance meanwhile, so one
// of 2 seconds and one of 5 finish after about 5 in all. An absent entry adds one frame, and an
// empty list ends at once.
Routine C_ParallelCoroutines(std::vector<Routine> routines) {
    for (const Routine& routine : routines)
        co_await C_WaitCoroutine(routine);
}

Routine ParallelCoroutines(const Ref<Scriptlet>& script, std::vector<Routine> routines) {
    return script->StartCoroutine(C_ParallelCoroutines(std::move(routines)));
}

// With start 10 and length 2, clock readings of 10, 11 and 12.1 report 0, 0.5 and a clamped 1; the
// line after the loop then reports 1 again. A length of zero or less skips the loop, and with it
// the division by zero.
Routine C_StartTimeUpdate(Delegate<double()> timer, float length, Callback<float> update) {
    const double start = timer();
    const double end = start + length;
    for (double current = start; current < end;) {
        current = timer();
        update.Required()(Math::Clamp01(static_cast<float>((current - start) / (end - start))));
        co_await NextFrame();
    }
    update.Required()(1);
}

Routine StartGameTimeUpdate(const Ref<Scriptlet>& script, float length, Callback<float> update) {
    return script->StartCoroutine(C_StartTimeUpdate(&Time::Now, length, std::move(update)));
}

// Runs on the unscaled clock, so changes of the time scale do not affect the progress.
Routine StartRealTimeUpdate(const Ref<Scriptlet>& script, float length, Callback<float> update) {
    return script->StartCoroutine(C_StartTimeUpdate(&Time::UnscaledNow, length, std::move(update)));
}

} // namespace Quarnel::ScriptletUtils
