/*
 * Turns a request into one POST and its reply into a Result, applying the rest of the reply on the
 * way. Send picks the path and SendTo posts the body, checks that the reply is an object, and has
 * the envelope applied before it returns the result. The current client, the token and the
 * listeners are shared state outside any one client, so listeners outlive a change of client.
 */
#include "net/server/client.h"

#include "net/common/json_fields.h"
#include "net/common/json_post.h"
#include "net/common/subscriber_table.h"
#include "net/server/profile2.h"

namespace Quarnel::Server {
namespace {

using namespace Karvo::Net;

struct State {
    Ref<Client> instance;
    std::optional<std::string> token;
    SubscriberTable<Ref<Result>> responseListeners;
};

PerBoot<State> state;

/// The array under "data" of one section: an empty one when it is missing, absent when it is something else.
JsonNode RecordsOf(const JsonNode& reply, std::string_view section) {
    const JsonNode records = reply.Has(section) ? FieldOf(reply[section], "data") : nullptr;
    if (records.IsNull())
        return JsonNode::NewArray();
    if (!records.IsArray())
        Log::Error(fmt::format("The \"data\" of a reply's \"{}\" is not an array.", section));
    return records.AsArray();
}

// The order matters to listeners: the token and both profile calls come first, so a listener that
// reads the profile finds this reply's changes already handed over.
void ApplyEnvelope(const JsonNode& reply) {
    if (auto token = OptionalTextOf(reply, "token"))
        state->token = std::move(token);
    // A reply without "meta" still passes an empty array to the profile; a "data" of the wrong
    // kind skips the call.
    if (const JsonNode changes = RecordsOf(reply, "meta"); !changes.IsAbsent())
        Profile2::ItemDataChanges(changes);
    if (const JsonNode rewards = RecordsOf(reply, "actions"); !rewards.IsAbsent())
        Profile2::RewardsItemDataChanges(rewards, false);

    // Goes over all top-level keys, "token" and "result" included; a null value is not delivered.
    for (const auto& [key, value] : reply.Members()) {
        if (const auto listeners = state->responseListeners[key]; listeners && !value.IsNull())
            listeners(New<Result>(value));
    }
}

// An error that is not null wins over any result. {"result": {}} and a reply without a result both
// give true, while {"result": 5} gives 5.
JsonNode ResultOf(const JsonNode& reply) {
    if (!reply["error"].IsNull())
        return false;
    const JsonNode result = reply["result"];
    return result.IsNull() || (result.IsObject() && result.Count() == 0) ? true : result;
}

const StartupHook startup(StartupPhase::BeforeSplashScreen, &Client::Initialize);

} // namespace

const Registration Client::registered =
    Class<Client>("Quarnel.Server.Client")
        .State("_settings", &Client::_settings)
        .State("_url", &Client::_url)
        .Method(
            "Create", +[](Ref<NetworkSettings> settings) { return New<Client>(settings); })
        .Method("Initialize", &Client::Initialize)
        .Property("instance", &Client::Instance)
        .Property("token", &Client::Token)
        .Method("AddResponseListener", &Client::AddResponseListener)
        .Method("Send", &Client::Send)
        .Method("Send", &Client::SendTo);

// The address is read through the member, as the parameter has been moved from by then; _settings
// must stay declared before _url.
Client::Client(Ref<NetworkSettings> settings) : _settings(std::move(settings)), _url(_settings->GetAddress()) {
    state->instance = this;
    state->token.reset();
}

// Leaves the token alone; it is dropped when a client is made.
void Client::Initialize() {
    state->instance = nullptr;
    state->responseListeners.Clear();
}

Ref<Client> Client::Instance() {
    return state->instance;
}

std::optional<std::string> Client::Token() {
    return state->token;
}

void Client::AddResponseListener(const std::string& key, const Callback<Ref<Result>>& listener) {
    state->responseListeners.Add(key, listener);
}

Task<Ref<Result>> Client::Send(const Ref<IRequest>& request) {
    return SendTo(request, request.Is<RequestLogin>() ? "game/login" : "game/flow");
}

// Takes its arguments by value because Send returns this task without awaiting it, and the command
// is made from a temporary there.
Task<Ref<Result>> Client::SendTo(Ref<IRequest> request, std::string command) {
    std::string body = request->ToJson();
    if (body.empty())
        body = EmptyBody;
    const auto posted = co_await PostJson(_url + "/" + command, std::move(body), RequestTimeoutSeconds);
    co_await NextFrame();
    // An empty body gives false whatever the status was, before any parsing.
    if (posted->Body().empty())
        co_return New<Result>(false);

    const JsonNode reply = JsonNode::Parse(posted->Body());
    if (!reply.IsObject())
        throw FormatError("The server's reply is not a JSON object.");
    // Applied even when the call did not succeed, so a failed call can still bring a token or
    // profile changes; the status affects the returned result alone.
    ApplyEnvelope(reply);
    co_return New<Result>(posted->Succeeded() ? ResultOf(reply) : false);
}

} // namespace Quarnel::Server
