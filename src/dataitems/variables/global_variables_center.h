#pragma once

#include "appcore/variables/variable_store.h"

namespace Ostwick::GlobalVariables {

/// The global variables that data item bindings wait on. It shares nothing with `VariablesStorageCenter`.
class GlobalVariablesCenter final : public GlobalVariableStore<GlobalVariablesCenter> {
public:
    /// Runs the key's creation callbacks, if it has any; the value is not stored.
    static void RunOnCreateVariable(const std::string& key, const Value& value) {
        store->RunOnCreateVariable(key, value);
    }
    /// Runs the key's change callbacks, if it has any; nothing is stored.
    static void RunOnChangedVariable(const std::string& key, const Value& newValue, const Value& previousValue) {
        store->RunOnChangedVariable(key, newValue, previousValue);
    }
};

} // namespace Ostwick::GlobalVariables
