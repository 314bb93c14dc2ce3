/*
 * Checks how commands and replies travel between a data item tree and a server on "/flow", and how
 * a merged reply reaches a list and a label. The fixture owns an HTTP server, and a test that
 * needs the socket opens one with ConnectSocket; answers are set up before a request goes out, and
 * StepUntil then runs the engine until the reply has come. Buy sends from a graph and checks the
 * state inside "onComplete". The tests on the plain base fixture cover a stored language, data
 * holders and list views.
 */
#include "dataitems/binding/data_item_ui.h"
#include "dataitems/data_items_test.h"
#include "dataitems/lists/data_item_list_views.h"
#include "dataitems/localization/localization_system.h"
#include "net/socket/web_socket_client.h"
#include "net/socket/web_socket_main_thread.h"
#include "net/socket/web_socket_server.h"
#include "support/loopback_server.h"

namespace Ostwick::DataItemSystem {
namespace {

using namespace Localization;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

// Gives a test a root with a flow address, a token, two commands under "User", an empty list under
// "Bag" and one localized string. No socket connection is set here, and two tests rely on that
// when they expect a socket request to throw.
class FlowChannelThreadTest : public DataItemsTest {
protected:
    FlowChannelThreadTest() {
        root->flowUrl = http.Url("/flow");
        root->token = "first";
        // The strings are merged before the label is spawned, so the label can show "Hello" for
        // its key "hi" before a reply has come, which the first test checks.
        Merge(R"({"User": {"type": "User", "buy": {"type": "Command"}, "changeLocale": {"type": "Command"}},
            "Bag": {"type": "Bag", "things": []}, "Localization": {"type": "L", "localizedStrings": {"hi": "Hello"}}})");
        label = Spawn(R"({"components": [{"type": "Zendra.RectTransform"}, {"type": "Zendra.LettraText"},
            {"type": "Ostwick.Localization.LocalizationTextComponent", "_key": "hi"}]})")
                    ->GetComponent<LettraText>();
        AddContent("Row", R"({"template": {"components": [{"type": "Zendra.RectTransform"},
            {"type": "Ostwick.DataItemSystem.DataItemListItemView"}, {"type": "Ostwick.DataItemSystem.DataItemUIListItemView"}]}})");
    }

    /// Answers each "/flow" message with the next of `replies`, sent as text; keeps what each message held as text.
    void ConnectSocket(std::vector<std::string> replies) {
        Socket::WebSocketMainThread::Instance();
        const uint16_t port = Zendra::Testing::UnusedPort();
        const auto server = New<Socket::WebSocketServer>("server", port);
        // The handler takes its own copy of replies, as it runs after this call has returned. It
        // also holds this, so it must not run once the fixture is gone.
        server->ProtocolSubscribes()->OnData("/flow", [this, replies](const Ref<Socket::WebSocketConnection_>& from,
                                                                      const std::string&, const JsonNode& data) {
            // The number of messages kept so far picks the reply: the first message finds 0 and
            // gets replies[0], the second finds 1. The push therefore has to follow the send, and
            // a message beyond the last reply makes at() throw.
            from->Send("/flow", replies.at(socketRequests.size()));
            // A payload that arrives as a JSON string is unwrapped, so tests compare with the
            // plain request text instead of a quoted and escaped one.
            socketRequests.push_back(data.IsString() ? data.AsText() : data.ToString());
        });
        // The connection appears after some engine steps, so root takes it when the wait is over.
        // If the wait fails, ASSERT_TRUE returns from this helper alone and the calling test goes
        // on.
        server->Start();
        const auto client = New<Socket::WebSocketClient>("client", fmt::format("ws://127.0.0.1:{}", port));
        client->Connect();
        ASSERT_TRUE(StepUntil([&] { return !client->ProtocolSubscribes()->Connections().empty(); }));
        root->connection = client->ProtocolSubscribes()->Connections().back();
    }

    /// Sends "buy" from a graph, and calls `check` from inside its "onComplete".
    void Buy(std::string_view sendType, const Callback<>& check) {
        const auto graph = Graph("send.enter", fmt::format(R"("send": {{"type": "~CommandItemDataSendCommand",
            "settings": {{"sendType": "{}"}}, "next": {{"onComplete": "done.enter"}},
            "inputs": {{"commandItemData": {{"from": "go.argument_0"}}, "commandData": {{"json": {{"what": "hat"}}}}}}}},
            "done": {{"type": "Zendra.TriggerCustomEvent", "inputs": {{"name": "done"}}}})",
                                                           sendType));
        Go(graph, Item("User.buy"));
        // Shared, and captured by copy together with check, because the registered handler can
        // outlive this call. It starts as false.
        const auto completed = std::make_shared<bool>();
        // Registering after the send is early enough as long as the completion arrives in a later
        // step, which the wait below runs.
        EventBus::Register({"Custom", graph}, [=](const Value&) {
            check();
            *completed = true;
        });
        EXPECT_TRUE(StepUntil([&] { return *completed; }));
    }

    Zendra::Testing::LoopbackServer http;
    // What arrived over the socket, in order. Its size is also the index of the next reply, so it
    // must not be cleared while the socket is in use.
    std::vector<std::string> socketRequests;
    Ref<LettraText> label;
};

