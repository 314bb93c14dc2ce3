/*
 * Builds the JSON bodies of the client's requests and sends them through the current Client.
 * Login, Request2 and RequestBase write their registered fields by reflection, so the table below
 * also decides their body's keys. Commands build the body by hand and lift the members of `data`
 * to its top level. Constructors fill in the token or the device values, and the Send methods end
 * in SendThroughClient.
 */
#include "net/server/requests.h"

#include "engine/services/device.h"
#include "net/server/client.h"

namespace Quarnel::Server {
namespace {

/// The registered fields, all texts, in their order.
std::string WriteFields(const Object& record) {
    // The cast is there because Value takes a pointer to a mutable object; the loop only reads
    // through it.
    const Value target = const_cast<Object*>(&record);
    const JsonNode body = JsonNode::NewObject();
    for (const Member* field : record.GetType().StoredMembers())
        body.Set(field->name, field->Get(target).ToString());
    return body.ToString();
}

void LogDevice(const std::string& deviceId) {
    Log::Info(Format("deviceId = {0}", deviceId));
}

// A coroutine, so the throw below ends up in the returned task and not at the call. The by-value
// Ref lives in the coroutine frame and keeps the request alive until the reply, even if the caller
// drops it; `client` is held the same way.
Task<Ref<Result>> SendThroughClient(Ref<IRequest> request) {
    const Ref<Client> client = Client::Instance();
    if (!client)
        throw NullReferenceError("A request was sent before any client was made.");
    co_return co_await client->Send(request);
}

// Wraps construction in a plain function whose address can be registered. It also lets the
// two-text form of RequestCommand use the constructor's default for `data`.
template <class Request, class... Args>
Ref<Request> Create(Args... arguments) {
    return New<Request>(std::move(arguments)...);
}

using OptionalText = std::optional<std::string>;

// For the classes that use WriteFields, a name given to Field is the key that is sent: renaming
// one changes the body, and adding one extends it. The keys of RequestCommand are spelled out in
// its ToJson instead.
const Registration registered[] = {
    Class<IRequest>("Quarnel.Server.IRequest").Method("ToJson", &IRequest::ToJson).Method("Send", &IRequest::Send),
    Class<RequestLogin>("Quarnel.Server.RequestLogin")
        .Field("deviceId", &RequestLogin::deviceId)
        .Field("platform", &RequestLogin::platform)
        .Field("version", &RequestLogin::version)
        .Field("deviceModel", &RequestLogin::deviceModel)
        .Field("language", &RequestLogin::language)
        .Field("systemLanguage", &RequestLogin::systemLanguage)
        .Field("store", &RequestLogin::store)
        .Field("appsflyerId", &RequestLogin::appsflyerId)
        .Method("Create", &Create<RequestLogin>),
    Class<Request2>("Quarnel.Server.Request2").Field("token", &Request2::token).Method("Create", &Create<Request2>),
    Class<RequestCommand>("Quarnel.Server.RequestCommand")
        .State("token", &RequestCommand::token)
        .State("item", &RequestCommand::item)
        .State("command", &RequestCommand::command)
        .State("data", &RequestCommand::data)
        .Method("Create", &Create<RequestCommand, OptionalText, OptionalText>)
        .Method("Create", &Create<RequestCommand, OptionalText, OptionalText, JsonNode>),
    Class<RequestCommand_Start>("Quarnel.Server.RequestCommand_Start")
        .Method("Create", &Create<RequestCommand_Start, std::string>),
    Class<RequestCommand_Complete>("Quarnel.Server.RequestCommand_Complete")
        .State("levelVersion", &RequestCommand_Complete::levelVersion)
        .State("recordVersion", &RequestCommand_Complete::recordVersion)
        .State("record", &RequestCommand_Complete::record)
        .State("elapsedTime", &RequestCommand_Complete::elapsedTime)
        .Method("Create", &Create<RequestCommand_Complete, std::string>),
    Class<RequestBase>("Quarnel.Server.RequestBase")
        .Field("user", &RequestBase::user)
        .Field("deviceId", &RequestBase::deviceId)
        .Field("platform", &RequestBase::platform)
        .Field("version", &RequestBase::version)
        .Field("device", &RequestBase::device)
        .Field("facebookAccessToken", &RequestBase::facebookAccessToken)
        .Method("Create", &Create<RequestBase>)
        .Method("ToJson", &RequestBase::ToJson),
};

} // namespace

// Sets only what the device can tell. The other texts keep their defaults, so they have to be
// assigned before Send to reach the body.
RequestLogin::RequestLogin()
    : platform(Device::PlatformName()), version(Device::ApplicationVersion()), deviceModel(Application::DeviceModel()) {
    LogDevice(deviceId);
}

std::string RequestLogin::ToJson() const {
    return WriteFields(*this);
}

Task<Ref<Result>> RequestLogin::Send() {
    return SendThroughClient(this);
}

// A missing token becomes an empty text here, whereas RequestCommand keeps it absent.
Request2::Request2() : token(Client::Token().value_or("")) {}

std::string Request2::ToJson() const {
    return WriteFields(*this);
}

Task<Ref<Result>> Request2::Send() {
    return SendThroughClient(this);
}

RequestCommand::RequestCommand(OptionalText itemKey, OptionalText name, JsonNode arguments)
    : token(Client::Token()), item(std::move(itemKey)), command(std::move(name)), data(std::move(arguments)) {}

std::string RequestCommand::ToJson() const {
    const JsonNode body = JsonNode::NewObject({{"token", token}, {"item", item}, {"command", command}});
    // With data {"levelVersion": 3} the body holds token, item, command and levelVersion side by
    // side, so `data` should not reuse the first three names. The default null data adds nothing.
    if (data.IsObject()) {
        for (const auto& [key, value] : data.Members())
            body.Set(key, value);
    }
    return body.ToString();
}

Task<Ref<Result>> RequestCommand::Send() {
    return SendThroughClient(this);
}

// The fields are packed at send time because they are assigned after construction; ToJson called
// earlier does not contain them. Whatever `data` held before is overwritten.
Task<Ref<Result>> RequestCommand_Complete::Send() {
    data = JsonNode::NewObject({{"levelVersion", levelVersion},
                                {"recordVersion", recordVersion},
                                {"record", record},
                                {"elapsedTime", elapsedTime}});
    // The qualified call picks the base version; an unqualified one would call this override
    // again.
    return RequestCommand::Send();
}

RequestBase::RequestBase()
    : platform(Device::PlatformName()), version(Device::ApplicationVersion()), device(Application::DeviceModel()) {
    LogDevice(deviceId);
}

std::string RequestBase::ToJson() const {
    return WriteFields(*this);
}

} // namespace Quarnel::Server
