/*
 * Pins down the collection helpers: indexing, searching, sorting, random choice, dictionaries and
 * lazy sequences. Most checks concern edges, such as empty input, repeated keys, destroyed objects
 * and collections that change while being read. Some helpers are also called by name through
 * reflection, as graphs do, and must give the same answers as the typed calls. Lazy sequences are
 * either collected into a vector or advanced by hand, to see exactly when they work and when they
 * throw.
 */
#include "foundation/collections/array_utils.h"
#include "support/engine_test.h"

namespace Quarnel::ArrayUtils {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::ThrowsMessage;
using testing::UnorderedElementsAre;
using CollectionsTest = Testing::EngineTest;
using Ints = std::vector<int>;
using Texts = std::vector<std::string>;

// Gives many numbers the same key, which is what the tests on ties and grouping need.
int Parity(int n) {
    return n % 2;
}

TEST_F(CollectionsTest, CallbackAndValueHelpersReportWhatTheyDid) {
    Callback<int, std::string> callback;
    EXPECT_FALSE(CommonUtils::SafeInvoke(callback, 1, "a"));
    callback += [](int n, const std::string& text) { Log::Info(Format("{0}{1}", n, text)); };
    EXPECT_TRUE(CommonUtils::SafeInvoke(callback, 1, "a"));
    EXPECT_THAT(TakeInfos(), ElementsAre("1a"));
    EXPECT_THROW(CommonUtils::SafeMethod(nullptr), NullReferenceError);
    const Type& forGraphs = *Type::Find("Quarnel.CommonUtils");
    // Calls the helper through its reflected method, with the callback boxed in a Value and the
    // result unboxed.
    const auto safeInvoke = [&](const Callback<>& action) {
        return forGraphs.FindMethod("SafeInvoke", 1)->Invoke({}, std::vector<Value>{Value::Of(action)}).As<bool>();
    };
    EXPECT_FALSE(safeInvoke(nullptr));
    EXPECT_TRUE(safeInvoke([] { Log::Info("ran"); }));
    EXPECT_THAT(TakeInfos(), ElementsAre("ran"));
    EXPECT_THROW(forGraphs.FindMethod("SafeMethod", 1)->Invoke({}, std::vector<Value>{Value()}), NullReferenceError);

    Ref<Object> held;
    bool changed = false;
    EXPECT_FALSE(CommonUtils::Change(held, changed, nullptr));
    EXPECT_TRUE(CommonUtils::Change(held, changed, New<Box<Rect>>(Rect(1, 2, 3, 4))));
    // The two boxes are different objects with equal contents, so this is no change. The flag
    // stays true from the call before: an unchanged value does not reset it.
    EXPECT_FALSE(CommonUtils::Change(held, changed, New<Box<Rect>>(Rect(1, 2, 3, 4))));
    EXPECT_TRUE(changed);

    // Starting from INT32_MAX, the hash comes out just above INT32_MIN, so it has to wrap around.
    // Signed overflow is undefined in C++, which rules out plain int arithmetic here.
    EXPECT_EQ(CommonUtils::MergeHashcode(INT32_MAX, 5), INT32_MIN + 16311);
    EXPECT_THROW(CommonUtils::MergeHashcode(0, Ref<Object>()), NullReferenceError);
}

TEST_F(CollectionsTest, PositionsAreDefinedAtTheEdges) {
    const Ints four = {0, 1, 2, 3};
    // Graphs ask the same of an untyped list.
    const Type& forGraphs = *Type::Find("Quarnel.ArrayUtils");
    const auto untyped = [&](std::string_view name, int index) {
        return forGraphs.FindMethod(name, 2)->Invoke({}, std::vector<Value>{List::Of({0, 1, 2, 3}), index});
    };
    // An index out of range jumps to the opposite end and is not taken modulo the size: 99 gives
    // 0, where 99 % 4 would give 3.
    for (const auto& [index, expected] : {std::pair{-100, 3}, {3, 3}, {4, 0}, {99, 0}}) {
        EXPECT_EQ(NormalizeIndex(four, index), expected);
        EXPECT_EQ(untyped("NormalizeIndex", index).As<int>(), expected) << index;
    }
    for (const auto& [index, expected] : {std::pair{-1, false}, {3, true}, {4, false}})
        EXPECT_EQ(untyped("HasIndex", index).As<bool>(), expected) << index;
    // The fraction is clamped to 0 to 1 and applied to the last index, with halves rounded to the
    // even number: 0.5 of 3 is 1.5 and gives 2, while 0.5 of 1, for the pair below, gives 0.
    for (const auto& [percent, expected] : {std::pair{-3.f, 0}, {0.5f, 2}, {7.f, 3}})
        EXPECT_EQ(GetElement(four, percent), expected);
    EXPECT_EQ(GetElement(Ints{7, 8}, 0.5f), 7);
    EXPECT_THROW(GetElement(Ints(), 1), RangeError);
    EXPECT_FALSE(Any(Ints()));
    EXPECT_EQ(LastOrDefault(Ints()), 0);
    EXPECT_EQ(LastOrDefault(four), 3);

    EXPECT_THAT(SubArray(four, 1, 2), ElementsAre(1, 2));
    // A start equal to the size is valid and yields nothing; one beyond it throws.
    EXPECT_THAT(SubArray(Range(4), 4), IsEmpty());
    EXPECT_THROW(SubArray(four, 5), RangeError);
    // Adding start and count as ints would overflow, so the range check must not rely on that sum.
    EXPECT_THROW(SubArray(four, 1, INT32_MAX), RangeError);
    EXPECT_EQ(FirstIndexOf(Ints{1, 2, 1}, 1), 0);
    EXPECT_EQ(LastIndexOf(std::list{1, 2, 1}, 1), 2);
    EXPECT_EQ(FirstIndexOf(Range(3), [](int n) { return n > 5; }), -1);
    int looks = 0;
    EXPECT_EQ(FirstIndexOf(four, [&](int n) { return ++looks, n == 1; }), 1);
    EXPECT_EQ(looks, 2) << "the search ends at the first match";
    EXPECT_TRUE(SequenceEqual(four, CreateCopy(four)));
    EXPECT_FALSE(SequenceEqual(four, Ints{0, 1}));
}

TEST_F(CollectionsTest, RandomChoiceDrawsExactlyAsOftenAsItMust) {
    Random::Seed(5);
    Ints expected = {0, 1, 2, 3, 4};
    // Replays the shuffle by hand: four draws for five items, since the last one left has nowhere
    // to go. `next` is then the fifth draw, and any extra or missing draw in the helpers would
    // make it differ.
    for (int count = 5; count > 1; --count)
        std::swap(expected[Random::Range(0, count)], expected[count - 1]);
    const int next = Random::Range(0, 3);

    Random::Seed(5);
    // An empty collection gives the default and must not consume a draw, or all that follows would
    // shift.
    EXPECT_EQ(RandomItem(Ints()), 0);
    EXPECT_EQ(ToRandomQueue(Range(5)), ToQueue(expected));
    EXPECT_EQ(RandomItem(std::set{0, 1, 2}), next);
}

TEST_F(CollectionsTest, ExtremesKeepTheEarliestAndSortingUsesDictionaryOrder) {
    // The keys are 1, 0, 0, and the first of the tied elements wins, so 4 and not 6.
    EXPECT_EQ(MinElement(Ints{3, 4, 6}, Parity), 4);
    EXPECT_EQ(MaxElement(Range(2, 7), Parity), 3);
    EXPECT_EQ(MinElementOrDefault(Ints(), Parity) + MaxElementOrDefault(Ints(), Parity), 0);
    EXPECT_THAT([] { MaxElement(Ints(), Parity); },
                ThrowsMessage<EnumerableExt::EmptyListException>("The source sequence is empty"));

    Texts names = {"b", "C", "a"};
    Sort(names);
    // Dictionary order ignores case at first; by character code "C" would come before "a".
    EXPECT_THAT(names, ElementsAre("a", "b", "C"));
    EXPECT_THAT(ToArraySorted(Range(3), [](int a, int b) { return b - a; }), ElementsAre(2, 1, 0));
    EXPECT_THAT(ToListSorted(Range(3), [](int n) { return Value(-n); }), ElementsAre(2, 1, 0));
    // The keys mix a number with strings and cannot be compared. The sort throws and must leave
    // the names in their order.
    EXPECT_THROW(Sort(names, [](const std::string& name) { return name == "a" ? Value(1) : name; }), ArgumentError);
    EXPECT_THAT(names, ElementsAre("a", "b", "C"));
}

TEST_F(CollectionsTest, UntypedKeysCompareByTheirOwnKind) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN sorts below all numbers and equals itself, which keeps the order consistent for sorting.
    // Letters differing only in case put the lower case first. An empty value is smaller when it
    // stands on the right, but on the left it throws, as checked below the loop.
    const std::tuple<Value, Value, int> cases[] = {
        {true, false, 1},       {false, false, 0}, {2.5, 1.5, 1},  {1.5f, 2.5f, -1}, {nan, -1e300, -1},
        {-1e300, nan, 1},       {nan, nan, 0},     {"a", "B", -1}, {"b", "B", -1},   {int64_t{5}, int64_t{5}, 0},
        {Value(1), Value(), 1},
    };
    for (const auto& [a, b, expected] : cases)
        EXPECT_EQ(Compare(a, b), expected) << a.ToString() << " against " << b.ToString();
    EXPECT_THROW(Compare(Value(), Value(1)), NullReferenceError);
    EXPECT_THROW(Compare(Value(1), Value(1.0)), ArgumentError);

