#include "net/server/result.h"

#include "net/common/json_fields.h"

namespace Quarnel::Server {
namespace {

const auto registered =
    Class<Result>("Quarnel.Server.Result").Property("node", &Result::Node).Property("asBool", &Result::AsBool);

} // namespace

Result::Result(JsonNode node) : _node(std::move(node)) {
    Karvo::Net::RequireNode(_node);
}

} // namespace Quarnel::Server
