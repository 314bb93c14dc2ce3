#pragma once

#include "net/server/requests.h"
#include "shell/tasks/awaiter.h"

namespace Quarnel::Server {

/// A request that waits in a queue, with the means to await its result. The client itself keeps no queue.
class MessageEntry final : public Object {
public:
    Ref<Request2> request;
    /// Taken when the entry is made.
    std::string body;
    Ref<Tasks::Awaiter<Ref<Result>>> awaiter = New<Tasks::Awaiter<Ref<Result>>>();

    explicit MessageEntry(Ref<Request2> queued) : request(std::move(queued)), body(request->ToJson()) {}

    Ref<Tasks::Awaiter<Ref<Result>>> GetAwaiter() const { return awaiter; }
    void Resolve(Ref<Result> result) const { awaiter->Complete(std::move(result)); }
};

namespace MessageEntryUtils {

inline Ref<MessageEntry> GetAwaiter(Ref<MessageEntry> entry) {
    return entry;
}

} // namespace MessageEntryUtils
} // namespace Quarnel::Server
