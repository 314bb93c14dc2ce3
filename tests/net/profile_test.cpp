/*
 * Checks two stores of player data by feeding them JSON and reading back typed items, stored text
 * and logged failures. Records enter Profile2 through `Merge`, which picks an item's class from
 * the record; the object behind a key is built when it is first read and refreshed in place by
 * later merges, so tests keep a reference and look at it again. Listeners append short strings to
 * a local variable, and the order of those strings is what gets asserted. Profile3 is driven
 * through `Update`, `Load` and the settings, with `Reboot` between them to show what outlives
 * memory and what does not.
 */
#include "engine/settings/settings.h"
#include "net/data/ghost.h"
#include "net/data/profile3.h"
#include "net/data/vehicle_stats.h"
#include "net/net_test.h"
#include "net/server/items.h"
#include "net/server/profile2.h"

namespace Karvo::Testing {
namespace {

using namespace Quarnel::Server;
using namespace Data;
using Ostwick::Json::JsonNodeExtension::DecodeFromJson;

// An item class with one mapped field, one unmapped field and a reference, so that a single record
// shows which members are filled from JSON.
class LinkedItem final : public ItemData {
public:
    // Filled from the record's "with" entry, which holds the other item's key; the name `partner`
    // does not occur in the records.
    Ref<ItemData> partner;
    float pace = 0;
    /// Not mapped: records leave it alone.
    int32_t note = -1;
};

// Initialised with the other namespace-scope constants, so that the type "Linked" is known before
// a test merges such a record. `Mapped` ties a field to a JSON entry, while `Field` alone declares
// it: a record with "note": 5 still leaves -1.
const auto registered = ItemClass<LinkedItem>("Test.LinkedItem")
                            .StandsFor("Linked")
                            .Mapped("pace", &LinkedItem::pace)
                            .Field("note", &LinkedItem::note)
                            .Field("partner", &LinkedItem::partner)
                            .Attribute(New<ItemDataReferenceAttribute>("with"));

using ProfileTest = NetTest;

// Takes the text of a JSON array of records. A key whose object already exists has that object
// updated and not replaced, which is why references taken before a merge show the new values after
// it.
void Merge(std::string_view records) {
    Profile2::ItemDataChanges(JsonNode::Parse(records));
}

TEST_F(ProfileTest, ItemsTakeTheirClassAndFieldsFromTheirRecords) {
    // Before the first merge an unknown key gives null without a logged failure; the failure
    // expected at the end of this test is for "missing" alone.
    EXPECT_FALSE(Profile2::Get("cup"));
    // The class comes from "type", but "plain" has none and is recognised by its "value", and
    // "odd" names an unknown type and falls back to the base class. "a" refers to "b", which
    // stands later in the array, so references must not depend on record order.
    Merge(R"([{"key": "cup", "type": "TournamentGlobal", "countries": ["ru", "tr"], "createdAt": 1.5, "_id": "7"},
              {"key": "gift", "type": "Reward", "items": [{"target": "gold", "value": 3}]},
              {"key": "plain", "value": 4}, {"key": "odd", "type": "Unknown"},
              {"key": "a", "type": "Linked", "with": "b", "pace": 2.5, "note": 5},
              {"key": "b", "type": "Linked", "with": "a"}])");

