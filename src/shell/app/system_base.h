#pragma once

#include "foundation/prelude.h"

namespace Quarnel {

/// An application system. `App` knows it for as long as it is enabled.
class SystemBase : public Scriptlet {
public:
    /// Ends when the system is ready.
    virtual Task<> Initialize() = 0;
    void AutoStartDisable() { _autoStart = false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    bool _autoStart = true;

private:
    static const Registration registered;
};

/// A system that is ready once its flag is set.
class WaitCompleteSystem final : public SystemBase {
public:
    bool isCompleted = false;

    Task<> Initialize() override;
};

} // namespace Quarnel
