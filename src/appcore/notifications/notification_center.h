#pragma once

#include "foundation/prelude.h"

/// The application-wide bus of named events. Names that differ only in letter case are one event.
namespace Ostwick::ApplicationCore::NotificationCenter {

/// The sender, and the event's data.
using Subscriber = Callback<Value, Value>;

void SendEvent(std::string_view keyStr, const Value& sender, const Value& eventData);
void SubscribeOnEvent(std::string_view keyStr, const Subscriber& callback);
void UnsubscribeOnEvent(std::string_view keyStr, const Subscriber& callback);

/// A hash of the name that ignores letter case. Different names may share one.
int32_t GetItemCode(std::string_view id);

/// Drops every subscription.
void StaticInitialization();

} // namespace Ostwick::ApplicationCore::NotificationCenter
