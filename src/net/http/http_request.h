#pragma once

#include "foundation/prelude.h"

/// Sends JSON text over HTTP. The status of the reply is not looked at.
namespace Ostwick::Http::HttpRequest {

/// `FORCE_LOG_IN_RELEASE_BUILD`: log every request and reply.
bool ForceLogInReleaseBuild();
void SetForceLogInReleaseBuild(bool force);

/// Runs `callback` once, in a later frame, with the reply's text: empty when nothing came. An empty body is sent as
/// "{}".
void Post(std::string url, std::string body, Callback<std::string> callback, int timeoutSeconds,
          std::string methodType);
/// The routine that `Post` starts.
Routine PostCoroutine(std::string url, std::string body, Callback<std::string> callback, int timeoutSeconds,
                      std::string methodType);
/// Gives "{}" when nothing came, and logs a failed request. Only an absent body is sent as "{}".
Task<std::string> PostAsync(std::string url, std::optional<std::string> body, int timeoutSeconds);

} // namespace Ostwick::Http::HttpRequest
