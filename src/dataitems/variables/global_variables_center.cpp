/*
 * Registers `GlobalVariablesCenter` by name with `StaticInitialize` and the two methods that run a
 * key's callbacks, as a side effect of initialising the namespace's constant `registered`.
 */
#include "dataitems/variables/global_variables_center.h"

namespace Ostwick::GlobalVariables {
namespace {

const Registration registered = GlobalVariablesCenter::Register("Ostwick.GlobalVariables.GlobalVariablesCenter")
                                    .Method("StaticInitialize", &GlobalVariablesCenter::StaticInitialize)
                                    .Method("RunOnCreateVariable", &GlobalVariablesCenter::RunOnCreateVariable)
                                    .Method("RunOnChangedVariable", &GlobalVariablesCenter::RunOnChangedVariable);

} // namespace
} // namespace Ostwick::GlobalVariables
