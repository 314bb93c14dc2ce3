#include "engine/web/web_request.h"

#include "engine/core/hooks.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>

namespace Zendra {
namespace {

constexpr const char* Protocols = "http,https";
constexpr long MaxRedirects = 32;
constexpr long ReadBufferBytes = 256 << 10;
constexpr int FirstErrorStatus = 400;
/// How long a frame may go on reading while data keeps coming.
constexpr std::chrono::milliseconds FrameBudget(2);

void RequireOneLine(std::string_view text, std::string_view what) {
    if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        throw ArgumentError(fmt::format("A web request's {} holds a line break or a NUL.", what));
}

/// A proxy of the environment could not reach this machine's own servers.
std::string HostsWithoutProxy() {
    const char* listed = std::getenv("no_proxy");
    if (!listed)
        listed = std::getenv("NO_PROXY");
    if (listed && std::string_view(listed) == "*")
        return listed;
    return fmt::format("localhost,127.0.0.1,::1,{}", listed ? listed : "");
}

} // namespace

/// What a request holds of the library while it runs.
struct WebRequest::Transfer {
    Transfer(WebRequest& owner, const Options& options) : request(owner), maxBytes(options.maxBytes) {
        if (!handle)
            throw IoError("A web request could not be made.");
        // A NUL would cut the address short and so make another one of it.
        Set(CURLOPT_URL, options.url.find('\0') == std::string::npos ? options.url.c_str() : "");
        Set(CURLOPT_PROTOCOLS_STR, Protocols);
        Set(CURLOPT_REDIR_PROTOCOLS_STR, Protocols);
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, MaxRedirects);
        Set(CURLOPT_SSL_VERIFYPEER, 1L);
        Set(CURLOPT_SSL_VERIFYHOST, 2L);
        Set(CURLOPT_NOPROXY, HostsWithoutProxy().c_str());
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_ACCEPT_ENCODING, "");
        Set(CURLOPT_BUFFERSIZE, ReadBufferBytes);
        Set(CURLOPT_TIMEOUT, static_cast<long>(std::max(options.timeoutSeconds, 0)));
        Set(CURLOPT_ERRORBUFFER, errorText.data());
        Set(CURLOPT_WRITEFUNCTION, &Transfer::Receive);
        Set(CURLOPT_WRITEDATA, this);
        Set(CURLOPT_PRIVATE, &request);
        SetMethodAndBody(options);
        SetHeaders(options.headers);
    }

    template <class Setting>
    void Set(CURLoption option, Setting value) {
        curl_easy_setopt(handle.get(), option, value);
    }

    void SetMethodAndBody(const Options& options) {
        RequireOneLine(options.method, "method");
        const bool uploads = options.body || options.method == "POST";
        if (uploads) {
            const std::string_view body = options.body ? std::string_view(*options.body) : "";
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): the size is set just above
            Set(CURLOPT_COPYPOSTFIELDS, body.data());
        }
        if (options.method == "HEAD")
            Set(CURLOPT_NOBODY, 1L);
        else if (options.method != (uploads ? "POST" : "GET"))
            Set(CURLOPT_CUSTOMREQUEST, options.method.c_str());
    }

    void SetHeaders(const std::vector<Header>& list) {
        // Without this the library holds a large body back until the server asks for it.
        headers.reset(curl_slist_append(nullptr, "Expect:"));
        for (const auto& [name, value] : list) {
            const std::string line = fmt::format("{}: {}", name, value);
            RequireOneLine(line, "header");
            headers.reset(curl_slist_append(headers.release(), line.c_str()));
        }
        Set(CURLOPT_HTTPHEADER, headers.get());
    }

    static size_t Receive(char* bytes, size_t, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        transfer.tooLarge = transfer.request.DownloadedBytes() + static_cast<int64_t>(count) > transfer.maxBytes;
        if (transfer.tooLarge)
            return 0;
        transfer.request._body.append(bytes, count);
        return count;
    }

    void Finish(CURLcode code) {
        long status = 0;
        curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
        request._status = static_cast<int>(status);
        if (tooLarge)
            request.End(Outcome::DataProcessingError, fmt::format("The reply is larger than {} bytes", maxBytes));
        else if (code != CURLE_OK)
            request.End(Outcome::ConnectionError, errorText[0] ? errorText.data() : curl_easy_strerror(code));
        else if (status >= FirstErrorStatus)
            request.End(Outcome::ProtocolError, fmt::format("HTTP status {}", status));
        else
            request.End(Outcome::Success, {});
    }

    WebRequest& request;
    int64_t maxBytes;
    bool tooLarge = false;
    std::array<char, CURL_ERROR_SIZE> errorText{};
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers{nullptr, &curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle{curl_easy_init(), &curl_easy_cleanup};
};

