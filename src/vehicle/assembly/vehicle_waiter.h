#pragma once

#include "foundation/prelude.h"

namespace Karvo::Vehicle {

/// Puts work off until its next frame call, for bikes that are assembled while inactive.
class VehicleWaiter final : public Scriptlet {
public:
    /// Made on first use; it survives scene loads.
    static Ref<VehicleWaiter> Instance();
    static void StaticInitialization();

    /// Actions run in the order of adding. One that is added by another waits for the frame after.
    void AddUpdateAction(const Callback<>& callback) { _onUpdate += callback; }

private:
    static const Registration registered;
    static PerBoot<Ref<VehicleWaiter>> _instance;

    void Update() override;

    Callback<> _onUpdate;
};

} // namespace Karvo::Vehicle