    // Asking for an item as a class it does not have gives null, not a failed cast, and logs
    // nothing.
    EXPECT_FALSE(Profile2::Get<VehicleItemData>("cup"));
    const auto cup = Profile2::Get<TournamentItemData>("cup");
    EXPECT_EQ(std::tuple(cup->key, cup->createdAt, cup->_id, cup->count), std::tuple("cup", 1.5, "7", 0));
    EXPECT_EQ(Profile2::Get<RewardItemData>("gift")->items.at(0)->value, 3);
    EXPECT_EQ(Profile2::Get<ItemDataValueChanger>("plain")->value, 4);
    EXPECT_EQ(Profile2::Get("odd")->GetType().Name(), "Quarnel.Server.ItemData");
    const auto a = Profile2::Get<LinkedItem>("a");
    // Follows the reference both ways: the two records name each other, and a's partner must lead
    // back to the same object `a`, not to a second copy of it.
    EXPECT_EQ(a->partner.As<LinkedItem>()->partner, a);
    EXPECT_EQ(std::tuple(a->pace, a->note), std::tuple(2.5f, -1));
    // No record at all changes nothing.
    a->Deserialize(JsonNode());
    // An absent node leaves both the field and the record kept behind it as they were.
    EXPECT_EQ(std::tuple(a->pace, a->GetJsonNode()["pace"].AsFloat()), std::tuple(2.5f, 2.5f));

    // A value of the wrong kind and a missing value are treated differently. "countries" is text
    // here, so the old list stays, while "_id" is left out and goes back to empty. The changed
    // type still maps to the same class, so `cup` remains the live object.
    Merge(R"([{"key": "cup", "type": "Tournament", "countries": "none", "count": 2}])");
    EXPECT_THAT(cup->countries, ElementsAre("ru", "tr"));
    EXPECT_EQ(std::tuple(cup->count, cup->_id), std::tuple(2, ""));
    EXPECT_FALSE(Profile2::Get("missing"));
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("ItemData по ключу = missing")));
}

TEST_F(ProfileTest, ItemsDescribeThemselvesByClassWithTheirRecord) {
    Merge(R"([{"key": "c", "type": "Character"}, {"key": "u", "type": "User"}, {"key": "v", "type": "Vehicle"},
              {"key": "t", "type": "Task"}])");
    // "Task" has no class of its own, so such an item describes itself with the base class's name.
    for (const auto& [key, prefix] :
         {std::pair{"c", "CharacterItemData"}, {"u", "UserItemData"}, {"v", "VehicleItemData"}, {"t", "ItemData"}}) {
        const auto item = Profile2::Get(key);
        EXPECT_EQ(item->ToString(), fmt::format("{}: {}", prefix, item->GetJsonNode().ToString())) << key;
    }
    // Made from JSON, an item holds the record and fills no field.
    const char* record = R"({"key":"k","type":"Task"})";
    // Both constructors, from text and from a parsed node, must give the same description; the key
    // is in the record but not in the field.
    for (const auto& item : {New<ItemData>(std::string(record)), New<ItemData>(JsonNode::Parse(record))}) {
        EXPECT_EQ(item->ToString(), fmt::format("ItemData: {}", record));
        EXPECT_EQ(item->key, "");
    }
}

TEST_F(ProfileTest, AMergeRefreshesEveryItemBeforeItTellsAnyone) {
    Merge(R"([{"key": "a", "type": "Vehicle"}])");
    const auto bike = Profile2::Get<VehicleItemData>("a");
    std::vector<std::string> heard;
    // The listener reads `bike->power`, not the item it is given. "b" comes first in the next
    // merge, so hearing "none 9" proves that `bike` was already refreshed when the first
    // announcement went out. The item is null for "b" because nobody has read that key and its
    // object is not built yet.
    Profile2::SubscribeOnChangeItemData("Vehicle", [&](const Ref<ItemData>& item) {
        heard.push_back(fmt::format("{} {}", item ? item->key : "none", bike->power));
    });
    // The item's own event comes after the listeners of its type, so "changed" is last.
    bike->Changed += [&](const Ref<ItemData>&) { heard.emplace_back("changed"); };

    Merge(R"([{"key": "b", "type": "Vehicle"}, {"key": "a", "type": "Vehicle", "power": 9}])");
    EXPECT_THAT(heard, ElementsAre("none 9", "a 9", "changed"));
}

