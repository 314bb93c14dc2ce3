/*
 * Sends named events through the notification centre and reads from the log who heard them, and
 * how often. Subscribers are plain functions or graph nodes; the node tests share the event Ping,
 * so a subscription that outlives its host shows up as an extra log entry.
 */
#include "appcore/notifications/notification_center.h"
#include "support/engine_test.h"

namespace Ostwick::ApplicationCore {
namespace {

using namespace NotificationCenter;
using testing::ElementsAre;
using testing::IsEmpty;

class NotificationTest : public Testing::EngineTest {
protected:
    /// A graph whose node subscribes to "Ping" on the event "enter" and logs the data that it hears.
    void AddListenerGraph(const std::string& key, std::string_view type, std::string_view output, bool once) {
        // The output is a parameter because the two node types name theirs differently: onComplete
        // and trigger.
        AddContent(key, Format(R"({{"graph": {{"nodes": {{
            "enter": {{"type": "Zendra.CustomEvent", "inputs": {{"name": "enter"}}, "next": {{"trigger": "node.enter"}}}},
            "node": {{"type": "Ostwick.ApplicationCore.{0}", "settings": {{"onceCall": {2}}}, "inputs": {{"key": "Ping"}},
                     "next": {{"{1}": "log.enter"}}}},
            "log": {{"type": "Test.Log", "inputs": {{"value": {{"from": "node.eventData"}}}}}} }}}}}})",
                               type, output, once ? "true" : "false"));
    }
    Ref<GameObject> SpawnListener(std::string_view graph) {
        const auto host = Spawn(
            Format(R"({{"components": [{{"type": "Zendra.ScriptMachine", "graph": {{"asset": "{0}"}}}}]}})", graph));
        // The node subscribes only when enter reaches it; without this event the spawned host
        // would hear nothing.
        SendCustomEvent(host, "enter");
        return host;
    }
};

TEST_F(NotificationTest, NamesIgnoreLetterCaseAndSubscriptionsAreCounted) {
    const Subscriber log = [](const Value& sender, const Value& data) { Log::Info(Format("{0}:{1}", sender, data)); };
    SubscribeOnEvent("Финиш", log);
    SubscribeOnEvent("финиш", log);
    SendEvent("ФИНИШ", "a", 1);
    SendEvent("other", "a", 2);
    UnsubscribeOnEvent("ФИНИШ", log);
    SendEvent("финиш", "b", 3);
    // Subscribing the same function twice makes the first event arrive twice. One unsubscribe
    // removes one of the two, so b:3 is logged once, and the event other reaches nobody.
    EXPECT_THAT(TakeInfos(), ElementsAre("a:1", "a:1", "b:3"));
    EXPECT_EQ(GetItemCode("Ping"), GetItemCode("pING"));
}

TEST_F(NotificationTest, TheSendNodeReadsOnlyLinkedInputs) {
    SubscribeOnEvent("Ping",
                     [](const Value& sender, const Value& data) { Log::Info(Format("{0}:{1}", sender, data)); });
    // The sender is written as a plain value and is ignored, so nothing stands before the colon.
    // The key is a plain value too but is used.
    RunGraph(R"({
        "start": {"type": "Zendra.Start", "next": {"trigger": "send.enter"}},
        "text": {"type": "Zendra.Format", "settings": {"argumentCount": 0}, "inputs": {"format": "data"}},
        "send": {"type": "Ostwick.ApplicationCore.NotificationCenterSendEventNode",
                 "inputs": {"key": "ping", "sender": "stale", "eventData": {"from": "text.result"}}}})");
    Step();
    EXPECT_THAT(TakeInfos(), ElementsAre(":data"));
}

TEST_F(NotificationTest, AReloadedGraphHearsEachEventOnce) {
    AddListenerGraph("New", "NotificationCenterSubscribeOnEvent", "onComplete", false);
    AddListenerGraph("Old", "NotificationCenterSubscribeOnEventNode", "trigger", false);
    for (const char* graph : {"New", "Old"}) {
        // Destroying the first host must end its subscription, or each event below would be logged
        // twice.
        DestroyImmediate(SpawnListener(graph));
        const auto host = SpawnListener(graph);
        SendEvent("Ping", nullptr, 1);
        SendEvent("Ping", nullptr, 2);
        EXPECT_THAT(TakeInfos(), ElementsAre("1", "2")) << graph;
        DestroyImmediate(host);
    }
}

TEST_F(NotificationTest, EachOnceOnlyEntryHearsOneEvent) {
    AddListenerGraph("Once", "NotificationCenterSubscribeOnEventNode", "trigger", true);
    // SpawnListener has already sent enter once, so the node now holds two subscriptions. Both
    // hear the first event, and both are gone before the second.
    SendCustomEvent(SpawnListener("Once"), "enter");
    SendEvent("Ping", nullptr, 1);
    EXPECT_THAT(TakeInfos(), ElementsAre("1", "1"));
    SendEvent("Ping", nullptr, 2);
    EXPECT_THAT(TakeInfos(), IsEmpty());
}

} // namespace
} // namespace Ostwick::ApplicationCore
