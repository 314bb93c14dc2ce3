/*
 * Registers message entries for use through reflection, with Create as the way to make one from a
 * request; awaiting code gets its result from the entry's awaiter, which Resolve completes.
 */
#include "net/server/message_entry.h"

namespace Quarnel::Server {
namespace {

Ref<MessageEntry> Create(Ref<Request2> request) {
    return New<MessageEntry>(std::move(request));
}

const Registration registered[] = {
    Class<MessageEntry>("Quarnel.Server.MessageEntry")
        .State("body", &MessageEntry::body)
        .State("request", &MessageEntry::request)
        .State("awaiter", &MessageEntry::awaiter)
        .Method("Create", &Create)
        .Method("GetAwaiter", &MessageEntry::GetAwaiter)
        .Method("Resolve", &MessageEntry::Resolve),
    StaticClass("Quarnel.Server.MessageEntryUtils").Method("GetAwaiter", &MessageEntryUtils::GetAwaiter),
};

} // namespace
} // namespace Quarnel::Server