    // Sorting by such keys orders by them and keeps the elements.
    EXPECT_THAT(ToArraySorted(Texts{"b", "A", "c"}, [](const std::string& name) { return Value(name); }),
                ElementsAre("A", "b", "c"));
    // Elements 0 and 2 share the key true and keep their original order behind 1, whose key is
    // false.
    EXPECT_THAT(ToArraySorted(Ints{0, 1, 2}, [](int n) { return Value(n != 1); }), ElementsAre(1, 0, 2));
}

TEST_F(CollectionsTest, MapsTreatRepeatedKeysEachInTheirWay) {
    auto map = ToUniqueDictionary(Range(1, 4), Parity);
    // The later element replaces the earlier one under the same key, so 3 displaces 1.
    EXPECT_THAT(map, UnorderedElementsAre(Pair(1, 3), Pair(0, 2)));
    EXPECT_EQ(GetOrSet(map, 1, 9), 3);
    EXPECT_EQ(GetValue(map, 5, -1), -1);
    EXPECT_EQ(GetValueOrCreate(map, 5, [](int key) { return key * 2; }), 10);
    // Here a repeated key throws when 3 meets the key of 1. By then the old entries are gone, key
    // 5 among them, and 1 and 2 are already in.
    EXPECT_THROW(SetItems(map, Range(1, 4), Parity), ArgumentError);
    EXPECT_THAT(map, UnorderedElementsAre(Pair(1, 1), Pair(0, 2)));
    EXPECT_THAT(ToGroupDictionary(Range(1, 4), Parity), UnorderedElementsAre(Pair(1, Ints{1, 3}), Pair(0, Ints{2})));

    std::map<Ref<Object>, Ref<Dictionary>> byObject;
    const Ref<Object> key = List::Of();
    // The new dictionary has to be stored in the map as well as returned, or the next lookup would
    // not find "kept".
    GetOrNew(byObject, key)->Set("kept", 1);
    EXPECT_TRUE(GetValueOrCreate(byObject, key)->Has("kept"));
    EXPECT_THROW(GetOrNew(byObject, nullptr), ArgumentError);
}