TEST_F(ProfileTest, EachRewardListReplacesTheLast) {
    Merge("[]");
    std::vector<std::string> heard;
    // The name given to a subscription may be a type, as here, or an item's key, as "bike" and "x"
    // in later tests.
    Profile2::SubscribeOnAddedItemData("Reward", [&](const Ref<ItemData>& item) { heard.push_back("+" + item->key); });
    Profile2::SubscribeOnChangeItemData("Reward", [&](const Ref<ItemData>& item) { heard.push_back("~" + item->key); });
    for (const auto* list : {R"([{"key": "a", "type": "Reward"}, {"key": "b", "type": "Reward"}])",
                             R"([{"key": "b", "type": "Reward"}, {"key": "c", "type": "Reward"}])"})
        Profile2::RewardsItemDataChanges(JsonNode::Parse(list), false);

    // The first list adds a and b. In the second, b is already held and counts as changed, c is
    // new, and a is dropped because the list lacks it. Unlike merged records, rewards are
    // announced as added without being read first.
    EXPECT_THAT(heard, ElementsAre("+a", "+b", "~b", "+c"));
    EXPECT_THAT(Profile2::GetByTypeAllItems<RewardItemData>("Reward"), SizeIs(2));
    EXPECT_FALSE(Profile2::Get("a"));
    // The one failure is the lookup of "a" just above.
    EXPECT_THAT(TakeFailures(), SizeIs(1));
}

TEST_F(ProfileTest, ConvertedItemsStayOutOfTheProfile) {
    EXPECT_TRUE(Profile2::GetJsonNode().IsAbsent());
    Merge(R"([{"key": "bike", "type": "Vehicle", "power": 1}])");
    EXPECT_EQ(Profile2::GetJsonNode().ToString(), R"({"bike":{"key":"bike","type":"Vehicle","power":1}})");
    std::vector<std::string> added;
    // Subscribed after the merge and still in time, since an item counts as added when its object
    // is first built, and nothing has read "bike" so far.
    Profile2::SubscribeOnAddedItemData("bike", [&](const Ref<ItemData>& item) { added.push_back(item->key); });

    EXPECT_FALSE(Profile2::ConvertToItemData(JsonNode::Null()));
    // Uses a key the profile already holds, with another power, so that a conversion leaking into
    // the profile would show as 7 where 1 is expected.
    const auto converted =
        Profile2::ConvertToItemData(JsonNode::Parse(R"({"key": "bike", "type": "Vehicle", "power": 7})"));
    EXPECT_EQ(converted.As<VehicleItemData>()->power, 7);
    EXPECT_THAT(added, IsEmpty());
    // This first `Get` builds the profile's own object and thereby calls the "added" listener. The
    // second `Get` below finds it built, so the listener is heard once.
    EXPECT_NE(Profile2::Get("bike"), converted);
    EXPECT_EQ(Profile2::Get<VehicleItemData>("bike")->power, 1);
    EXPECT_THAT(added, ElementsAre("bike"));

    // Each element gets its class by the same rules as a merged record: by type, by its "value",
    // or the base class for an unknown type.
    const auto items = Profile2::ConvertToItemDataArray(JsonNode::Parse(
        R"([{"key": "a", "type": "Character", "level": 2}, {"key": "b", "value": 3}, {"key": "c", "type": "Odd"}])"));
    std::vector<std::string> described;
    for (const Ref<ItemData>& item : items)
        described.push_back(fmt::format("{} {}", item->GetType().Name(), item->key));
    EXPECT_THAT(described, ElementsAre("Quarnel.Server.CharacterItemData a", "Quarnel.Server.ItemDataValueChanger b",
                                       "Quarnel.Server.ItemData c"));
    EXPECT_EQ(std::pair(items[0].As<CharacterItemData>()->level, items[1].As<ItemDataValueChanger>()->value),
              std::pair(2, 3));
    EXPECT_FALSE(Profile2::Exists("a"));
    EXPECT_THAT(Profile2::ConvertToItemDataArray(JsonNode::Parse("[]")), IsEmpty());
}

