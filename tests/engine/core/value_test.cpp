/*
 * Checks the object model: counted references, callbacks, the Value box and the type table.
 * Counter is the shared object, reached both as itself and through an interface that does not
 * derive from Object. The Gear enum is registered during static initialization, so its names and
 * its taken type name are there before the tests run.
 */
#include "engine/zendra.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Zendra {
namespace {

using testing::ElementsAre;

struct ICounting {
    virtual ~ICounting() = default;
    virtual void Count(int amount) = 0;
};

struct Counter final : Object, ICounting {
    void Count(int amount) override { total += amount; }
    int total = 0;
};

enum class Gear { Low, High };

const auto registered = Enum<Gear>("Test.Gear", {{"Low", Gear::Low}, {"High", Gear::High}});

TEST(Ref, IsCheckedAndHoldsInterfaces) {
    Ref<Counter> counter;
    EXPECT_THROW(counter->Count(1), NullReferenceError);

    counter = New<Counter>();
    const Weak<Counter> weak = counter;
    Ref<ICounting> counting = counter;
    // The interface reference alone now keeps the object alive. Clearing it below ends the object,
    // and the weak reference becomes empty instead of dangling.
    counter = nullptr;
    counting->Count(2);
    EXPECT_EQ(weak->total, 2);
    EXPECT_THROW(counting.Cast<List>(), InvalidCastError);

    counting = nullptr;
    EXPECT_FALSE(weak);
    EXPECT_THROW(weak->Count(1), NullReferenceError);
}

TEST(Callback, RemovesTheLastEqualEntry) {
    const auto first = New<Counter>();
    const auto second = New<Counter>();
    Callback<int> callback{first, &Counter::Count};
    callback += {second, &Counter::Count};
    callback += {first, &Counter::Count};
    // Removes the third entry and leaves first, second. The totals would be the same if the front
    // entry had gone, which is why the order is checked at the end.
    callback -= {first, &Counter::Count};
    // Removing something that was not added changes nothing and is no error.
    callback -= [](int) {};
    callback(3);
    EXPECT_EQ(first->total, 3);
    EXPECT_EQ(second->total, 3);
    EXPECT_EQ(callback.Subscribers().front(), (Callback<int>{first, &Counter::Count}));
}

TEST(Callback, RunsASnapshotAndStopsAtAFailure) {
    std::vector<std::string> calls;
    Callback<> callback;
    // The entry replaces the list it is running from and then reads its own capture, so the call
    // must keep the old entries alive until it ends. The long string has heap storage, which makes
    // a use after release easier to notice. "second" still runs from the old list; the next call
    // meets the new one, where the throw keeps "never" from running.
    callback += [&, name = std::string("a name too long to be stored in place")] {
        callback = [] { throw RangeError("stop"); };
        callback += [&] { calls.emplace_back("never"); };
        calls.push_back(name.substr(0, 6));
    };
    callback += [&] { calls.emplace_back("second"); };
    callback();
    EXPECT_THROW(callback(), RangeError);
    EXPECT_THAT(calls, ElementsAre("a name", "second"));
}

TEST(Value, KeepsTypesApartAndConvertsOnRequest) {
    EXPECT_NE(Value(1), Value(1.0f));
    EXPECT_NE(Value(1), Value(int64_t{1}));
    // Conversion to int truncates toward zero, as a cast does.
    EXPECT_EQ(Value(2.5f).As<int>(), 2);
    EXPECT_EQ(Value(1).As<Gear>(), Gear::High);
    // An empty value converts to an empty string, but to bool, below, it is an error.
    EXPECT_EQ(Value().As<std::string>(), "");
    EXPECT_EQ(Value(JsonNode(7)).As<float>(), 7);
    EXPECT_THAT(Value(List::Of({1, 2.0})).As<std::vector<float>>(), ElementsAre(1, 2));

    // Values outside the target range, and NaN, are refused, since a plain cast of them would be
    // undefined behaviour.
    EXPECT_THROW(Value(3e10).As<int>(), OverflowError);
    EXPECT_THROW(Value(std::nanf("")).As<int64_t>(), OverflowError);
    EXPECT_THROW(Value("1").As<int>(), InvalidCastError);
    EXPECT_THROW(Value().As<bool>(), NullReferenceError);
    EXPECT_THROW(Value(New<Counter>()).As<Ref<List>>(), InvalidCastError);
    // The list comes from a vector of int and keeps to that element type, so adding text fails.
    EXPECT_THROW(Value(std::vector{1}).As<Ref<List>>()->Add("text"), InvalidCastError);
}

TEST(Value, IdentityIsForReferencesOnly) {
    const Value hook = Value::Of(EventHook{"a"});
    EXPECT_EQ(hook, Value::Of(EventHook{"a"}));
    // Equal content does not make two boxes the same; a copy of a Value shares the box and does.
    // Plain values such as true have no identity at all.
    EXPECT_FALSE(hook.IsSameAs(Value::Of(EventHook{"a"})));
    EXPECT_TRUE(hook.IsSameAs(Value(hook)));
    EXPECT_FALSE(Value(true).IsSameAs(true));
}

TEST(Value, Formats) {
    // 2.25 rounds up to 2.3 and is padded to five places, and an empty value writes nothing
    // between the brackets.
    EXPECT_EQ(Format("{0} {1,5:F1} {2} [{3}] {4}", true, 2.25, Gear::High, Value(), "text"), "True   2.3 High [] text");
    EXPECT_THROW(Format("{1}", 1), FormatError);
}

TEST(TypeTable, FindsBasesByItselfAndRefusesATakenName) {
    EXPECT_EQ(TypeOf<Counter>().Base(), &TypeOf<Object>());
    EXPECT_TRUE(TypeOf<Counter>().IsA<ICounting>());
    EXPECT_THROW(Class<Counter>("Test.Gear"), InvalidImplementationError);
}

} // namespace
} // namespace Zendra