// Runs the same purchase over both channels and looks at the list and the label from inside
// "onComplete", where a reply delivered too late would still show the old state.
TEST_F(FlowChannelThreadTest, AReplyChangesListAndLabelBeforeOnComplete) {
    const auto host = Spawn(R"({"name": "List", "components": [{"type": "Zendra.RectTransform"},
        {"type": "Ostwick.DataItemSystem.DataItemListView", "_itemsContainer": {"object": "List"}, "_localKeyPath": "things", "_listItemPrefab": {"asset": "Row"}}]})");
    const auto list = host->GetComponent<DataItemListView>();
    Go(Graph("follow.enter",
             R"("follow": {"type": "~ItemDataOnChange", "inputs": {"itemData": {"from": "go.argument_0"}},
            "next": {"onComplete": "bind.enter"}},
        "bind": {"type": "Zendra.InvokeMember", "settings": {"member": "Ostwick.UI.ListView.Bind", "argumentCount": 3},
            "inputs": {"argument_0": {"from": "follow.itemData_"}, "argument_1": null, "argument_2": -1}})",
             host),
       Item("Bag"));
    // Deletes "Localization" and delivers it anew in the same reply, so the label has to end up on
    // the new strings. The reply also replaces the token, which the socket exchange is checked
    // for.
    const auto reply = [](std::string_view things, std::string_view text) {
        return fmt::format(
            R"({{"token": "second", "meta": {{"deleted": ["Localization"], "data": {{"Bag": {{"things": {}}},
            "Localization": {{"type": "L", "localizedStrings": {{"hi": "{}"}}}}}}}}}})",
            things, text);
    };
    EXPECT_EQ(label->GetText(), "Hello");

    http.Serve("/flow", {reply(R"(["hat"])", "By HTTP")});
    Buy("Http", [&] {
        EXPECT_EQ(list->Length(), 1);
        EXPECT_EQ(label->GetText(), "By HTTP");
    });
    // Over HTTP the command data lies flat beside item and command. The token is still "first",
    // since the body was sent before the reply brought "second".
    EXPECT_EQ(http.Requests().at(0).body, R"({"item":"User","command":"buy","what":"hat","token":"first"})");

    ConnectSocket({reply(R"(["hat", 2])", "By socket")});
    Buy("Socket", [&] {
        EXPECT_THAT(list->DataItems()->Items(), ElementsAre(Value("hat"), Value(2.0f)));
        EXPECT_EQ(label->GetText(), "By socket");
    });
    EXPECT_THAT(socketRequests, ElementsAre(HasSubstr(R"("token":"second")")));
    // The second row stands for index 1 of "things", counted from 0; its path joins the item's
    // key, the list's local path and that index.
    EXPECT_EQ(list->ViewItems().back()->GetDataUI()->KeyPath(), "Bag.things.1");
}

// A graph that waits on "onComplete" must not hang when an exchange goes wrong. The replies are an
// empty body, non-JSON text with status 500, JSON cut off in the middle, and an object without
// "meta"; the command must still be in the tree afterwards.
TEST_F(FlowChannelThreadTest, AFailedExchangeStillCompletes) {
    for (const Zendra::Testing::LoopbackServer::Reply& reply : {Zendra::Testing::LoopbackServer::Reply{""},
                                                                {"<html>", 500},
                                                                {R"({"meta": [)"},
                                                                {R"({"a": 1})", 200, {}, 2}}) {
        http.Serve("/flow", reply);
        Buy("Http", nullptr);
        EXPECT_TRUE(Item("User.buy"));
    }
    TakeFailures();
    // A missing token is another kind of failure: it is thrown at the caller right away instead of
    // being reported while the flow goes on.
    root->token.reset();
    EXPECT_THROW(Item("User.buy")->SendWebRequest(JsonNode::NewObject(), nullptr), InvalidOperationError);
}