TEST_F(CollectionsTest, ACollectionMayChangeWhileItIsRead) {
    const auto list = std::make_shared<Ints>(Ints{3});
    const auto view = AsReadOnly(list);
    // Appending can reallocate the vector and invalidate iterators, so the loop must work without
    // them. It also visits what is added on the way: 3 adds 2, which adds 1, then 0.
    ForEach(*list, [&](int n) {
        if (n > 0)
            list->push_back(n - 1);
    });
    EXPECT_THAT(*view, ElementsAre(3, 2, 1, 0));
    // The lazy source reads from the very list being replaced, so its elements must be gathered
    // before the list is cleared.
    SetItems(*list, Except(list, 2));
    EXPECT_THAT(*view, ElementsAre(3, 1, 0));
    // A null list yields the one shared empty array, hence the comparison of addresses.
    EXPECT_EQ(AsReadOnlyOrEmpty(std::shared_ptr<Ints>()).get(), &EmptyArray<int>());

    auto set = ToHashSet(*list);
    SetItems(set, set);
    EXPECT_THAT(set, UnorderedElementsAre(0, 1, 3));
    auto linked = ToLinkedList(*list);
    // Removes the node being visited, so the walk cannot depend on that node afterwards.
    ForEach(linked, [&](int n) { linked.remove(n); });
    EXPECT_THAT(linked, IsEmpty());
    // Clears the values but keeps the length, which the view shows as three zeros.
    Reset(*list);
    EXPECT_THAT(*view, ElementsAre(0, 0, 0));
}

