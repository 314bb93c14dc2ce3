#pragma once

#include "foundation/prelude.h"

namespace Ostwick::ApplicationCore {

/// Holds a suffix for the device identifier, so that one machine can play as several devices.
class DevelopmentDeviceUniqueIdentifierComponent final : public Scriptlet {
public:
    /// The last one that woke, which may be destroyed by now; absent when there was none.
    static Ref<DevelopmentDeviceUniqueIdentifierComponent> Instance();
    static void StaticInitialization();

    const std::string& AdditionDeviceId() const { return _additionDeviceId; }

private:
    static const Registration registered;

    void Awake() override;

    std::string _additionDeviceId;
};

} // namespace Ostwick::ApplicationCore
