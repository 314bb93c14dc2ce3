#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace Zendra::Testing {

/// A file system of a few pages mounted on a folder, seen by this thread alone, to show what a full disk does. It
/// needs root and leave to make a mount namespace; without them `Refusal` tells why there is none.
class SmallDisk {
public:
    /// Makes the folder if needed.
    SmallDisk(std::filesystem::path folder, size_t bytes);
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk();

    /// Empty when mounted.
    const std::string& Refusal() const { return _refusal; }
    /// Takes all the free space but about `spareBytes` with one file, and gives its path.
    std::filesystem::path Fill(size_t spareBytes = 0) const;

private:
    std::filesystem::path _folder;
    std::string _refusal;
};

} // namespace Zendra::Testing