// Both requests go out before a step lets a reply in, so they are open at the same time and the
// callbacks have to be matched to their own answers.
TEST_F(FlowChannelThreadTest, OverlappingSocketRequestsEachGetTheirOwnReply) {
    EXPECT_THROW(root->SendSocketRequest(JsonNode::NewObject(), nullptr), InvalidOperationError);
    ConnectSocket({R"({"meta": {"data": {"a": 1}}})", R"({"meta": {"data": {"b": 2}}})"});
    std::vector<std::string> answers;
    // name is copied into the callback because the loop variable is gone when the reply comes,
    // whereas answers outlives the wait below and can be held by reference.
    for (const std::string name : {"first ", "second "})
        root->SendSocketRequest(JsonNode::NewObject(), [&, name](const JsonNode& reply) {
            answers.push_back(name + reply["meta"]["data"].ToString());
        });
    ASSERT_TRUE(StepUntil([&] { return answers.size() == 2; }));
    EXPECT_THAT(answers, ElementsAre(R"(first {"a":1})", R"(second {"b":2})"));
    EXPECT_TRUE(root->jsonNode.Has("a") && root->jsonNode.Has("b"));
}

TEST_F(FlowChannelThreadTest, ARunRequestHandsBackTheRawReplyOfItsCommand) {
    EXPECT_THROW(Item("User.buy")->SendRunRequest(JsonNode::NewObject(), nullptr), InvalidOperationError);
    ConnectSocket({R"({"meta": {"data": {"a": 1}}})"});
    std::vector<std::string> answers;
    Item("User.buy")->SendRunRequest(JsonNode::Parse(R"({"what": "hat"})"), [&](const JsonNode& reply) {
        answers.push_back(reply.ToString());
    });
    ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
    // Here the command data is nested under "data" and no token is sent, unlike the flat body that
    // Buy sends over HTTP.
    EXPECT_THAT(socketRequests, ElementsAre(R"({"item":"User","command":"buy","data":{"what":"hat"}})"));
    // Handed over as it came: the text the server sent, not merged.
    EXPECT_THAT(answers, ElementsAre(JsonNode(R"({"meta": {"data": {"a": 1}}})").ToString()));
    EXPECT_FALSE(root->jsonNode.Has("a"));
    EXPECT_EQ(root->token, "first");
}

TEST_F(FlowChannelThreadTest, ChangingTheLanguageAsksTheServer) {
    http.Serve("/flow", {R"({"meta": {"data": {"Localization": {"localizedStrings": {"hi": "Привет"}}}}})"});
    // Reaches the system before the change. With no LocalizationSystem in the scene a change is
    // stored but not sent, as a later test shows.
    LocalizationSystem::Instance()->SelectedLanguage();
    LocalizationSystem::ChangeSelectedLanguage("Russian");
    EXPECT_EQ(LocalizationSystem::Instance()->SelectedLanguage(), "Russian");
    ASSERT_TRUE(StepUntil([&] { return label->GetText() == "Привет"; }));
    EXPECT_THAT(http.Requests().at(0).body, HasSubstr(R"("command":"changeLocale","locale":"Russian")"));
    label->GetComponent<LocalizationTextComponent>()->SetKey("unknown");
    EXPECT_EQ(label->GetText(), "Привет");
    Reboot();
    EXPECT_EQ(LocalizationSystem::GetSelectedLanguage(), "Russian");
}

// Looks the method up by name in both registered spellings: "_UpdateText" is invoked on the system
// object, "UpdateText" with an empty target. A key without a string must leave the label as it
// was.
TEST_F(FlowChannelThreadTest, GraphsRefreshALabelByNameThroughEitherForm) {
    const Ref<LocalizationTextComponent> text = label->GetComponent<LocalizationTextComponent>();
    const Type& type = LocalizationSystem::Instance()->GetType();
    struct Case {
        std::string_view method;
        Value target;
        std::string key;
        std::string shown;
    };
    for (const auto& [method, target, key, shown] : {
             Case{"_UpdateText", LocalizationSystem::Instance(), "hi", "Hello"},
             Case{"UpdateText", Value(), "hi", "Hello"},
             Case{"_UpdateText", LocalizationSystem::Instance(), "unknown", "stale"},
             Case{"UpdateText", Value(), "", "stale"},
         }) {
        // The key goes in first, so whatever setting it does to the text is overwritten by
        // "stale", and a "Hello" seen afterwards comes from the invoked method.
        text->SetKey(key);
        text->SetText("stale");
        const Value argument = Ref<Object>(text);
        const Member* registered = type.FindMethod(method, 1);
        ASSERT_NE(registered, nullptr) << method;
        registered->Invoke(target, std::span(&argument, 1));
        EXPECT_EQ(label->GetText(), shown) << method << " with the key \"" << key << '"';
    }
}

