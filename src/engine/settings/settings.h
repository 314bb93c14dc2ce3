#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

/// The user's key-value settings. A key holds one integer, float or text; keys and texts may be any bytes.
/// Changes are saved at the end of the frame and at shutdown. Main thread only.
namespace Zendra::Settings {

/// Loads "settings.json" from `folder`; until then settings live in memory only. A file that cannot be read is
/// reported and set aside under another name, and the settings start empty.
void Open(const std::filesystem::path& folder);

/// Each gives `fallback` when the key is missing or holds another type.
int32_t GetInt(std::string_view key, int32_t fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = {});

void SetInt(std::string_view key, int32_t value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);

bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();

/// Saves pending changes now; false when that fails. A run of failures is logged once, and the changes stay pending:
/// they are tried again with the next change, the next call and at shutdown.
bool Save();

} // namespace Zendra::Settings
