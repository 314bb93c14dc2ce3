/*
 * Keeps the profile in per-boot state and sends both kinds of server reply through `Update`, which
 * replaces or merges the data, tells the listeners of a merge and writes the settings. `Init`
 * connects the replies, and `Load` is a separate call that brings back the stored text. Whatever
 * `Update` accepts is saved before it returns or throws.
 */
#include "net/data/profile3.h"

#include "engine/settings/settings.h"
#include "net/common/redaction.h"
#include "net/common/subscriber_table.h"
#include "net/server/client.h"

namespace Karvo::Data::Profile3 {
namespace {

using Quarnel::Server::Client;
using Quarnel::Server::Result;

struct State {
    bool initialized = false;
    Listener changed;
    Net::SubscriberTable<std::string, JsonNode> changedListeners;
    JsonNode data = JsonNode::NewObject();
};

PerBoot<State> state;

bool CheckIsObject(const JsonNode& profile) {
    if (!profile.IsObject())
        Log::Error("A profile that is not a JSON object was ignored.");
    return profile.IsObject();
}

/// A boolean, an array or an object counts as changed whenever it arrives.
bool IsUnchanged(const JsonNode& current, const JsonNode& received) {
    // A key that is not stored yet counts as changed too, since `current` is then absent.
    return !current.IsAbsent() && !current.IsBool() && !current.IsArray() && !current.IsObject() && current == received;
}

// Compares every member before it stores one, and returns those that differ. With a = 1 and b = 2
// stored, receiving a = 1 and b = 3 sets and returns b alone.
std::vector<JsonMember> Merge(const JsonNode& changes) {
    std::vector<JsonMember> changed = changes.Members();
    std::erase_if(changed,
                  [](const JsonMember& member) { return IsUnchanged(state->data.Find(member.key), member.value); });
    for (const auto& [key, value] : changed)
        state->data.Set(key, value);
    return changed;
}

void Receive(const Result& result, bool clear) {
    // The reply goes through `Redact` first, because it can carry tokens beside the profile.
    Log::Info(Format("Profile listener:{0}", Net::Redact(result.Node())));
    Update(result.Node(), clear);
}

const StartupHook startup(StartupPhase::BeforeSplashScreen, &Initialize);

const auto registered = StaticClass("Karvo.Data.Profile3")
                            .Method("Initialize", &Initialize)
                            .Property(
                                "SELECTED_CHARACTER", +[] { return SELECTED_CHARACTER; })
                            .Property(
                                "SELECTED_VEHICLE", +[] { return SELECTED_VEHICLE; })
                            .Property(
                                "PROFILE_KEY", +[] { return PROFILE_KEY; })
                            .Property(
                                "SEPARATOR", +[] { return std::string{SEPARATOR}; })
                            .Property("Initialized", &Initialized, &SetInitialized)
                            .Property(
                                "Changed", &Changed, +[](const Listener& listeners) { Changed() = listeners; })
                            .Method("Init", &Init)
                            .Method("OnDataAll", &OnDataAll)
                            .Method("OnDataChanges", &OnDataChanges)
                            .Method("Load", &Load)
                            .Method("Save", &Save)
                            .Method("Get", &Get)
                            .Method("Update", &Update)
                            .Method("AddChangedListener", &AddChangedListener)
                            .Method("RemoveChangedListener", &RemoveChangedListener);

} // namespace

// Drops the listeners and the flag along with the data, so they have to be added again afterwards.
void Initialize() {
    *state = {};
}

void Init() {
    Client::AddResponseListener("profile_all", &OnDataAll);
    Client::AddResponseListener("profile", &OnDataChanges);
}

void OnDataAll(const Ref<Result>& result) {
    Receive(*result, true);
}

void OnDataChanges(const Ref<Result>& result) {
    Receive(*result, false);
}

bool Initialized() {
    return state->initialized;
}

void SetInitialized(bool initialized) {
    state->initialized = initialized;
}

void Load() {
    const std::string stored = Settings::GetString(PROFILE_KEY);
    if (stored.empty())
        return;
    if (const JsonNode profile = JsonNode::Parse(stored); CheckIsObject(profile))
        state->data = profile;
}

void Save() {
    Settings::SetString(PROFILE_KEY, state->data.ToString());
}

JsonNode Get(std::string_view key) {
    return state->data[key];
}

void Update(const JsonNode& value, bool clear) {
    if (!CheckIsObject(value))
        return;
    try {
        if (clear) {
            state->data = value;
        } else {
            // `Merge` has stored all the new values before the first listener runs, so a listener
            // that calls `Get` for another key of the same reply sees the new value there. The
            // loop walks the returned list and not the profile, so a listener may also update the
            // profile.
            for (const auto& [key, stored] : Merge(value)) {
                state->changed(key, stored);
                // The table hands out the subscribers of this moment, so a listener that is added
                // or removed during the call counts from the next lookup on.
                state->changedListeners[key](key, stored);
            }
        }
    } catch (...) {
        // A listener that throws ends the reporting, but the merged values are already in memory.
        // They are saved here so that the settings agree with them, and the exception then goes on
        // to the caller.
        Save();
        throw;
    }
    Save();
}

Listener& Changed() {
    return state->changed;
}

void AddChangedListener(const std::string& key, const Listener& listener) {
    // Without this, adding the same listener twice would make it run twice for each change.
    RemoveChangedListener(key, listener);
    state->changedListeners.Add(key, listener);
}

void RemoveChangedListener(const std::string& key, const Listener& listener) {
    state->changedListeners.Remove(key, listener);
}

} // namespace Karvo::Data::Profile3
