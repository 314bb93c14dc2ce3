/*
 * Reports the current user of a presence client that is made on the first request. GetUserData
 * sets an activity and, on success, hooks ReportUser to the client's user updates. A frame hook
 * pumps the client, and a startup hook drops it before the splash screen.
 */
#include "net/services/discord_controller.h"

#include "engine/services/services.h"
#include "engine/settings/settings.h"

namespace Ostwick::ODiscord::DiscordController {
namespace {

PerBoot<Ref<PresenceClient>> discord;

void ReportUser(const Callback<JsonNode>& callback) {
    const auto [id, name, avatar] = (*discord)->CurrentUser();
    callback(JsonNode::NewObject({{"id", id}, {"name", name}, {"avatar", avatar}}));
    Log::Info(Format("User: id = {0}, name = {1}, avatar = {2}", id, name, avatar));
}

const StartupHook startup(StartupPhase::BeforeSplashScreen, &StaticInitialization);
// Does nothing until GetUserData has made a client. The local reference holds the client for the
// length of the call, even if a callback clears the shared one.
const FrameHook pump(FramePhase::Continuations, [] {
    if (const Ref<PresenceClient> client = *discord)
        client->RunCallbacks();
});

const auto registered = StaticClass("Ostwick.ODiscord.DiscordController")
                            .Method("StaticInitialization", &StaticInitialization)
                            .Method("GetUserData", &GetUserData);

} // namespace

void StaticInitialization() {
    *discord = nullptr;
}

void GetUserData(const Callback<JsonNode>& callback) {
    // Later calls reuse the client, so the application id is read again after a reset but not
    // before.
    if (!*discord) {
        const int64_t applicationId = Text::ParseInt64(Settings::GetString(ApplicationIdSetting, "0"));
        *discord = Provider<PresenceService>()->CreateClient(applicationId);
    }
    (*discord)->UpdateActivity({.state = "Still Testing", .details = "Bigger Test"}, [callback](int result) {
        if (result != PresenceClient::Success)
            return;
        (*discord)->onCurrentUserUpdate += [callback] { ReportUser(callback); };
        Log::Error("Everything is fine!");
    });
}

} // namespace Ostwick::ODiscord::DiscordController
