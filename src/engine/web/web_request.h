#pragma once

#include "engine/core/task.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zendra {

/// One HTTP exchange, on the main thread. It moves on once a frame and never ends inside `Send`; `co_await` the
/// reference, or poll `IsCompleted`. A failure is an outcome, not an exception. Dropping the last reference aborts it.
/// Only http and https are spoken, also across redirects, and certificates are verified.
class WebRequest final : public Object {
public:
    static constexpr int64_t DefaultMaxBytes = 64 << 20;

    enum class Outcome {
        InProgress,
        Success,
        /// No whole reply: a bad address, no connection, a reply cut short, the time-out or an abort.
        ConnectionError,
        /// A whole reply with a status of 400 or more; its body is there.
        ProtocolError,
        /// The body was larger than allowed.
        DataProcessingError,
    };

    struct Header {
        std::string name;
        std::string value;
    };

    struct Options {
        std::string url;
        std::string method = "GET";
        /// Allowed with any method.
        std::optional<std::string> body;
        std::vector<Header> headers;
        /// Of the wall clock, for the whole exchange; 0 means none.
        int timeoutSeconds = 0;
        /// Of the reply's body, once it is decompressed.
        int64_t maxBytes = DefaultMaxBytes;
    };

    /// An ArgumentError for a method or a header that would break the request's lines.
    static Ref<WebRequest> Send(const Options& options);
    static Ref<WebRequest> Get(std::string url) { return Send({.url = std::move(url)}); }

    ~WebRequest() override;

    Outcome GetOutcome() const { return _outcome; }
    bool Succeeded() const { return _outcome == Outcome::Success; }
    /// Empty unless it has failed.
    const std::string& ErrorText() const { return _errorText; }
    /// The HTTP status; 0 until it has ended, and when no reply began.
    int Status() const { return _status; }
    /// The bytes received so far. Empty once it has ended without a whole reply.
    const std::string& Body() const { return _body; }

    int64_t DownloadedBytes() const { return static_cast<int64_t>(_body.size()); }
    /// From 0 to 1. It stays 0 until the end when the server does not tell the length.
    float DownloadProgress() const;

    /// Ends it now, as a connection error, and resumes those who wait. Does nothing once it has ended.
    void Abort();

    bool IsCompleted() const { return _outcome != Outcome::InProgress; }
    void OnCompleted(const Callback<>& continuation) const { _ended.GetTask().OnCompleted(continuation); }
    void GetResult() const {}

private:
    friend class WebTransfers;
    template <class U, class... Args>
    friend Ref<U> New(Args&&...);

    struct Transfer;

    WebRequest();

    void End(Outcome outcome, std::string errorText);

    std::unique_ptr<Transfer> _transfer;
    TaskSource<> _ended;
    Outcome _outcome = Outcome::InProgress;
    std::string _errorText;
    std::string _body;
    int _status = 0;
};

} // namespace Zendra
