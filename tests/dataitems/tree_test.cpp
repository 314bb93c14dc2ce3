/*
 * Checks the item tree itself: how merged JSON becomes items, how items are removed and looked up,
 * and in which order a flush tells its subscribers. Items and the root's JSON are two views of one
 * document, so many checks compare both after a change. Changes made by a subscriber during a
 * flush are delivered by a later one. The summaries at the end are calculated on request from the
 * last flush and the change marks.
 */
#include "dataitems/data_items_test.h"
#include "dataitems/tree/item_data_owner_management.h"

namespace Ostwick::DataItemSystem {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using TreeTest = DataItemsTest;

// Keeps the members' order, which the summary checks rely on.
std::vector<std::string> KeysOf(const JsonNode& json) {
    std::vector<std::string> keys;
    for (const JsonMember& member : json.Members())
        keys.push_back(member.key);
    return keys;
}

TEST_F(TreeTest, MergesKeepOneDocument) {
    // Naming an item replaces its contents: in the second row "n" disappears when only "m" is
    // sent. In the third row a path reaches "x.y" directly and leaves "x" alone, while "x.z",
    // which has no type and does not exist, is ignored. In the fourth "x" is named without "y" as
    // an object, so "y" is dropped. A plain 5 for an existing child changes nothing.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {R"({"x": {"n": 1, "type": "T"}})", "{}", R"({"key":"x","type":"T","n":1})"},
        {R"([{"key": "x", "type": "T", "n": 1}])", R"({"x": {"m": 2}})", R"({"key":"x","type":"T","m":2})"},
        {R"({"x": {"type": "T", "y": {"type": "U", "n": 1}}})", R"({"x.y": {"n": 2}, "x.z": {"n": 3}, "": 4})",
         R"({"key":"x","type":"T","y":{"key":"y","type":"U","n":2}})"},
        {R"({"x": {"type": "T", "y": {"type": "U"}}})", R"({"x": {"y.n": 1}})", R"({"key":"x","type":"T"})"},
        {R"({"x": {"type": "T", "y": {"type": "U", "n": 1}}})", R"({"x.y": 5})",
         R"({"key":"x","type":"T","y":{"key":"y","type":"U","n":1}})"},
    };
    for (const auto& [first, second, expected] : cases) {
        // An empty complete set clears what the previous row left behind.
        root->DeserializeChanges(JsonNode::NewObject(), true);
        Merge(first);
        Merge(second);
        EXPECT_EQ(root->jsonNode["x"].ToString(), expected) << second;
        // The item must hold the very node of the root's document and not an equal copy, or later
        // edits would drift apart.
        EXPECT_TRUE(Item("x")->jsonNode.IsSame(root->jsonNode["x"]));
    }
    EXPECT_EQ(Item("x.y")->KeyPath(), "x.y");
}

TEST_F(TreeTest, RemovalGoesByTheRegisteredName) {
    Merge(R"({"a": {"type": "T", "b": {"type": "T"}}})");
    const auto old = Item("a.b");
    Merge(R"([{"key": "a.b", "n": 1}])");
    // The array form addressed the item by the whole path "a.b", yet removal must still take the
    // field "b" out of its parent.
    old->RemoveItemData();
    EXPECT_FALSE(Item("a")->jsonNode.Has("b"));

    Merge(R"({"a": {"b": {"type": "T"}}})");
    // `old` was removed already and a new item now has its name. Removing `old` again must not
    // take the new one along.
    old->RemoveItemData();
    EXPECT_TRUE(Item("a.b"));

    // A complete set in the array form keeps what its elements name, and drops every other field.
    Merge(R"({"a": {"b": {"type": "T"}}, "c": {"type": "T"}, "n": 1})");
    const auto kept = Item("a");
    root->ReceiveData(R"({"meta": {"all": true, "data": [{"key": "a", "type": "T"}]}})");
    // The same object survives a complete set that names it, so references and subscriptions held
    // elsewhere stay valid.
    EXPECT_EQ(Item("a"), kept);
    EXPECT_FALSE(Item("c"));
    EXPECT_FALSE(root->jsonNode.Has("n"));

    // A plain value in place of an object ends the item, and the merge after it can build a new
    // one under the same name.
    Merge(R"({"a": 7})");
    EXPECT_FALSE(Item("a"));
    Merge(R"({"a": {"type": "T", "n": 1}})");
    EXPECT_EQ(root->jsonNode["a"]["n"].AsInt(), 1);
    // The root has no parent to be removed from, and an item that was never put into a tree cannot
    // take data.
    EXPECT_THROW(root->RemoveItemData(), InvalidOperationError);
    EXPECT_THROW(New<ItemData>()->Deserialize(JsonNode::NewObject()), InvalidOperationError);
}