TEST_F(ProfileTest, AWithdrawnCallbackHearsNoMoreAndAWaiterHearsOnce) {
    std::vector<std::string> heard;
    // Gives each callback a name to log by. The name is captured by value because the parameter is
    // gone by the time the callback runs, whereas `heard` outlives the callbacks.
    const auto listener = [&](std::string name) {
        return Profile2::ItemCallback(
            [&heard, name](const Ref<ItemData>& item) { heard.push_back(name + " " + (item ? item->key : "none")); });
    };
    const auto changeA = listener("~a");
    const auto changeB = listener("~b");
    const auto addedA = listener("+a");
    const auto addedB = listener("+b");
    // Withdrawing a callback that was not subscribed does nothing, and it must not cancel the
    // subscription made right after it.
    Profile2::UnsubscribeOnChangeItemData("Vehicle", changeA);
    Profile2::UnsubscribeOnAddedItemData("x", addedA);
    Profile2::SubscribeOnChangeItemData("Vehicle", changeA);
    Profile2::SubscribeOnChangeItemData("Vehicle", changeB);
    Profile2::SubscribeOnAddedItemData("x", addedA);
    Profile2::SubscribeOnAddedItemData("x", addedB);
    Profile2::UnsubscribeOnChangeItemData("Vehicle", changeA);
    Profile2::UnsubscribeOnAddedItemData("x", addedB);
    // `addedA` is subscribed under "x", so withdrawing it under "y" has to leave it in place; "+a
    // x" below proves that.
    Profile2::UnsubscribeOnAddedItemData("y", addedA);

    // Before the item is there, the waiter is subscribed under its key; once it is, it is called at once.
    Profile2::GetOrWaitOnAddItemData("x", listener("wait"));
    Merge(R"([{"key": "x", "type": "Vehicle"}])");
    // The merge tells the type's remaining listener with a null item. Nothing is heard from the
    // "added" callbacks, because the object has not been built yet.
    EXPECT_THAT(heard, ElementsAre("~b none"));
    heard.clear();
    // This lookup builds "x", so the callbacks waiting under that key run first, in the order they
    // were subscribed, and then the one passed here.
    Profile2::GetOrWaitOnAddItemData("x", listener("now"));
    EXPECT_THAT(heard, ElementsAre("+a x", "wait x", "now x"));
    EXPECT_THAT(TakeFailures(), IsEmpty());

    heard.clear();
    // Once records have been merged, an unknown key is logged as a failure, but the callback is
    // kept waiting all the same.
    Profile2::GetOrWaitOnAddItemData("later", listener("later"));
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("ItemData по ключу = later")));
    Merge(R"([{"key": "later"}])");
    EXPECT_THAT(heard, IsEmpty());
    // This read is what calls the waiter: the merge alone left `heard` empty.
    EXPECT_TRUE(Profile2::Get("later"));
    EXPECT_THAT(heard, ElementsAre("later later"));
}

TEST_F(ProfileTest, ACommandIsTheItemsEntryOfThatName) {
    Merge(R"([{"key": "shop", "type": "Task",
               "buy": {"key": "purchase", "type": "Command", "incs": [{"target": "me", "value": -1}]}}])");
    const auto shop = Profile2::Get("shop");
    // The command is found by the entry's name, "buy", while its key and type come from inside the
    // entry, hence "purchase". An unknown name, or an item without a record, gives null.
    const auto command = shop->GetCommand("buy");
    ASSERT_TRUE(command);
    EXPECT_EQ(std::tuple(command->key, command->type, command->GetJsonNode().ToString()),
              std::tuple("purchase", "Command", shop->GetJsonNode()["buy"].ToString()));
    EXPECT_EQ(command->GetType().Name(), "Quarnel.Server.CommandItemData");
    EXPECT_FALSE(shop->GetCommand("sell"));
    EXPECT_FALSE(New<ItemData>()->GetCommand("buy"));
}

