#pragma once

#include "foundation/prelude.h"

namespace Ostwick::ODiscord::DiscordController {

/// The stored setting that holds the application's id, as decimal text.
inline constexpr std::string_view ApplicationIdSetting = "DiscordApplicationId";

void StaticInitialization();
/// Sets the activity; if that succeeds, `callback` gets {"id", "name", "avatar"} at every update of the user from
/// then on.
void GetUserData(const Callback<JsonNode>& callback);

} // namespace Ostwick::ODiscord::DiscordController