TEST_F(TreeTest, AFlushDeliversInOrderAndOnlyOnce) {
    Merge(R"({"old": {"type": "T"}, "p": {"type": "P", "c": {"type": "C"}}})");
    // The inner lambda copies the text, because the parameter is gone by the time the subscriber
    // is called.
    const auto note = [](std::string what) {
        return [what](const Ref<ItemData>& item) { Log::Info(what + item->KeyPath()); };
    };
    Item("old")->SubscribeOnRemove(note("removed "));
    for (const char* path : {"", "p", "p.c"})
        Item(path)->SubscribeOnChange(note("changed "));
    Item("p")->SubscribeOnCreateItemData("c.new", note("at path "));
    root->SubscribeOnCreateItemDataByType("T", note("of type "));
    root->SubscribeOnCreateItemDataArrayByType("T", [] { Log::Info("all of type"); });

    // "old" is both deleted and sent again in one reply. The deletion is applied first, so "old"
    // counts as created anew, and the subscriber of the former item is still told of its removal.
    root->ReceiveData(R"({"serverTime": "2026-01-01T00:00:00Z", "token": "t", "actions": {"data": {"n": 1}},
        "meta": {"deleted": ["gone", "old"], "data": {"p.c": {"new": {"type": "T"}}, "old": {"type": "T"}}}})");
    // Creations come first: by path, then by type for each item, then once for the whole type.
    // Changes follow, then removals. The text "changed " without a path is the root's.
    EXPECT_THAT(TakeInfos(), ElementsAre("at path p.c.new", "of type p.c.new", "of type old", "all of type", "changed ",
                                         "changed p.c", "changed p", "removed old"));
    EXPECT_THAT(TakeFailures(), ElementsAre("Удаляемого объекта с keyPath = gone не существует"));
    EXPECT_EQ(root->token, "t");
    EXPECT_EQ(Item("Actions")->jsonNode["n"].AsInt(), 1);
    StepSeconds(10.5f);
    // The reply's time is 1767225600 in Unix seconds; 10.5 seconds later the clock shows whole
    // seconds, 10 more.
    EXPECT_EQ(ServerTime::CurrentTime(), 1767225610);
    EXPECT_THAT(TakeInfos(), IsEmpty());
}

TEST_F(TreeTest, EachCreatedTypeHearsOnceAfterItsItemsInTheOrderTypesAreFirstSeen) {
    Merge(R"({"p": {"type": "P"}})");
    for (const std::string type : {"S", "T", "U", "V"}) {
        root->SubscribeOnCreateItemDataByType(
            type, [](const Ref<ItemData>& item) { Log::Info(item->ItemType() + " " + item->KeyPath()); });
        root->SubscribeOnCreateItemDataArrayByType(type, [=] { Log::Info("all " + type); });
    }
    // In the first flush "T" is met first and twice, so its items are told in place and "all T"
    // comes once, ahead of "all S". The second flush meets "U" before "T" and reverses them, so
    // neither the order of subscribing nor an earlier flush decides. "V" gets no items and stays
    // silent.
    const std::pair<const char*, std::vector<std::string>> flushes[] = {
        {R"({"p": {"a": {"type": "T"}, "b": {"type": "S"}, "c": {"type": "T"}, "d": {"type": "U"}}})",
         {"T p.a", "S p.b", "T p.c", "U p.d", "all T", "all S", "all U"}},
        {R"({"p": {"e": {"type": "U"}, "f": {"type": "T"}, "g": {"type": "U"}}})",
         {"U p.e", "T p.f", "U p.g", "all U", "all T"}},
    };
    for (const auto& [changes, expected] : flushes) {
        Merge(changes);
        EXPECT_EQ(TakeInfos(), expected) << changes;
    }
}

// The handler removes its own item and one that is changed in the same flush, and creates "c" on
// the way to "c.d".
TEST_F(TreeTest, SubscribersMayChangeTheTreeDuringAFlush) {
    Merge(R"({"a": {"type": "T"}, "b": {"type": "T"}})");
    Item("b")->SubscribeOnRemove([](const Ref<ItemData>&) { Log::Info("b removed"); });
    root->SubscribeOnCreateItemData("c", [](const Ref<ItemData>&) { Log::Info("c created"); });
    Item("a")->SubscribeOnChange([this](const Ref<ItemData>& a) {
        a->RemoveItemData();
        Item("b")->RemoveItemData();
        root->GetItemDataByKeyPath("c.d", true, "T");
    });
    Merge(R"({"a": {}, "b": {}})");
    // The running flush does not deliver what its subscribers caused; the next step does,
    // creations before removals.
    EXPECT_THAT(TakeInfos(), IsEmpty());
    Step();
    EXPECT_THAT(TakeInfos(), ElementsAre("c created", "b removed"));
}

