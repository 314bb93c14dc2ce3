#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// Whole files. What the system refuses is an IoError that names the path.
namespace Zendra::Files {

/// The bytes of a regular file.
std::string Read(const std::filesystem::path& path);

/// Writes the file, and any missing folder above it, for this user alone. Whatever happens, a crash included, the
/// file holds either all of its old bytes or all of the new. A failure, such as a full disk, leaves the old file as
/// it was and no draft beside it.
void Replace(const std::filesystem::path& path, std::string_view bytes);

/// Removes the drafts that a Replace into `folder` left behind when its process was killed, but none that a live
/// process is still writing. Gives how many it removed.
int RemoveDrafts(const std::filesystem::path& folder);

/// The real path of something inside `folder`; neither need exist. A name that is absolute, holds a NUL or leads to
/// nothing inside the folder, by way of symbolic links too, is an ArgumentError.
std::filesystem::path Confine(const std::filesystem::path& folder, std::string_view relativeName);

} // namespace Zendra::Files
