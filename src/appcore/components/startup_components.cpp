#include "engine/settings/settings.h"
#include "foundation/prelude.h"

namespace Ostwick::ApplicationCore {
namespace {

/// Keeps its object across scene loads.
class DontDestroyOnLoadComponent final : public Scriptlet {
    void Awake() override { SceneManager::MakePersistent(GetGameObject()); }
};

/// Deletes every stored setting.
class KeepboxDeleteAll final : public Scriptlet {
    void Awake() override { Settings::DeleteAll(); }
};

const Registration registered[] = {
    Class<DontDestroyOnLoadComponent>("Ostwick.ApplicationCore.DontDestroyOnLoadComponent"),
    Class<KeepboxDeleteAll>("Ostwick.ApplicationCore.KeepboxDeleteAll"),
};

} // namespace
} // namespace Ostwick::ApplicationCore