TEST_F(TreeTest, RepliesOfAnyShapeLeaveTheTreeUsable) {
    Merge(R"({"a": {"type": "T"}})");
    for (const char* reply :
         {"", "5", "[1]", "null", R"({"meta": 1, "actions": [], "serverTime": "soon", "token": null})",
          R"({"meta": {"all": true, "data": "x", "deleted": 3}})", R"({"meta": {"data": [1, null, {}]}})", "{oops"}) {
        root->ReceiveData(reply);
        EXPECT_TRUE(Item("a")) << reply;
    }
    // Of all the replies only "{oops" is reported. The empty one and those with fields of the
    // wrong kind pass without a failure.
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("not JSON")));
    EXPECT_FALSE(root->token);
}

TEST_F(TreeTest, Queries) {
    // Writes into the document directly, without a merge. The lookups below then make items from
    // the JSON, even for "c", which has no "key" field. "plain" has no type and never becomes an
    // item.
    root->jsonNode.Set(
        "p", JsonNode::Parse(R"({"a": {"key": "a", "type": "T", "n": 3}, "b": {"key": "b", "type": "U", "n": 1},
        "c": {"type": "T", "n": 1}, "plain": {"key": "plain"}})"));
    const auto parent = root->GetItemDataByKeyPath("p", false, "P");
    const auto a = Item("p.a"), b = Item("p.b"), c = Item("p.c");
    EXPECT_THAT(parent->GetItemDataArrayByType("T"), ElementsAre(a, c));
    // The untyped child keeps its place in the list as null, so callers must expect gaps.
    EXPECT_THAT(parent->GetAlItemDataArray(), ElementsAre(a, b, c, nullptr));
    // The result has one entry for each key asked for. An unknown key gives null, and so does the
    // second "b", since an item is handed out only once.
    EXPECT_THAT(parent->GetItemDataArrayByListKeys({"b", "x", "a", "b"}), ElementsAre(b, nullptr, a, nullptr));
    // Despite its name it only finds the child.
    EXPECT_EQ(parent->RemoveChildItemDataByKey("b"), b);
    EXPECT_FALSE(parent->RemoveChildItemDataByKey("plain"));
    EXPECT_EQ(Item("p.b"), b);
    // The null for "plain" makes the sort throw, which is why that child is removed before the
    // next call.
    EXPECT_THROW(parent->GetAllItemDataArrayWithIntegerFilterInJsonField("n", false), NullReferenceError);
    parent->RemoveChildItemData("plain");
    // False sorts upwards and true downwards. "b" and "c" both have 1 and keep their document
    // order either way.
    EXPECT_THAT(parent->GetAllItemDataArrayWithIntegerFilterInJsonField("n", false), ElementsAre(b, c, a));
    EXPECT_THAT(parent->GetAllItemDataArrayWithIntegerFilterInJsonField("n", true), ElementsAre(a, b, c));

    parent->jsonNode.Set("d", JsonNode::Parse(R"({"key": "d", "type": "T", "n": 1})"));
    parent->jsonNode.Set("e", JsonNode::Parse(R"({"key": "e", "type": "T", "n": ""})"));
    // Values are compared as text, so the number 1 matches "1".
    const ItemList matches = parent->GetItemDataArrayByField("n", "1");
    EXPECT_THAT(matches, ElementsAre(b, c, Item("p.d")));
    EXPECT_THAT(parent->GetItemDataArrayByField("n", ""), ElementsAre(Item("p.e")));
    // No value is different from an empty one: "" finds "e", whose field is empty, while nullopt
    // finds nothing.
    EXPECT_THAT(parent->GetItemDataArrayByField("n", std::nullopt), IsEmpty());
}

