/*
 * Exercises GlobalVariablesCenter through its static calls, so state is shared by key rather than
 * held in an object. The first test drives it side by side with VariablesStorageCenter under one
 * key and shows that setting, removing and resetting in one leaves the other's value alone. The
 * second calls the notification functions directly and shows that they reach subscribers without
 * creating a variable.
 */
#include "appcore/variables/variables_storage_center.h"
#include "dataitems/variables/global_variables_center.h"
#include "support/engine_test.h"

namespace Ostwick::GlobalVariables {
namespace {

using ApplicationCore::VariablesStorageCenter;

using GlobalVariablesCenterTest = Testing::EngineTest;

TEST_F(GlobalVariablesCenterTest, SharesNothingWithTheOtherStore) {
    Value heard;
    // Nothing holds "k" yet, so the callback waits. The 1 that goes into the other store must not
    // be its final word; the 2 set in this store must reach it.
    GlobalVariablesCenter::GetOrWaitAddVariable("k", [&](const Value& value) { heard = value; });
    VariablesStorageCenter::SetVariable("k", 1);
    GlobalVariablesCenter::SetVariable("k", 2);
    EXPECT_EQ(heard, Value(2));

    GlobalVariablesCenter::RemoveGameObject("k");
    EXPECT_TRUE(GlobalVariablesCenter::GetVariable("k").IsNone());
    EXPECT_EQ(VariablesStorageCenter::GetVariable("k"), Value(1));

    // A graph may reset it, which forgets its keys and leaves the other store's.
    RunGraph(R"({"start": {"type": "Zendra.Start", "next": {"trigger": "reset.enter"}},
        "reset": {"type": "Zendra.InvokeMember",
            "settings": {"member": "Ostwick.GlobalVariables.GlobalVariablesCenter.StaticInitialize"}}})");
    Step();
    EXPECT_FALSE(GlobalVariablesCenter::IsDefined("k"));
    EXPECT_EQ(VariablesStorageCenter::GetVariable("k"), Value(1));
}

TEST_F(GlobalVariablesCenterTest, RunsTheCallbacksOfAKeyWithoutStoringItsValue) {
    std::vector<Value> created;
    std::vector<std::pair<Value, Value>> changed;
    GlobalVariablesCenter::SubscribeOnCreateVariable("k", [&](const Value& value) { created.push_back(value); });
    GlobalVariablesCenter::SubscribeOnChangeVariable(
        "k", [&](const Value& value, const Value& previous) { changed.emplace_back(value, previous); });

    // Only subscribers of the named key may hear a run: "k" records 1, then the pair (2, 1) with
    // the new value first, while the runs for "other" must not end up in these lists.
    GlobalVariablesCenter::RunOnCreateVariable("k", 1);
    GlobalVariablesCenter::RunOnChangedVariable("k", 2, 1);
    GlobalVariablesCenter::RunOnCreateVariable("other", 3);
    GlobalVariablesCenter::RunOnChangedVariable("other", 4, 3);

    EXPECT_EQ(created, std::vector<Value>{Value(1)});
    EXPECT_EQ(changed, (std::vector<std::pair<Value, Value>>{{Value(2), Value(1)}}));
    EXPECT_FALSE(GlobalVariablesCenter::IsDefined("k"));
    EXPECT_FALSE(GlobalVariablesCenter::IsDefined("other"));
}

} // namespace
} // namespace Ostwick::GlobalVariables