TEST_F(ProfileTest, CommandsAreCheckedAgainstTheProfile) {
    // A condition holds from "min" up to but not including "max": 1 and 2 gold allow "enter", 3
    // does not. A purchase needs enough to pay: with -2, 1 gold would leave -1 and is refused, 2
    // leaves 0 and passes. Increases and zero changes do not stand in the way, even when their
    // target or entry does not exist.
    Merge(R"([{"key": "shop", "type": "Task",
               "enter": {"conditions": [{"target": "me", "key": "gold", "min": 1, "max": 3}]},
               "buy": {"incs": [{"target": "me", "key": "gold", "value": -2}, {"target": "nobody", "value": 5},
                                 {"target": "me", "key": "gems", "value": 0}]},
               "odd": {"conditions": [{"target": "me", "key": "gems"}]},
               "lost": {"conditions": [{"target": "nobody", "key": "gold"}]}}])");
    const auto shop = Profile2::Get("shop");
    for (const auto [gold, enter, buy] :
         {std::tuple{0, false, false}, {1, true, false}, {2, true, true}, {3, false, true}}) {
        Merge(fmt::format(R"([{{"key": "me", "type": "User", "gold": {}}}])", gold));
        EXPECT_EQ(shop->CommandCheckPossibilityUsing("enter"), enter) << gold;
        EXPECT_EQ(shop->CommandCheckPossibilityUsing("buy"), buy) << gold;
    }
    // A condition on an entry the target lacks is not met, even without bounds. An unknown target
    // is not met either, and that lookup logs the failure.
    EXPECT_FALSE(shop->CommandCheckPossibilityUsing("odd"));
    EXPECT_FALSE(shop->CommandCheckPossibilityUsing("lost"));
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("ItemData по ключу = nobody")));
    EXPECT_FALSE(shop->CommandCheckPossibilityUsing("missing"));
}

TEST_F(ProfileTest, TheStoredProfileReportsChangedKeysAndIsSavedEvenIfAListenerFails) {
    std::string heard;
    const Profile3::Listener listener = [&](const std::string& key, const JsonNode&) { heard += key + "! "; };
    Profile3::Changed() += [&](const std::string& key, const JsonNode&) { heard += key + " "; };
    Profile3::AddChangedListener("flag", listener);
    // Adding the same listener twice must not make it run twice: "flag!" is heard once.
    Profile3::AddChangedListener("flag", listener);

    Profile3::Update(JsonNode::Parse(R"({"gold": 1, "flag": true, "none": null})"), true);
    // 1.0 counts as equal to 1 and null as equal to null, so neither key is heard. "new" is heard
    // although its value is null, because the key itself was not there before.
    Profile3::Update(JsonNode::Parse(R"({"gold": 1.0, "flag": true, "none": null, "new": null})"), false);
    EXPECT_EQ(heard, "flag flag! new ");

    // The listener's exception reaches the caller of `Update`, yet the value must already be
    // stored: after the reboot, `Load` brings back 2.
    Profile3::AddChangedListener("gold", [](const std::string&, const JsonNode&) { throw RangeError("bad"); });
    EXPECT_THROW(Profile3::Update(JsonNode::Parse(R"({"gold": 2})"), false), RangeError);
    Reboot();
    EXPECT_TRUE(Profile3::Get("gold").IsPlaceholder());
    Profile3::Load();
    // Neither of the next two stored texts replaces what the first `Load` gave, so gold stays 2;
    // together they log one failure.
    Settings::SetString("Profile", "[]");
    Profile3::Load();
    Settings::SetString("Profile", "");
    Profile3::Load();
    EXPECT_EQ(Profile3::Get("gold").AsInt(), 2);
    EXPECT_THAT(TakeFailures(), SizeIs(1));
}

