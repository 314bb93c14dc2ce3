#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Zendra {

/// Where the content of one key is.
struct ContentLocation {
    /// What a remote catalog says of a file.
    struct Remote {
        std::string url;
        int64_t size = 0;
        std::string sha256;

        bool operator==(const Remote&) const = default;
        bool Matches(std::string_view bytes) const;
    };

    std::string primaryKey;
    /// In the content folder or, for remote content, in the download cache.
    std::filesystem::path file;
    std::optional<Remote> remote;

    bool operator==(const ContentLocation&) const = default;
    /// Downloaded content holds graphs, which are code: its bytes are checked at every read.
    std::string Read() const;
    /// False for remote content that is missing from the cache or damaged there.
    bool IsOnDevice() const;
};

namespace Content {

/// Lists its key. If the key led elsewhere, what was loaded under it lives on with those who hold it.
void AddLocation(ContentLocation location);
std::optional<ContentLocation> Locate(std::string_view key);
bool HasRemoteContent();

} // namespace Content
} // namespace Zendra
