#pragma once

#include "foundation/prelude.h"

namespace Ostwick::ApplicationCore {

/// An event with an animation's name, whose listeners come from content as well as from code.
class ZendraAnimationEvent final : public Object {
public:
    /// A method that content has bound to the event.
    struct Call {
        Ref<EngineObject> target;
        std::string method;
        /// Given in place of the animation's name.
        Value argument;

        /// Does nothing once the target is gone.
        void Run(const std::optional<std::string>& animationName) const;
    };

    void AddListener(const Callback<std::string>& listener) { _listeners += listener; }
    void RemoveListener(const Callback<std::string>& listener) { _listeners -= listener; }
    /// The calls of the content first. None is no name: the calls are given none, the listeners the empty name.
    void Invoke(const std::optional<std::string>& animationName);

private:
    static const Registration registered;

    std::vector<Call> _calls;
    Callback<std::string> _listeners;
};

} // namespace Ostwick::ApplicationCore
