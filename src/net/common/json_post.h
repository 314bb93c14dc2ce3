#pragma once

#include "engine/web/web_request.h"
#include "foundation/prelude.h"

namespace Karvo::Net {

/// What stands for a body or a reply that is missing.
inline constexpr std::string_view EmptyBody = "{}";
/// The time-out of every request to the game server. It does count seconds.
inline constexpr int RequestTimeoutSeconds = 30000;

Ref<WebRequest> SendJson(std::string url, std::string body, int timeoutSeconds, std::string method);
/// Posts, and gives the request once it has ended. A failed one is logged.
Task<Ref<WebRequest>> PostJson(std::string url, std::string body, int timeoutSeconds);

} // namespace Karvo::Net
