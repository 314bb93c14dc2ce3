/*
 * Registers Result and its task for graphs, and checks the node when a Result is built, so that
 * its readers can rely on it.
 */
#include "net/server/result.h"

#include "net/common/json_fields.h"

namespace Quarnel::Server {
namespace {

using ResultTask = Task<Ref<Result>>;

const Registration registered[] = {
    Class<Result>("Quarnel.Server.Result").Property("node", &Result::Node).Property("asBool", &Result::AsBool),
    // What a graph gets from sending a request.
    Class<ResultTask>("Quarnel.Server.ResultTask")
        .Property("IsCompleted", &ResultTask::IsCompleted)
        .Property("IsFaulted", &ResultTask::IsFaulted)
        .Property("Result", &ResultTask::GetResult),
};

} // namespace

Result::Result(JsonNode node) : _node(std::move(node)) {
    // Checks the member, because the parameter has already been moved from.
    Karvo::Net::RequireNode(_node);
}

} // namespace Quarnel::Server
