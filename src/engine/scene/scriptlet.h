#pragma once

#include "engine/core/routine.h"
#include "engine/scene/component.h"

namespace Zendra {

/// A component that can run routines; the base of the game's components. Its routines die when its object is
/// deactivated or it is destroyed, but not when it is only disabled.
class Scriptlet : public Component {
public:
    /// Runs `routine` to its first wait. On an inactive object it logs an error and gives an absent routine.
    /// `name` is what `StopCoroutine` can stop it by.
    Routine StartCoroutine(Routine routine, std::string name = {});
    void StopCoroutine(const Routine& routine);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

private:
    struct Running {
        Routine routine;
        std::string name;
    };

    void OnHalted() final { StopAllCoroutines(); }

    std::vector<Running> _routines;
};

} // namespace Zendra