// "a.b.x.y" stops at "a.b" because "x" is missing there. "x.a" fails at its first part and gives
// the item asked, here the root, although an "a" exists. An empty part as in "b..c" ends the walk
// too. With `create` set the missing "n" and "m" are made and the last one is returned.
TEST_F(TreeTest, ADeepLookupStopsAtTheLastItemItFinds) {
    Merge(R"({"a": {"type": "T", "b": {"type": "T", "c": {"type": "T"}}}})");
    const std::tuple<const char*, const char*, bool, const char*> cases[] = {
        {"", "a.b.c", false, "a.b.c"}, {"", "a.b.x.y", false, "a.b"}, {"", "x.a", false, ""},
        {"", "", false, ""},           {"a", "b.q", false, "a.b"},    {"a", "q", false, "a"},
        {"a", "b..c", false, "a.b"},   {"", "a.n.m", true, "a.n.m"},
    };
    for (const auto& [from, keyPath, create, expected] : cases) {
        const Ref<ItemData> found = Item(from)->GetItemDataByKeyPathReturnLastFoundInKeyPath(keyPath, create, "T");
        ASSERT_TRUE(found) << keyPath;
        EXPECT_EQ(found->KeyPath(), expected) << from << " / " << keyPath;
        EXPECT_EQ(found, Item(expected)) << keyPath;
    }
}

// An item's own mark does not count, nor does one below it: a mark on "a.b" is seen from "a.b.c"
// but not from "a". The root is the exception and does see its own mark.
TEST_F(TreeTest, AChangeMarkAboveAnItemIsSeenFromIt) {
    Merge(R"({"a": {"type": "T", "b": {"type": "T", "c": {"type": "T"}}}})");
    // Which items carry the mark, and which ask.
    const std::tuple<std::vector<const char*>, const char*, bool> cases[] = {
        {{}, "a.b.c", false}, {{"a.b.c"}, "a.b.c", false}, {{"a"}, "a.b.c", true},
        {{""}, "a.b", true},  {{"a.b"}, "a", false},       {{""}, "", true},
        {{}, "", false},      {{"a.b"}, "a.b.c", true},
    };
    for (const auto& [marked, asking, expected] : cases) {
        // The rows share one tree, so marks of the row before have to go first.
        for (const char* path : {"", "a", "a.b", "a.b.c"})
            Item(path)->ClearMarks();
        for (const char* path : marked)
            Item(path)->isChanged = true;
        EXPECT_EQ(Item(asking)->AnyParentIsChanged(), expected) << asking;
    }
}

TEST_F(TreeTest, SummariesDescribeTheLastFlush) {
    Merge(R"({"a": {"type": "T", "b": {"type": "T", "n": 1}}, "gone": {"type": "T"}, "old": {"type": "T"}})");
    const auto owner = root->OwnerManagement();
    EXPECT_TRUE(root->GetItemDataChanges().IsNull() && root->GetItemDataRemoves().IsNull());
    EXPECT_TRUE(owner->GetItemDataCreates().IsNull());

    root->ReceiveData(R"({"meta": {"deleted": ["gone", "old"], "data": {"a.b": {"n": 2, "new": {"type": "T"}}}}})");
    owner->CalculateItemDataCreates();
    owner->CalculateItemDataRemoves();
    owner->CalculateItemDataChanges();
    EXPECT_EQ(owner->GetItemDataCreates().ToString(), R"({"a.b.new":{"key":"new","type":"T"}})");
    // The removals cover the whole tree, even when "a" is asked, which none of the removed items
    // belonged to.
    EXPECT_EQ(Item("a")->GetItemDataRemoves().ToString(), R"(["gone","old"])");
    const JsonNode changes = Item("a.b")->GetItemDataChanges();
    EXPECT_THAT(KeysOf(changes), ElementsAre("", "a.b.new", "a.b", "a"));
    // The summary refers to the items' own nodes, so it is not a frozen copy of their state.
    EXPECT_TRUE(changes["a.b"].IsSame(Item("a.b")->jsonNode));
    EXPECT_EQ(changes["a.b"]["n"].AsInt(), 2);

    // Marked again since: in the order of the last flush, what has no marked ancestor enters, and each walked
    // mark is cleared, so the root (walked first) no longer hides "a".
    Item("a.b")->ChangeItemData();
    // Clearing the root alone leaves it unmarked, so it has no marked ancestor and enters as "".
    // "a.b" stays out because "a" is still marked when it is walked.
    root->ClearMarks();
    owner->CalculateItemDataChanges();
    EXPECT_THAT(KeysOf(owner->GetItemDataChanges()), ElementsAre("", "a"));
    for (const char* path : {"", "a", "a.b", "a.b.new"})
        EXPECT_FALSE(Item(path)->isChanged) << path;
    Item("a")->ChangeItemData();
    owner->CalculateItemDataChanges();
    // This time the root is marked and sees its own mark, so it stays out. Its mark is cleared as
    // it is walked, which lets "a" in at the end.
    EXPECT_THAT(KeysOf(owner->GetItemDataChanges()), ElementsAre("a"));
}

} // namespace
} // namespace Ostwick::DataItemSystem