TEST_F(ProfileTest, AGraphHandsReplyValuesToTheStoredProfile) {
    std::string heard;
    Profile3::Changed() += [&](const std::string& key, const JsonNode&) { heard += key + " "; };
    const Type& profile = *Type::Find("Karvo.Data.Profile3");
    const std::pair<std::string_view, std::string_view> replies[] = {
        {"OnDataAll", R"({"gold": 1, "flag": true})"},
        {"OnDataChanges", R"({"gold": 2})"},
    };
    for (const auto& [method, value] : replies) {
        // The handlers take the reply wrapped in a `Result` and are found by name and argument
        // count, the way a graph calls them. The empty target passed to `Invoke` stands for a
        // static method.
        const std::vector<Value> arguments = {New<Result>(JsonNode::Parse(value))};
        const Member* handler = profile.FindMethod(method, arguments.size());
        ASSERT_TRUE(handler) << method;
        handler->Invoke(Value(), arguments);
    }
    // The full set of data is taken in without announcing its keys; the later change is announced,
    // and it is laid over the stored object, so "flag" survives beside the new gold.
    EXPECT_EQ(heard, "gold ");
    EXPECT_EQ(Settings::GetString("Profile"), R"({"gold":2,"flag":true})");
}

TEST_F(ProfileTest, TheStoredProfilesFlagIsSetByContentAndClearedByEachBoot) {
    const Type& profile = *Type::Find("Karvo.Data.Profile3");
    // The names that graphs read the profile and the settings by.
    for (const auto& [name, value] : {std::pair{"SELECTED_CHARACTER", "SelectedCharacterId"},
                                      {"SELECTED_VEHICLE", "SelectedVehicleId"},
                                      {"PROFILE_KEY", "Profile"},
                                      {"SEPARATOR", ":"}})
        EXPECT_EQ(profile.FindMember(name)->Get(Value()).As<std::string>(), value) << name;
    const Member& flag = *profile.FindMember("Initialized");
    EXPECT_FALSE(flag.Get(Value()).As<bool>());
    // Set through reflection and read through the C++ accessor, which shows that both reach the
    // same flag.
    flag.Set(Value(), true);
    EXPECT_TRUE(Profile3::Initialized());
    Profile3::Update(JsonNode::Parse(R"({"gold": 1})"), true);
    EXPECT_TRUE(flag.Get(Value()).As<bool>());
    Reboot();
    EXPECT_FALSE(Profile3::Initialized());
}

TEST_F(ProfileTest, RecordsDecodeAndAGhostSurvivesEncoding) {
    const auto ghost = DecodeFromJson<Ghost>(
        R"({"user": {"selectedVehicle": "fast"}, "vehicle": "slow", "character": "rider", "recordVersion": 10,
            "createdAt": 1700000000123, "record": "AA=="})");
    // The player's chosen vehicle wins over the ghost's own, so "fast" and not "slow" is what gets
    // encoded and read back. The time in milliseconds is too large for 32 bits and must come back
    // exact.
    const auto copy = DecodeFromJson<Ghost>(Ostwick::Json::JsonNodeExtension::ToJson(*ghost));
    EXPECT_EQ(std::tuple(copy->user, copy->vehicle, copy->character, copy->record),
              std::tuple("", "fast", "rider", "AA=="));
    EXPECT_EQ(std::tuple(copy->name, copy->recordVersion, copy->createdAt),
              std::tuple(std::nullopt, 10, 1700000000123.0));
    EXPECT_THROW(ghost->Decode(JsonNode::Null()), ArgumentError);
    // The rider chosen by the player wins over the ghost's own.
    ghost->Decode(JsonNode::Parse(R"({"user": {"selectedCharacter": "pro"}, "character": "rider"})"));
    EXPECT_EQ(ghost->character, "pro");

    const auto stats = DecodeFromJson<VehicleStats>(R"({"Agility": 0.1, "Tilt": 3, "Next": "b"})");
    // Decoding into an existing object does not start afresh: Agility keeps 0.1 from the first
    // record, which the second does not name.
    stats->Decode(JsonNode::Parse(R"({"Velocity": 1.5})"));
    EXPECT_EQ(stats->ToString(), "Velocity:1.5; Power:0; Tilt:0; Agility:0.1; Next:;");
}

} // namespace
} // namespace Karvo::Testing
