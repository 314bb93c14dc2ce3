#pragma once

#include "foundation/one_shot_actions.h"

namespace Ostwick::Addressables {

/// Runs, in the next frame, what any thread hands it.
class AddressablesMainThread final : public Scriptlet {
public:
    static inline OneShotActions OnUpdateOneTime;

    static void Init();
    static Ref<AddressablesMainThread> Instance();

private:
    void Update() override { OnUpdateOneTime.Take()(); }
};

} // namespace Ostwick::Addressables