/// The running transfers of this boot, and the connections that they share.
class WebTransfers {
public:
    WebTransfers() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        _multi = curl_multi_init();
    }
    WebTransfers(const WebTransfers&) = delete;
    WebTransfers& operator=(const WebTransfers&) = delete;
    ~WebTransfers() {
        // Requests that outlive the boot end without resuming anyone.
        for (WebRequest* request : std::vector(_running)) {
            Stop(*request);
            request->_outcome = WebRequest::Outcome::ConnectionError;
            request->_errorText = "The application has quit";
        }
        curl_multi_cleanup(_multi);
        curl_global_cleanup();
    }

    void Start(WebRequest& request) {
        if (const CURLMcode code = curl_multi_add_handle(_multi, request._transfer->handle.get()); code != CURLM_OK)
            throw IoError(fmt::format("A web request could not be started: {}.", curl_multi_strerror(code)));
        _running.push_back(&request);
        Advance();
    }

    void Stop(WebRequest& request) {
        std::erase(_running, &request);
        curl_multi_remove_handle(_multi, request._transfer->handle.get());
        request._transfer.reset();
    }

    void Poll() {
        if (_running.empty())
            return;
        const auto deadline = std::chrono::steady_clock::now() + FrameBudget;
        do
            Advance();
        while (HasWork() && std::chrono::steady_clock::now() < deadline);

        // Taken first: a waiter may start, abort or drop requests.
        for (const auto& [request, code] : TakeFinished()) {
            if (request->_transfer)
                request->_transfer->Finish(code);
        }
    }

private:
    void Advance() {
        int count = 0;
        curl_multi_perform(_multi, &count);
    }

    bool HasWork() {
        int readySockets = 0;
        curl_multi_wait(_multi, nullptr, 0, 0, &readySockets);
        return readySockets > 0;
    }

    std::vector<std::pair<Ref<WebRequest>, CURLcode>> TakeFinished() {
        std::vector<std::pair<Ref<WebRequest>, CURLcode>> finished;
        int left = 0;
        while (const CURLMsg* message = curl_multi_info_read(_multi, &left)) {
            void* request = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
            finished.emplace_back(static_cast<WebRequest*>(request), message->data.result);
        }
        return finished;
    }

    CURLM* _multi;
    std::vector<WebRequest*> _running;
};

namespace {

PerBoot<WebTransfers> transfers;

// Before the frame's other continuations, so that one that polls sees the end in the same frame.
const FrameHook poll(
    FramePhase::Continuations,
    [] {
        if (transfers.Exists())
            transfers->Poll();
    },
    -1);

} // namespace

WebRequest::WebRequest() = default;

WebRequest::~WebRequest() {
    if (_transfer && transfers.Exists())
        transfers->Stop(*this);
}

Ref<WebRequest> WebRequest::Send(const Options& options) {
    WebTransfers& running = *transfers;
    const auto request = New<WebRequest>();
    request->_transfer = std::make_unique<Transfer>(*request, options);
    running.Start(*request);
    return request;
}

float WebRequest::DownloadProgress() const {
    if (!_transfer)
        return 1;
    curl_off_t received = 0;
    curl_off_t total = 0;
    curl_easy_getinfo(_transfer->handle.get(), CURLINFO_SIZE_DOWNLOAD_T, &received);
    curl_easy_getinfo(_transfer->handle.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    return total > 0 ? static_cast<float>(static_cast<double>(received) / static_cast<double>(total)) : 0;
}

void WebRequest::Abort() {
    if (!IsCompleted())
        End(Outcome::ConnectionError, "The request was aborted");
}

void WebRequest::End(Outcome outcome, std::string errorText) {
    transfers->Stop(*this);
    _outcome = outcome;
    _errorText = std::move(errorText);
    if (outcome != Outcome::Success && outcome != Outcome::ProtocolError)
        _body = std::string();
    _ended.SetResult();
}

} // namespace Zendra
