#include "appcore/variables/variables_storage_center.h"
#include "dataitems/variables/global_variables_center.h"
#include "support/engine_test.h"

namespace Ostwick::GlobalVariables {
namespace {

using ApplicationCore::VariablesStorageCenter;

using GlobalVariablesCenterTest = Testing::EngineTest;

TEST_F(GlobalVariablesCenterTest, SharesNothingWithTheOtherStore) {
    Value heard;
    GlobalVariablesCenter::GetOrWaitAddVariable("k", [&](const Value& value) { heard = value; });
    VariablesStorageCenter::SetVariable("k", 1);
    GlobalVariablesCenter::SetVariable("k", 2);
    EXPECT_EQ(heard, Value(2));

    GlobalVariablesCenter::RemoveGameObject("k");
    EXPECT_TRUE(GlobalVariablesCenter::GetVariable("k").IsNone());
    EXPECT_EQ(VariablesStorageCenter::GetVariable("k"), Value(1));
}

} // namespace
} // namespace Ostwick::GlobalVariables