// "changeLocale" is merged so that there is a command to send; the test would otherwise pass just
// because the command is missing.
TEST_F(DataItemsTest, WithoutItsSystemAChangedLanguageIsOnlyStored) {
    Merge(R"({"User": {"type": "User", "changeLocale": {"type": "Command"}}})");
    // The root has no token yet, so asking the server would throw.
    EXPECT_NO_THROW(LocalizationSystem::ChangeSelectedLanguage("Russian"));
    EXPECT_FALSE(SceneManager::FindComponent<LocalizationSystem>(true));
    EXPECT_EQ(LocalizationSystem::GetSelectedLanguage(), "Russian");
}

// Two identical objects are spawned and the second alone gets data. If the event also reached the
// first one's graph, the log would hold a second set of lines.
TEST_F(DataItemsTest, EachHolderReachesOnlyItsOwnGraph) {
    Merge(R"({"a": {"type": "T", "stats": {"n": 3}}})");
    AddContent("Show", R"({"graph": {"nodes": {
        "on": {"type": "Ostwick.DataItemSystem.DataItemUIOnSetData", "next": {"trigger": "log.enter"}},
        "log": {"type": "Test.Log", "inputs": {"value": {"from": "on.valueByKeyPath"}}}}}})");
    const char* holder = R"({"components": [{"type": "Ostwick.DataItemSystem.DataItemUI", "_localKeyPath": "stats.n"},
        {"type": "Zendra.ScriptMachine", "graph": {"asset": "Show"}}]})";
    Spawn(holder);
    const auto second = Spawn(holder)->GetComponent<DataItemUI>();
    second->SetData(Item("a"));
    EXPECT_THAT(TakeInfos(), ElementsAre(HasSubstr("ShouldTrigger args = "), "3"));
    EXPECT_EQ(second->Data(), Value(3.0f));
    EXPECT_EQ(second->KeyPath(), "a.stats.n");
    // What is not a data item leaves the holder with none, and it says so.
    second->SetData(Item("a")->jsonNode);
    EXPECT_FALSE(second->DataItem());
    EXPECT_TRUE(second->Data().IsNone());
    EXPECT_THAT(TakeInfos(), ElementsAre(HasSubstr("ShouldTrigger args = "), ""));
}

// The templates are named after their types, so the row names tell which template was used at
// which index: B, A, B reads "B_0A_1B_2".
TEST_F(DataItemsTest, TypedListsChooseTheTemplateByType) {
    for (const std::string name : {"A", "B"})
        AddContent(
            name,
            fmt::format(
                R"({{"template": {{"name": "{}", "components": [{{"type": "Ostwick.UI.ListItemView"}}, {{"type": "Ostwick.UI.DataUI"}}]}}}})",
                name));
    const auto spawn = [&](std::string_view type) {
        return Spawn(fmt::format(R"({{"name": "List", "components": [{{"type": "Ostwick.DataItemSystem.{}",
            "_itemsContainer": {{"object": "List"}},
            "_prefabByTypes": [{{"type": "A", "prefab": {{"asset": "A"}}}}, {{"type": "B", "prefab": {{"asset": "B"}}}}]}}]}})",
                                 type))
            ->GetComponent<UI::ListView>();
    };
    const auto rows = [&](const Ref<UI::ListView>& list, const Value& elements) {
        list->Bind(elements, {}, -1);
        Step();
        std::string names;
        for (const auto& child : list->GetTransform()->Children())
            names += child->Name();
        return names;
    };
    const auto json = spawn("JsonArrayWhereInstantiateItemByTypeFromAddressablesListView");
    EXPECT_EQ(rows(json, JsonNode::Parse(R"([{"type": "B"}, {"type": "A"}, {"type": "B"}])")), "B_0A_1B_2");
    EXPECT_EQ(rows(json, JsonNode::Parse(R"([{"type": "A"}, {"type": "C"}])")), "A_0");
    EXPECT_THAT(TakeFailures(), testing::Contains("Нет префаба для элемента type = C"));
    // Both spawns call their object "List" and name the container the same way, so the first is
    // destroyed before the second is made.
    DestroyImmediate(json->GetGameObject());

    // Over data items the type is that of each item, and anything but a list of them binds no rows.
    Merge(R"({"x": {"type": "B"}, "y": {"type": "A"}, "z": {"type": "C"}})");
    const auto items = spawn("ItemDataArrayWhereInstantiateItemByTypeFromAddressablesListView");
    EXPECT_EQ(rows(items, List::ArrayOf({Item("x"), Item("y"), Item("x")})), "B_0A_1B_2");
    EXPECT_EQ(rows(items, List::ArrayOf({Item("y"), Item("z")})), "A_0");
    EXPECT_THAT(TakeFailures(), testing::Contains("Нет префаба для элемента type = C"));
    EXPECT_EQ(rows(items, Item("x")->jsonNode), "");
}

