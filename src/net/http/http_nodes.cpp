/*
 * Graph nodes that post JSON and that run a local HTTP server. The node that creates a server puts
 * it out as a value, which the start and the data nodes take in. The data node subscribes to a
 * path and puts out the context of each request, which the response node then answers. The request
 * node works on its own and picks one of two outputs once the reply is in. Results are kept in
 * members that the value outputs refer to, so they are set before the matching output fires.
 */
#include "net/common/json_post.h"
#include "net/http/http_request.h"
#include "net/http/http_server.h"
#include "scripting/events/custom_event_unit.h"
#include "scripting/events/multiple_custom_event_unit.h"

namespace Ostwick::Http {
namespace {

using namespace VisualScripting;

constexpr std::string_view Category = "_Ostwick/Http";

/// Posts JSON. Any reply that is JSON completes, whatever its status; no reply, or any other, runs "throw".
class HttpRequestNode final : public MultipleCustomEventUnit {
    // A static member and not a free constant, so that its definition below may name the private
    // `_receivedData`.
    static const Registration registered;
    static constexpr std::string_view HookPrefix = "HttpRequestEvent_";

    void Definition() override {
        auto url = ValueInput<std::optional<std::string>>("url", std::nullopt);
        auto data = ValueInput<JsonNode>("data", nullptr);
        ValueOutput("receivedData", _receivedData);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            std::optional<std::string> address = flow.Get(url);
            if (!address)
                throw ArgumentError("The argument \"url\" must not be null.");
            // Both inputs are read before `AwaitReply` registers its listeners, so an input that
            // fails leaves no listener behind.
            const JsonNode body = flow.Get(data);
            // Must be built before the next statement, which moves the address away.
            Callback<std::string> onReply = AwaitReply(flow, *address);
            // Absent data is passed on as empty text, which `PostCoroutine` replaces by "{}".
            HttpRequest::Post(std::move(*address), body.IsAbsent() ? "" : body.ToString(), std::move(onReply),
                              Karvo::Net::RequestTimeoutSeconds, "POST");
        });
        _throw = ControlOutput("throw");
        _onComplete = ControlOutput("onComplete");
    }

    /// A reply that is not JSON is the server's fault, not the graph's: it is a warning that names the server, and
    /// runs "throw" as no reply does.
    Callback<std::string> AwaitReply(const Flow& flow, const std::string& url) {
        // One listener for each outcome. The reply fires one of them and then unregisters both, as
        // the other will not be needed any more.
        const auto completed = ListenPerCall(flow, HookPrefix, _onComplete);
        const auto failed = ListenPerCall(flow, HookPrefix, _throw);
        // Runs in a later frame, when `flow` and `url` may be gone. It therefore captures the
        // graph reference taken now, and copies of the url and of both listeners.
        return {this, [=, this, reference = flow.Reference()](const std::string& reply) {
                    // Empty text means that nothing came. An empty reply and "<html>" both end in
                    // "throw"; {"error": 1} is JSON and ends in "onComplete", even if the server
                    // sent it with an error status.
                    bool received = !reply.empty();
                    try {
                        // A failed parse throws before the assignment, so the output then keeps
                        // the value of an earlier reply.
                        if (received)
                            _receivedData = JsonNode::Parse(reply);
                    } catch (const FormatError& error) {
                        Log::Warning(fmt::format("The reply of {} is not JSON: {}", url, error.what()));
                        received = false;
                    }
                    // Fires while both listeners are still registered; if they were removed first,
                    // the hook would reach nobody.
                    Fire(reference, (received ? completed : failed)->hook);
                    completed->Unregister();
                    failed->Unregister();
                }};
    }

    ControlOut _throw = nullptr;
    ControlOut _onComplete = nullptr;
    JsonNode _receivedData;
};

/// Runs "trigger", in every listening instance, for each request to a path. The graph answers it.
class HttpServerOnDataNode final : public CustomEventUnit {
public:
    HttpServerOnDataNode() : CustomEventUnit("HttpServerOnDataEvent_") {}

private:
    void Definition() override {
        auto path = ValueInput<std::optional<std::string>>("path", std::nullopt);
        auto server = ValueInput<Value>("httpServer", nullptr);
        ValueOutput("httpListenerContext", _context);
        ValueOutput("data", _data);
        Action("enter", "exit", [=, this](Flow& flow) {
            // Requests arrive after this flow has ended, so the callback keeps the graph reference
            // and not the flow.
            const auto receive = [this, reference = flow.Reference()](const Ref<HttpListenerContext>& context) {
                Receive(reference, context);
            };
            const std::optional<std::string> wanted = flow.Get(path);
            // A path that was left unset is refused by `OnData`, which throws.
            flow.Get(server).AsObject<HttpServer>()->OnData(wanted, {this, receive});
        });
        CustomEventUnit::Definition();
    }

