#include "dataitems/variables/global_variables_center.h"

namespace Ostwick::GlobalVariables {
namespace {

const auto registered = GlobalVariablesCenter::Register("Ostwick.GlobalVariables.GlobalVariablesCenter");

} // namespace
} // namespace Ostwick::GlobalVariables
