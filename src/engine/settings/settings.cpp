/*
 * Holds the settings in memory and writes them to one file as a whole. Setters change the map and
 * mark it through MarkChanged; the hooks at the end of a frame and at shutdown then call Save.
 * Open switches to a folder's file, and one that cannot be decoded is moved away before anything
 * could overwrite it.
 */
#include "engine/settings/settings.h"

#include "engine/core/files.h"
#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/settings/settings_format.h"

#include <fmt/format.h>

#include <limits>

namespace Zendra::Settings {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view FileName = "settings.json";
// The last place among the hooks, so that changes made by others are in the same save.
constexpr int AfterOtherHooks = std::numeric_limits<int>::max();

struct Store {
    SettingMap values;
    /// Empty until opened.
    fs::path file;
    /// The file is unreadable and could not be moved, so it must not be replaced.
    bool blocked = false;
    // Memory differs from the file. Unlike saveDue it survives a failed save, which is how a later
    // call knows to try again.
    bool unsaved = false;
    /// Cleared by a failed save too, so that a full disk is not tried in every frame.
    bool saveDue = false;
    bool failureReported = false;
};

PerBoot<Store> store;

void MarkChanged() {
    store->unsaved = true;
    store->saveDue = true;
}

template <class T>
const T* Find(std::string_view key) {
    const auto found = store->values.find(key);
    return found == store->values.end() ? nullptr : std::get_if<T>(&found->second);
}

// Setting an equal value causes no save. A value of another type replaces the old one, since Find
// then gives null.
template <class T>
void Set(std::string_view key, T value) {
    if (const T* held = Find<T>(key); held && *held == value)
        return;
    store->values.insert_or_assign(std::string(key), std::move(value));
    MarkChanged();
}

// Does not follow links, so a dangling link still counts as present and its name as taken.
fs::file_type TypeOf(const fs::path& path) {
    std::error_code shownByType;
    return fs::symlink_status(path, shownByType).type();
}

void SetFileAside(std::string_view reason) {
    const std::string file = store->file.string();
    std::string aside = file + ".unreadable";
    // A rename can replace an existing file, so a free name is sought: ".unreadable", then
    // ".unreadable-2", then ".unreadable-3".
    for (int copy = 2; fs::exists(fs::file_status(TypeOf(aside))); ++copy)
        aside = fmt::format("{}.unreadable-{}", file, copy);

    std::error_code error;
    fs::rename(file, aside, error);
    store->blocked = static_cast<bool>(error);
    const std::string outcome = error ? "nor moved, so no change will be saved" : "and were set aside as " + aside;
    Log::Error(fmt::format("The settings in {} cannot be read {}: {}", file, outcome, reason));
}

void SaveIfDue() {
    if (store->saveDue)
        Save();
}

const FrameHook saveAtFrameEnd(FramePhase::Destruction, SaveIfDue, AfterOtherHooks);
const ShutdownHook saveAtShutdown([] { Save(); }, AfterOtherHooks);

} // namespace

void Open(const fs::path& folder) {
    // Pending changes belong to the file that was open until now, so they are written before the
    // store is replaced.
    Save();
    *store = {.file = folder / FileName};
    // Left by a save that was killed; the file itself is whole.
    Files::RemoveDrafts(folder);
    if (TypeOf(store->file) == fs::file_type::not_found)
        return;
    try {
        // Assigned only once all of it is decoded, so a failure leaves the map empty and not half
        // filled.
        store->values = Decode(Files::Read(store->file));
    } catch (const Error& error) {
        SetFileAside(error.what());
    }
}

int32_t GetInt(std::string_view key, int32_t fallback) {
    const auto* value = Find<int32_t>(key);
    return value ? *value : fallback;
}

float GetFloat(std::string_view key, float fallback) {
    const auto* value = Find<float>(key);
    return value ? *value : fallback;
}

std::string GetString(std::string_view key, std::string_view fallback) {
    const auto* value = Find<std::string>(key);
    return value ? *value : std::string(fallback);
}

void SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}

void SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool HasKey(std::string_view key) {
    return store->values.contains(key);
}

void DeleteKey(std::string_view key) {
    if (store->values.erase(std::string(key)) > 0)
        MarkChanged();
}

void DeleteAll() {
    if (!std::exchange(store->values, {}).empty())
        MarkChanged();
}

bool Save() {
    store->saveDue = false;
    // Before Open there is no file to write, and that is no failure.
    if (!store->unsaved || store->file.empty())
        return true;
    if (store->blocked)
        return false;
    try {
        Files::Replace(store->file, Encode(store->values));
    } catch (const IoError& error) {
        // The flag is reset by the next success, so a new run of failures is logged again.
        if (!std::exchange(store->failureReported, true))
            Log::Error(fmt::format("The settings were not saved. {}", error.what()));
        return false;
    }
    store->unsaved = false;
    store->failureReported = false;
    return true;
}

} // namespace Zendra::Settings
