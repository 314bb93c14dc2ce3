/*
 * Offers the Discord and Facebook controllers as visual scripting nodes. The nodes that wait pass
 * the controller a callback on "enter" and fire "onComplete" when it runs, which may be long after
 * the entering flow has ended. The other nodes either perform one call or read a value from the
 * controller. Registrations at the end give each node its title and category.
 */
#include "net/services/discord_controller.h"
#include "net/services/facebook_controller.h"
#include "scripting/events/multiple_custom_event_unit.h"

namespace Ostwick {
namespace {

using namespace VisualScripting;
namespace FacebookController = Facebook::FacebookController;

class DiscordGetUserData final : public MultipleCustomEventUnit2 {
    static const Registration registered;

    void Definition() override {
        GuardedAction("enter", "exit", [this](Flow& flow) {
            const GraphReference& reference = flow.Reference();
            const EventHook hook = GetEventHook("DiscordGetUserData_", _onComplete, reference).hook;
            // Captures copies of the graph reference and the hook, because it runs after this flow
            // is gone. It may run many times, once for each update of the user.
            const auto deliver = [=, this](const JsonNode& user) {
                // Stored before the event fires, so that the nodes behind "onComplete" read the
                // new user from "userData".
                _userData = user;
                Fire(reference, hook);
            };
            ODiscord::DiscordController::GetUserData({this, deliver});
        });
        // Assigned after the action is defined, which works because the action reads the member
        // through `this` when it is entered.
        _onComplete = ControlOutput("onComplete");
        ValueOutput("userData", _userData);
        MultipleCustomEventUnit2::Definition();
    }

    ControlOut _onComplete = nullptr;
    Value _userData;
};

/// Runs "onComplete" once for each entry, when `wait` calls back.
class FacebookWaitNode : public MultipleCustomEventUnit {
protected:
    // The prefix is kept as a view, so it must outlive the node; the string literals passed by the
    // derived classes do.
    FacebookWaitNode(std::string_view hookPrefix, void (*wait)(const Callback<>&))
        : _hookPrefix(hookPrefix), _wait(wait) {}

private:
    void Definition() final {
        GuardedAction("enter", "exit", [this](Flow& flow) {
            // Each entry gets its own listening point, so two entries that wait at the same time
            // complete separately. The lambda owns what it needs after the flow has ended.
            const auto complete = [this, reference = flow.Reference(),
                                   point = ListenPerCall(flow, _hookPrefix, _onComplete)] {
                Fire(reference, point->hook);
                // Removed once it has fired, so points do not pile up over repeated entries.
                point->Unregister();
            };
            // When there is nothing to wait for, the controller calls back straight away, and
            // `complete` runs inside this call.
            _wait({this, complete});
        });
        _onComplete = ControlOutput("onComplete");
    }

    std::string_view _hookPrefix;
    void (*_wait)(const Callback<>&);
    ControlOut _onComplete = nullptr;
};

class FacebookConnect final : public FacebookWaitNode {
public:
    FacebookConnect() : FacebookWaitNode("FacebookConnect", &FacebookController::FacebookConnect) {}
};

class FacebookWaitInitialization final : public FacebookWaitNode {
public:
    FacebookWaitInitialization()
        : FacebookWaitNode("FacebookWaitInitialization", &FacebookController::WaitFinishInitialization) {}
};

class FacebookDisconnect final : public Unit {
    void Definition() override {
        GuardedAction("enter", "exit", [](Flow&) { FacebookController::FacebookDisconnect(); });
    }
};

// The token is asked of the controller when the output is evaluated, not kept in the node. The
// output is none while nobody is logged in.
class FacebookGetAccessToken final : public Unit {
    void Definition() override {
        ValueOutput("token", [](Flow&) { return FacebookController::AccessToken(); });
    }
};

class FacebookIsConnected final : public Unit {
    void Definition() override {
        ValueOutput("isConnected", [](Flow&) { return FacebookController::FacebookIsConnect(); });
    }
};

class FacebookIsInitialized final : public Unit {
    void Definition() override {
        ValueOutput("isInitialized", [](Flow&) { return FacebookController::FacebookIsInitialized(); });
    }
};

class FacebookUserId final : public Unit {
    void Definition() override {
        ValueOutput("userId", [](Flow&) { return FacebookController::UserId(); });
    }
};

constexpr std::string_view FacebookCategory = "_Ostwick/Facebook";

// A static member rather than an entry in the list below, since it needs access to the private
// _userData.
const Registration DiscordGetUserData::registered = Node<DiscordGetUserData>("Ostwick.Discord.DiscordGetUserData")
                                                        .Title("Discord.GetUserData")
                                                        .Category("_Ostwick/Discord")
                                                        .State("_userData", &DiscordGetUserData::_userData);

const Registration registered[] = {
    Node<FacebookConnect>("FacebookConnect").Title("Facebook.Connect").Category(FacebookCategory),
    Node<FacebookWaitInitialization>("FacebookWaitInitialization")
        .Title("FacebookWaitInitialization")
        .Category(FacebookCategory),
    Node<FacebookDisconnect>("FacebookDisconnect").Title("FacebookDisconnect").Category(FacebookCategory),
    Node<FacebookGetAccessToken>("FacebookGetAccessToken").Title("Facebook.GetAccessToken").Category(FacebookCategory),
    Node<FacebookIsConnected>("FacebookIsConnected").Title("Facebook.IsConnected").Category(FacebookCategory),
    Node<FacebookIsInitialized>("FacebookIsInitialized").Title("Facebook.IsInitialized").Category(FacebookCategory),
    Node<FacebookUserId>("FacebookUserId").Title("Facebook.UserId").Category(FacebookCategory),
};

} // namespace
} // namespace Ostwick
