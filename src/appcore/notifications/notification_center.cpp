/*
 * Keeps one combined callback per upper-cased event name, and sending an event calls whatever is
 * subscribed under its name at that moment.
 */
#include "appcore/notifications/notification_center.h"

namespace Ostwick::ApplicationCore::NotificationCenter {
namespace {

/// By the name in upper case.
PerBoot<std::unordered_map<std::string, Subscriber>> subscribes;

const StartupHook startup(StartupPhase::BeforeSplashScreen, StaticInitialization);

const auto registered = StaticClass("Ostwick.ApplicationCore.NotificationCenter")
                            .Method("SendEvent", SendEvent)
                            .Method("SubscribeOnEvent", SubscribeOnEvent)
                            .Method("UnsubscribeOnEvent", UnsubscribeOnEvent)
                            .Method("GetItemCode", GetItemCode)
                            .Method("StaticInitialization", StaticInitialization);

} // namespace

// Looking the name up with `find` keeps events that nobody has subscribed to from adding empty
// entries.
void SendEvent(std::string_view keyStr, const Value& sender, const Value& eventData) {
    if (const auto found = subscribes->find(Text::ToUpper(keyStr)); found != subscribes->end())
        found->second(sender, eventData);
}

void SubscribeOnEvent(std::string_view keyStr, const Subscriber& callback) {
    (*subscribes)[Text::ToUpper(keyStr)] += callback;
}

void UnsubscribeOnEvent(std::string_view keyStr, const Subscriber& callback) {
    if (const auto found = subscribes->find(Text::ToUpper(keyStr)); found != subscribes->end())
        found->second -= callback;
}

// std::hash may give other values with another standard library, and the cast drops the upper bits
// of a 64-bit hash, so the code should not be stored or sent elsewhere.
int32_t GetItemCode(std::string_view id) {
    return static_cast<int32_t>(std::hash<std::string>()(Text::ToUpper(id)));
}

void StaticInitialization() {
    subscribes->clear();
}

} // namespace Ostwick::ApplicationCore::NotificationCenter
