#pragma once

#include "net/server/result.h"

namespace Quarnel::Server {

/// What the client sends. A request takes the server token when it is built, not when it is sent.
class IRequest {
public:
    virtual ~IRequest() = default;
    virtual std::string ToJson() const = 0;
    /// Through the current client; the task fails when there is none.
    virtual Task<Ref<Result>> Send() = 0;
};

class RequestLogin final : public Object, public IRequest {
public:
    std::string deviceId;
    std::string platform;
    std::string version;
    std::string deviceModel;
    std::string language;
    std::string systemLanguage;
    std::string store = "GooglePlay";
    std::string appsflyerId;

    RequestLogin();

    std::string ToJson() const override;
    Task<Ref<Result>> Send() override;
};

/// Carries nothing but the token.
class Request2 : public Object, public IRequest {
public:
    std::string token;

    Request2();

    std::string ToJson() const override;
    Task<Ref<Result>> Send() override;
};

/// A command to one profile item.
class RequestCommand : public Object, public IRequest {
public:
    std::optional<std::string> token;
    std::optional<std::string> item;
    std::optional<std::string> command;
    /// Its members join the body's top level.
    JsonNode data;

    RequestCommand(std::optional<std::string> itemKey, std::optional<std::string> name, JsonNode arguments = nullptr);

    std::string ToJson() const override;
    Task<Ref<Result>> Send() override;
};

class RequestCommand_Start final : public RequestCommand {
public:
    explicit RequestCommand_Start(std::string itemKey) : RequestCommand(std::move(itemKey), "start") {}
};

class RequestCommand_Complete final : public RequestCommand {
public:
    int32_t levelVersion = 0;
    int32_t recordVersion = 0;
    /// The Base64 ghost record of the run.
    std::optional<std::string> record;
    float elapsedTime = 0;

    explicit RequestCommand_Complete(std::string itemKey) : RequestCommand(std::move(itemKey), "complete") {}

    Task<Ref<Result>> Send() override;
};

/// Describes the player and the device; the client does not send it.
class RequestBase : public Object {
public:
    std::string user;
    std::string deviceId;
    std::string platform;
    std::string version;
    std::string device;
    std::string facebookAccessToken;

    RequestBase();

    virtual std::string ToJson() const;
};

} // namespace Quarnel::Server