TEST_F(DataItemsTest, AJsonListBindsTheElementsAtItsPath) {
    AddContent("Row",
               R"({"template": {"components": [{"type": "Ostwick.UI.ListItemView"}, {"type": "Ostwick.UI.DataUI"}]}})");
    // Makes the kind of an element visible: object members print as key=value, nodes get the
    // prefix "json ", other values print bare. Thus "s" and 2 show that strings and numbers were
    // unwrapped, while true, null, objects and arrays stay JSON.
    const auto describe = [](const Value& element) {
        if (element.Is<JsonMember>()) {
            const auto member = element.As<JsonMember>();
            return member.key + "=" + member.value.ToString();
        }
        return element.Is<JsonNode>() ? "json " + element.As<JsonNode>().ToString() : element.ToString();
    };
    const JsonNode object = JsonNode::Parse(R"({"n": 1})");
    // The list's path (whose segments are keys only), what it is bound to, its elements, and the value it keeps
    // (none when it keeps nothing).
    const std::tuple<const char*, Value, std::vector<std::string>, const char*> cases[] = {
        {"stats.rows",
         Value(JsonNode::Parse(R"({"stats": {"rows": ["s", 2, {"o": 1}, true, null, [3]]}})")),
         {"s", "2", R"(json {"o":1})", "json true", "json null", "json [3]"},
         R"({"stats":{"rows":["s",2,{"o":1},true,null,[3]]}})"},
        {"stats",
         Value(JsonNode::Parse(R"({"stats": {"b": "x", "a": 1}})")),
         {"b=\"x\"", "a=1"},
         R"({"stats":{"b":"x","a":1}})"},
        {"", Value(JsonNode::Parse(R"(["t", 1.5])")), {"t", "1.5"}, R"(["t",1.5])"},
        {"0", Value(JsonNode::Parse(R"([[4]])")), {}, "[[4]]"},
        {"stats", Value(JsonNode::Parse(R"({"stats": 5})")), {}, R"({"stats":5})"},
        {"stats", Value(JsonNode::Parse(R"({"other": []})")), {}, R"({"other":[]})"},
        {"", Value(object["missing"]), {}, nullptr},
        {"", Value("text"), {}, nullptr},
        {"", Value(), {}, nullptr},
    };
    for (const auto& [path, bound, expected, kept] : cases) {
        const auto list = Spawn(fmt::format(R"({{"name": "List", "components": [{{"type": "Zendra.RectTransform"}},
            {{"type": "Ostwick.DataItemSystem.JsonListView", "_itemsContainer": {{"object": "List"}},
            "_localKeyPath": "{}", "_listItemPrefab": {{"asset": "Row"}}}}]}})",
                                            path))
                              ->GetComponent<JsonListView>();
        list->Bind(bound, {}, -1);
        Step();
        std::vector<std::string> elements;
        for (const Value& element : list->DataItems()->Items())
            elements.push_back(describe(element));
        EXPECT_THAT(elements, ElementsAreArray(expected)) << path;
        EXPECT_EQ(list->ViewItems().size(), expected.size()) << path;
        // A null text stands for a list that keeps nothing, as after an absent node, a string or
        // no value. A document whose path leads to no elements is still kept, such as {"stats":5}
        // with the path "stats".
        if (kept)
            EXPECT_EQ(list->DataItem().ToString(), kept) << path;
        else
            EXPECT_TRUE(list->DataItem().IsAbsent()) << path;
    }
}

} // namespace
} // namespace Ostwick::DataItemSystem
