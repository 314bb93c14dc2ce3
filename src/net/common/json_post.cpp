#include "net/common/json_post.h"

#include "net/common/redaction.h"

namespace Karvo::Net {

Ref<WebRequest> SendJson(std::string url, std::string body, int timeoutSeconds, std::string method) {
    return WebRequest::Send({.url = std::move(url),
                             .method = std::move(method),
                             .body = std::move(body),
                             .headers = {{"Content-Type", "application/json"}},
                             .timeoutSeconds = timeoutSeconds});
}

Task<Ref<WebRequest>> PostJson(std::string url, std::string body, int timeoutSeconds) {
    const auto request = SendJson(url, body, timeoutSeconds, "POST");
    co_await request;
    if (!request->Succeeded())
        Log::Error(Format("error = {0}, url = {1}, body = {2}", request->ErrorText(), url, RedactText(body)));
    co_return request;
}

} // namespace Karvo::Net
