#pragma once

#include <filesystem>
#include <string_view>

namespace Zendra::Testing {

/// A new, empty folder that is removed with all that it holds.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& Path() const { return _path; }
    /// Makes the folders that `name` needs; returns the file's path.
    std::filesystem::path Write(const std::filesystem::path& name, std::string_view bytes) const;

private:
    std::filesystem::path _path;
};

} // namespace Zendra::Testing
