#pragma once

#include "foundation/prelude.h"

namespace Ostwick::UI {

namespace UIExt {

/// The pointer went down in this frame, over an interface element.
bool CheckPointerOnOverUI();
bool CheckPointOnOverUI(Vector2 position);

} // namespace UIExt

/// A persistent object with no behaviour of its own.
class UIUpdater final : public Scriptlet {
public:
    static void StaticInitialization();
    static Ref<UIUpdater> Instance();

private:
    static PerBoot<Ref<UIUpdater>> _instance;
};

} // namespace Ostwick::UI
