#pragma once

#include "appcore/variables/variable_store.h"

namespace Ostwick::ApplicationCore {

/// The global variables where graphs and code meet. The graphs store the root data item as "ClientData", and true as
/// "CheckUpdatesIsDone" when the content is up to date.
class VariablesStorageCenter final : public GlobalVariableStore<VariablesStorageCenter> {};

} // namespace Ostwick::ApplicationCore
