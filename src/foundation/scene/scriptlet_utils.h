#pragma once

#include "foundation/prelude.h"

#include <array>
#include <bit>

namespace Quarnel::ScriptletUtils {
namespace Detail {

/// The name that a routine method runs under: the bytes of its pointer, which no other method shares.
template <class Method>
    requires std::is_member_function_pointer_v<Method>
std::string RoutineName(Method method) {
    if (!method)
        ThrowNullReference();
    const auto bytes = std::bit_cast<std::array<char, sizeof(Method)>>(method);
    return {bytes.begin(), bytes.end()};
}

void RemoveDuplicate(const Ref<Component>& script);
void PersistIfRoot(const Ref<Component>& script);

} // namespace Detail

/// Puts `script` into the slot unless a live component holds it. A duplicate's object is deactivated and destroyed.
template <class T>
bool CheckInstance(const std::type_identity_t<Ref<T>>& script, Ref<T>& instance) {
    if (instance == script)
        return false;
    if (instance) {
        Detail::RemoveDuplicate(script);
        return false;
    }
    instance = script;
    return true;
}

/// Leaves the storing to `init`.
template <class T>
bool CheckInstance(const std::type_identity_t<Ref<T>>& script, Ref<T> instance,
                   const std::type_identity_t<Callback<Ref<T>>>& init) {
    if (!CheckInstance<T>(script, instance))
        return false;
    init.Required()(script);
    return true;
}

/// A component that does not fit the slot never takes it.
template <class Script, class T>
    requires(!std::convertible_to<Script, Ref<T>>)
bool CheckInstance(const Script& /*script*/, const Ref<T>& /*instance*/,
                   const std::type_identity_t<Callback<Ref<T>>>& /*init*/) {
    return false;
}

/// As `CheckInstance`; a root object that takes the slot survives scene loads.
template <class T>
bool CheckGlobalInstance(const std::type_identity_t<Ref<T>>& script, Ref<T>& instance) {
    if (!CheckInstance<T>(script, instance))
        return false;
    Detail::PersistIfRoot(script);
    return true;
}

template <class T>
bool CheckGlobalInstance(const std::type_identity_t<Ref<T>>& script, Ref<T> instance,
                         const std::type_identity_t<Callback<Ref<T>>>& init) {
    if (!CheckGlobalInstance<T>(script, instance))
        return false;
    init.Required()(script);
    return true;
}

/// Starts a routine method so that naming the method stops it: `StartCoroutine(this, &Fade::Play, seconds)`.
template <class T, class... Parameters>
Routine StartCoroutine(const std::type_identity_t<Ref<T>>& script, Routine (T::*routine)(Parameters...),
                       std::type_identity_t<Parameters>... arguments) {
    std::string name = Detail::RoutineName(routine);
    return script->Scriptlet::StartCoroutine(((*script).*routine)(std::move(arguments)...), std::move(name));
}

/// Stops all of the script's routines that were started by that method.
template <class Method>
void StopCoroutine(const Ref<Scriptlet>& script, Method routine) {
    script->StopCoroutine(Detail::RoutineName(routine));
}

template <class T, class... Parameters>
Routine RestartCoroutine(const std::type_identity_t<Ref<T>>& script, Routine (T::*routine)(Parameters...),
                         std::type_identity_t<Parameters>... arguments) {
    StopCoroutine(script, routine);
    return StartCoroutine(script, routine, std::move(arguments)...);
}

// A `C_` function makes a routine; its namesake starts that on a script. `onEnd` and `callback` may be empty.

/// No frames, or no time, means at once.
Routine C_WaitFrames(int frames, Callback<> onEnd = nullptr);
Routine WaitFrames(const Ref<Scriptlet>& script, int frames, Callback<> onEnd = nullptr);
/// In scaled seconds.
Routine C_WaitTime(float time, Callback<> onEnd = nullptr);
Routine WaitTime(const Ref<Scriptlet>& script, float time, Callback<> onEnd = nullptr);

/// Tests at once, and then once a frame.
template <class T>
Routine C_WaitWhile(Ref<T> script, std::type_identity_t<Delegate<bool(Ref<T>)>> condition, Callback<> onEnd = nullptr) {
    while (condition(script))
        co_await NextFrame();
    onEnd();
}
template <class T>
Routine WaitWhile(Ref<T> script, std::type_identity_t<Delegate<bool(Ref<T>)>> condition, Callback<> onEnd = nullptr) {
    return script->Scriptlet::StartCoroutine(C_WaitWhile(script, std::move(condition), std::move(onEnd)));
}

Routine C_WaitForEndOfFrame(Callback<> callback);
Routine WaitForEndOfFrame(const Ref<Scriptlet>& script, Callback<> callback);
/// In place of an absent routine these wait for one frame.
Routine C_WaitCoroutine(Routine routine, Callback<> callback = nullptr);
Routine WaitCoroutine(const Ref<Scriptlet>& script, Routine routine, Callback<> callback = nullptr);
Routine C_ParallelCoroutines(std::vector<Routine> routines);
Routine ParallelCoroutines(const Ref<Scriptlet>& script, std::vector<Routine> routines);

/// Reports the progress from 0 to 1 at once and then in every frame; the 1 comes twice. Without a length it reports
/// a single 1.
Routine C_StartTimeUpdate(Delegate<double()> timer, float length, Callback<float> update);
Routine StartGameTimeUpdate(const Ref<Scriptlet>& script, float length, Callback<float> update);
Routine StartRealTimeUpdate(const Ref<Scriptlet>& script, float length, Callback<float> update);

} // namespace Quarnel::ScriptletUtils
