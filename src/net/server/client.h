#pragma once

#include "net/server/requests.h"
#include "net/server/settings.h"

namespace Quarnel::Server {

/// Posts requests to the game server and applies its replies. Every request goes at once; there is no queue.
class Client final : public Object {
public:
    /// Becomes the current client, and forgets the token.
    explicit Client(Ref<NetworkSettings> settings);

    static void Initialize();
    static Ref<Client> Instance();
    /// Of the last reply that carried one.
    static std::optional<std::string> Token();
    /// Hears the value under that top-level key of every reply, whichever client gets it.
    static void AddResponseListener(const std::string& key, const Callback<Ref<Result>>& listener);

    /// `command` is the path below the base address. The result is false when the request or the call failed.
    /// A reply that is not a JSON object fails the task, and nothing of it is applied.
    Task<Ref<Result>> SendTo(Ref<IRequest> request, std::string command);
    /// To the login path or the flow path, by the kind of request.
    Task<Ref<Result>> Send(const Ref<IRequest>& request);

private:
    static const Registration registered;

    Ref<NetworkSettings> _settings;
    std::string _url;
};

} // namespace Quarnel::Server