TEST_F(CollectionsTest, LazySequencesGiveTheirElements) {
    const Ints three = {1, 2, 3};
    const std::pair<LazySequence<int>, Ints> cases[] = {
        {InsertAt(three, 9, 0), {9, 1, 2, 3}},
        {InsertAt(three, 9, 3), {1, 2, 3, 9}},
        {InsertAt(three, 9, -1), three},
        {InsertToStart(InsertToEnd(Ints(), 2), 1), {1, 2}},
        {InsertToEnd(three, 9), {1, 2, 3, 9}},
        {Except(Ints{1, 2, 1, 3}, 1), {2, 3}},
        {IndexesOf(Texts{"a", "b", "a"}, "a"), {0, 2}},
        {Range(0, 10, 3), {0, 3, 6, 9}},
        {Range(INT32_MAX - 1, INT32_MAX, 5), {INT32_MAX - 1}},
        {AsReadOnly(three), three},
        {AsReadOnlyOrEmpty(LazySequence<int>()), {}},
        {Cast<int>(List::Of({4, 5})), {4, 5}},
    };
    for (const auto& [sequence, expected] : cases)
        EXPECT_EQ(ToVector(sequence), expected);
    EXPECT_THAT(ToVector(DivideByCount(Range(1, 6), 2)), ElementsAre(Ints{1, 2}, Ints{3, 4}, Ints{5}));
    // Groups gather equal keys from the whole sequence, not just neighbours, in the order the keys
    // first appear.
    EXPECT_THAT(ToVector(DivideByFunc(three, Parity)), ElementsAre(Pair(1, Ints{1, 3}), Pair(0, Ints{2})));
    // A step of 0 repeats 7 without end; the zip stops with the shorter side.
    EXPECT_THAT(ToVector(LinqEx::Zip(Range(7, 8, 0), Ints{1, 2})), ElementsAre(Pair(7, 1), Pair(7, 2)));
    LinqEx::Each(List::Of({"a", 2}), [](const Value& item, int i) { Log::Info(Format("{0}={1}", i, item)); });
    EXPECT_THAT(TakeInfos(), ElementsAre("0=a", "1=2"));
}

TEST_F(CollectionsTest, LazySequencesWorkAndFailOnlyAsTheyAdvance) {
    int calls = 0;
    const auto groups = DivideByFunc(Range(5), [&](int) { return ++calls % 2; });
    EXPECT_EQ(calls, 0);
    ToVector(groups);
    ToVector(groups);
    // Nothing runs until a pass begins, and each of the two passes calls the function again for
    // all five elements.
    EXPECT_EQ(calls, 10);

    auto chunks = DivideByCount(Range(5), 0).BeginPass();
    EXPECT_THAT([&] { chunks.Advance(); }, ThrowsMessage<ArgumentError>("count can't be less then 1"));
    // After the exception the pass counts as finished instead of throwing again.
    EXPECT_FALSE(chunks.Advance());

    auto inserting = InsertAt(Ints{1}, 9, 2).BeginPass();
    // The single element comes out first; that index 2 is too large shows only when the source
    // runs dry.
    ASSERT_TRUE(inserting.Advance());
    EXPECT_EQ(inserting.Current(), 1);
    EXPECT_THAT([&] { inserting.Advance(); }, ThrowsMessage<ArgumentError>("index 2 more than enumerable"));

    // The inserted element needs no source, so the null sequence is noticed one step later.
    auto missing = InsertToStart(LazySequence<int>(), 1).BeginPass();
    EXPECT_TRUE(missing.Advance());
    EXPECT_THROW(missing.Advance(), NullReferenceError);
}

TEST_F(CollectionsTest, FiltersTellAbsentFromDestroyed) {
    const auto alive = GameObject::Create();
    const auto destroyed = GameObject::Create();
    DestroyImmediate(destroyed);
    const std::vector<Ref<Object>> objects = {alive, nullptr, destroyed, List::Of()};
    // Without a selector a destroyed object counts as null and is dropped. With one, as in the
    // next check, only a reference that is really null goes.
    EXPECT_THAT(ToVector(SelectNotNull(objects)), ElementsAre(alive, objects[3]));
    EXPECT_THAT(ToVector(SelectNotNull(objects, std::identity())), ElementsAre(alive, destroyed, objects[3]));
    EXPECT_THAT(ToVector(SelectOfType<GameObject>(objects)), ElementsAre(alive, destroyed));

    // Null and destroyed references pass the cast unharmed; the list in fourth place is what
    // throws.
    auto cast = Cast<GameObject>(objects).BeginPass();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(cast.Advance() && cast.Current() == objects[i]);
    EXPECT_THROW(cast.Advance(), InvalidCastError);
}

} // namespace
} // namespace Quarnel::ArrayUtils
