/*
 * Offers one JSON exchange in two forms: a routine that ends in a callback, and a task that
 * returns the reply. Both fill in a missing body, send the request and log before and after it if
 * the switch is on. `Post` only starts the routine on the `HttpMainThread` component and does not
 * wait for the reply.
 */
#include "net/http/http_request.h"

#include "net/common/json_post.h"
#include "net/common/redaction.h"
#include "net/http/http_main_thread.h"

namespace Ostwick::Http::HttpRequest {
namespace {

using namespace Karvo::Net;

constexpr int LogIndent = 4;

PerBoot<bool> forceLog;

void LogRequest(const std::string& url, std::string_view body) {
    // The body is parsed and redacted inside the check, so this costs nothing while logging is
    // off.
    if (*forceLog)
        Log::Info(Format("Post to url = {0}, body = {1}", url, RedactText(body)));
}

void LogReply(const std::string& url, std::string_view body, std::string_view reply) {
    if (*forceLog) {
        Log::Info(Format("Post result: url = {0}, body = {1}, result = {2}", url, RedactText(body, LogIndent),
                         RedactText(reply, LogIndent)));
    }
}

const auto registered = StaticClass("Ostwick.Http.HttpRequest")
                            .Property("FORCE_LOG_IN_RELEASE_BUILD", &ForceLogInReleaseBuild, &SetForceLogInReleaseBuild)
                            .Method("Post", &Post)
                            .Method("PostCoroutine", &PostCoroutine)
                            .Method("PostAsync", &PostAsync);

} // namespace

bool ForceLogInReleaseBuild() {
    return *forceLog;
}

void SetForceLogInReleaseBuild(bool force) {
    *forceLog = force;
}

void Post(std::string url, std::string body, Callback<std::string> callback, int timeoutSeconds,
          std::string methodType) {
    HttpMainThread::Instance()->StartCoroutine(
        PostCoroutine(std::move(url), std::move(body), std::move(callback), timeoutSeconds, std::move(methodType)));
}

Routine PostCoroutine(std::string url, std::string body, Callback<std::string> callback, int timeoutSeconds,
                      std::string methodType) {
    if (body.empty())
        body = EmptyBody;
    LogRequest(url, body);
    // The url and the body are passed as copies, because the log line for the reply needs them
    // again.
    const auto request = SendJson(url, body, timeoutSeconds, std::move(methodType));
    co_await request;
    LogReply(url, body, request->Body());
    // Keeps the callback out of the frame in which the request ended, even if that was at once.
    co_await NextFrame();
    // The body is passed on unchanged. `HttpRequestNode` recognises a missing reply by its being
    // empty, so "{}" must not be put in here as `PostAsync` does.
    callback.Required()(request->Body());
}

Task<std::string> PostAsync(std::string url, std::optional<std::string> body, int timeoutSeconds) {
    if (!body)
        body = EmptyBody;
    LogRequest(url, *body);
    const auto request = co_await PostJson(url, *body, timeoutSeconds);
    // Replaces an empty reply, so that a caller can parse the result without a check of its own.
    const std::string reply(request->Body().empty() ? EmptyBody : request->Body());
    LogReply(url, *body, reply);
    co_return reply;
}

} // namespace Ostwick::Http::HttpRequest
