#pragma once

#include "net/server/result.h"

/// The player's profile as one JSON object, fed by the server's replies and stored in the settings. It starts empty:
/// the stored one shows only after `Load`.
namespace Karvo::Data::Profile3 {

inline constexpr std::string_view SELECTED_CHARACTER = "SelectedCharacterId";
inline constexpr std::string_view SELECTED_VEHICLE = "SelectedVehicleId";
inline constexpr std::string_view PROFILE_KEY = "Profile";
inline constexpr char SEPARATOR = ':';

using Listener = Callback<std::string, JsonNode>;

void Initialize();
/// Starts listening to the replies' "profile_all" and "profile".
void Init();
/// A reply's "profile_all": the whole profile, replaced without a word.
void OnDataAll(const Ref<Quarnel::Server::Result>& result);
/// A reply's "profile": the keys that changed.
void OnDataChanges(const Ref<Quarnel::Server::Result>& result);

bool Initialized();
void SetInitialized(bool initialized);

/// A FormatError for stored text that is not JSON. That, and text that is not an object, changes nothing.
void Load();
void Save();
JsonNode Get(std::string_view key);
/// Replaces the profile silently, or merges `value` into it and reports each changed key; then saves.
void Update(const JsonNode& value, bool clear);

/// Hears of every changed key, before that key's listeners.
Listener& Changed();
/// A listener that the key has already moves to the end.
void AddChangedListener(const std::string& key, const Listener& listener);
void RemoveChangedListener(const std::string& key, const Listener& listener);

} // namespace Karvo::Data::Profile3
