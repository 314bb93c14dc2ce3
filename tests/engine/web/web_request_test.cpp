/*
 * Runs web requests against a loopback server and checks what arrives on both sides. The server is
 * told how to answer each path, including replies that are cut off or stall. Requests finish as
 * the engine steps, so tests step until completion before they read outcome, body and error text.
 */
#include "engine/web/web_request.h"

#include "support/engine_test.h"
#include "support/loopback_server.h"

namespace Zendra::Testing {
namespace {

using Outcome = WebRequest::Outcome;

class WebRequestThreadTest : public EngineTest {
protected:
    Ref<WebRequest> Fetch(const WebRequest::Options& options) {
        const auto request = WebRequest::Send(options);
        // Even a request that cannot succeed, such as one with an empty address, must not be
        // complete on return; its ending arrives through stepping.
        EXPECT_FALSE(request->IsCompleted());
        EXPECT_TRUE(StepUntil([&] { return request->IsCompleted(); }));
        return request;
    }

    LoopbackServer server;
};

// Takes the reference by value, so the coroutine keeps the request alive while it is suspended.
Task<Outcome> Await(Ref<WebRequest> request) {
    co_await request;
    co_return request->GetOutcome();
}

TEST_F(WebRequestThreadTest, CarriesMethodHeadersAndLargeBodies) {
    // Three mebibytes do not fit in one read, and the zero byte shows up code that treats the body
    // as a C string.
    const std::string large = std::string(3 << 20, 'x') + '\0' + "end";
    server.Serve("/echo", {large});
    for (const std::string method : {"POST", "PUT", "GET"}) {
        const auto request = Fetch({server.Url("/echo"), method, large, {{"X-Kind", "test"}}});
        EXPECT_EQ(request->ErrorText(), "");
        // Compared as a plain bool, so a failure does not print megabytes.
        EXPECT_TRUE(request->Body() == large);
        const auto seen = server.Requests().back();
        EXPECT_EQ(seen.method, method);
        EXPECT_EQ(seen.headers.at("x-kind"), "test");
        EXPECT_TRUE(seen.body == large);
    }
    // A line break in a value would begin a further header, so Send throws at once instead of
    // reporting an outcome.
    EXPECT_THROW(WebRequest::Send({.url = server.Url(), .headers = {{"A", "b\r\nC: d"}}}), ArgumentError);
}

TEST_F(WebRequestThreadTest, EachEndingHasItsOutcomeAndOnlyWholeRepliesHaveABody) {
    server.Serve("/ok", {"fine"});
    server.Serve("/moved", {.status = 302, .headers = {"Location: /ok"}});
    server.Serve("/to-file", {.status = 302, .headers = {"Location: file:///etc/passwd"}});
    server.Serve("/error", {"sorry", 500});
    server.Serve("/cut", {.body = "0123456789", .cutAfter = 4});
    server.Serve("/silent", {.body = "0123456789", .cutAfter = 4, .stall = true});

    // The limit is inclusive: "fine" has 4 bytes and passes with maxBytes 4 but not 3. A status of
    // 500 keeps its body, while a reply cut after 4 of 10 bytes yields none of it.
    const std::tuple<WebRequest::Options, Outcome, std::string> cases[] = {
        {{.url = server.Url("/moved"), .maxBytes = 4}, Outcome::Success, "fine"},
        {{server.Url("/error")}, Outcome::ProtocolError, "sorry"},
        {{.url = server.Url("/ok"), .maxBytes = 3}, Outcome::DataProcessingError, ""},
        {{server.Url("/cut")}, Outcome::ConnectionError, ""},
        {{.url = server.Url("/silent"), .timeoutSeconds = 1}, Outcome::ConnectionError, ""},
        {{server.Url("/to-file")}, Outcome::ConnectionError, ""},
        {{"file:///etc/passwd"}, Outcome::ConnectionError, ""},
        {{""}, Outcome::ConnectionError, ""},
        {{fmt::format("http://127.0.0.1:{}", UnusedPort())}, Outcome::ConnectionError, ""},
    };
    for (const auto& [options, outcome, body] : cases) {
        SCOPED_TRACE(options.url);
        const auto request = Fetch(options);
        EXPECT_EQ(request->GetOutcome(), outcome);
        EXPECT_EQ(request->Body(), body);
        EXPECT_EQ(request->ErrorText().empty(), outcome == Outcome::Success);
    }
}

TEST_F(WebRequestThreadTest, ReportsProgressAndEndsByAbortDropOrShutdown) {
    server.Serve("/half", {.body = "01234567", .cutAfter = 4, .stall = true});
    // The returned reference is dropped at once, so this transfer has no owner left while it runs.
    WebRequest::Get(server.Url("/half"));
    const auto request = WebRequest::Get(server.Url("/half"));
    const auto waiter = Await(request);
    ASSERT_TRUE(StepUntil([&] { return request->DownloadedBytes() == 4; }));
    EXPECT_EQ(request->DownloadProgress(), 0.5f);

    request->Abort();
    // Abort resumes the waiting coroutine itself; no step lies between it and this result.
    EXPECT_EQ(waiter.GetResult(), Outcome::ConnectionError);

    const auto survivor = WebRequest::Get(server.Url("/half"));
    Await(survivor);
    // The reply stalls for good, so only the shutdown can complete this request.
    ShutDown();
    EXPECT_TRUE(survivor->IsCompleted());
}

} // namespace
} // namespace Zendra::Testing
