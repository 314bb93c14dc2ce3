#pragma once

#include "appcore/variables/variable_store.h"

namespace Ostwick::GlobalVariables {

/// The global variables that data item bindings wait on. It shares nothing with `VariablesStorageCenter`.
class GlobalVariablesCenter final : public GlobalVariableStore<GlobalVariablesCenter> {};

} // namespace Ostwick::GlobalVariables