    void Receive(const GraphReference& reference, const Ref<HttpListenerContext>& context) {
        // Stores the context and the parsed body before the trigger fires, since the graph reads
        // both from the outputs. `Guard` tells whether the block ran to its end; a body that is
        // not JSON makes it false.
        const bool parsed = Guard(reference, [&] {
            _context = context;
            const std::string body = HttpListenerRequestExt::GetBody(context->Request());
            // A request without a body still reaches the graph, with an empty object as its data.
            _data = JsonNode::Parse(body.empty() ? Karvo::Net::EmptyBody : body);
        });
        // After a failed parse the graph does not run and so cannot answer, which is why the
        // request gets its BadRequest here. The check spares a request that another subscriber of
        // the same path has answered already.
        if (parsed)
            FireHook(reference);
        else if (!context->IsAnswered())
            context->Respond({}, HttpListenerContext::BadRequest);
    }

    Ref<Object> _context;
    JsonNode _data;

    static const Registration registered;
};

// Answers a request with JSON. The context is the one that the data node puts out; it travels
// through the graph as a plain value and is cast back here.
class HttpServerSendResponseNode final : public Unit {
    void Definition() override {
        auto context = ValueInput<Value>("httpListenerContext", nullptr);
        auto data = ValueInput<JsonNode>("data", nullptr);
        Action("enter", "exit", [=](Flow& flow) {
            const auto request = flow.Get(context).AsObject<HttpListenerContext>();
            HttpListenerContextExt::SendResponse(request, flow.Get(data));
        });
    }
};

/// The server that it made last stops with the graph; an earlier one goes on.
class CreateHttpServerNode final : public Unit {
public:
    // Stored with the graph. When set, "enter" also starts the new server, and no start node is
    // needed.
    bool autoStart = false;

    // Covers a node that is destroyed without `Uninstantiate` having run.
    ~CreateHttpServerNode() override { DisposeServer(); }

private:
    void Definition() override {
        auto port = ValueInput<uint16_t>("port", 0);
        ValueOutput("httpServer", _httpServer);
        Action("enter", "exit", [=, this](Flow& flow) {
            _httpServer = New<HttpServer>(flow.Get(port));
            if (autoStart)
                _httpServer->Start();
        });
    }

    void Uninstantiate(const GraphReference&) override { DisposeServer(); }

    // Does not clear `_httpServer`, so `Uninstantiate` and the destructor can both dispose the
    // same server. `HttpServer::Dispose` has to bear a second call.
    void DisposeServer() {
        // Null as long as "enter" has not run.
        if (_httpServer)
            _httpServer->Dispose();
    }

    Ref<HttpServer> _httpServer;

    static const Registration registered;
};

// Starts a server that another node made. As a step of its own it lets a graph subscribe its paths
// before the server begins to listen.
class HttpServerStartNode final : public Unit {
public:
    /// Stored graphs carry it; it has no effect.
    bool autoStart = false;

private:
    void Definition() override {
        auto server = ValueInput<Value>("httpServer", 0);
        Action("enter", "exit", [=](Flow& flow) { flow.Get(server).AsObject<HttpServer>()->Start(); });
    }
};

const Registration HttpRequestNode::registered = Node<HttpRequestNode>("Ostwick.Http.HttpRequestNode")
                                                     .Title("HttpRequest")
                                                     .Category(Category)
                                                     .State("_receivedData", &HttpRequestNode::_receivedData);

const Registration HttpServerOnDataNode::registered = Node<HttpServerOnDataNode>("Ostwick.Http.HttpServerOnDataNode")
                                                          .Title("HttpServer.OnData")
                                                          .Category(Category)
                                                          .State("_context", &HttpServerOnDataNode::_context)
                                                          .State("_data", &HttpServerOnDataNode::_data);

const Registration CreateHttpServerNode::registered = Node<CreateHttpServerNode>("Ostwick.Socket.CreateHttpServerNode")
                                                          .Title("new HttpServer")
                                                          .Category(Category)
                                                          .Field("autoStart", &CreateHttpServerNode::autoStart)
                                                          .Label("Auto start")
                                                          .State("_httpServer", &CreateHttpServerNode::_httpServer);

// These two nodes have no private state to name, so they need no static member for their
// registration.
const Registration registered[] = {
    Node<HttpServerSendResponseNode>("Ostwick.Http.HttpServerSendResponseNode")
        .Title("HttpServer.SendResponse")
        .Category(Category),
    Node<HttpServerStartNode>("Ostwick.Socket.HttpServerStartNode")
        .Title("HttpServer.Start")
        .Category(Category)
        .Field("autoStart", &HttpServerStartNode::autoStart)
        .Label("Auto start"),
};

} // namespace
} // namespace Ostwick::Http
