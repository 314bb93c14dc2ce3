/*
 * Mounts a tiny tmpfs on a folder so that a test can run into a really full disk. The constructor
 * first detaches the calling thread from the shared mount table and then mounts; if either step
 * fails, it keeps the reason as text instead of throwing. That text doubles as the state: the
 * destructor unmounts when it is empty. Filling the disk writes real bytes until the kernel
 * reports no space, then trims the file to give some back.
 */
#include "support/small_disk.h"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <stdexcept>
#include <sys/mount.h>
#include <unistd.h>

namespace Zendra::Testing {
namespace {

// Reads `errno`, so it has to run before another library call can overwrite the value.
std::string LastError() {
    return std::generic_category().message(errno);
}

} // namespace

SmallDisk::SmallDisk(std::filesystem::path folder, size_t bytes) : _folder(std::move(folder)) {
    std::filesystem::create_directories(_folder);
    // A mount namespace of this thread's own: nobody else sees the disk, and it goes with the process.
    if (unshare(CLONE_NEWNS) != 0) {
        _refusal = "A full disk needs a mount namespace of its own, which needs root: " + LastError();
        return;
    }
    // A fresh namespace may still share mount events with the one it was copied from, so the whole
    // tree is made private first. Without that, the tmpfs could show up outside. If this step
    // fails, `||` skips the mount.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("small-disk", _folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
              fmt::format("size={},mode=0700", bytes).c_str()) != 0)
        _refusal = "A small file system cannot be mounted here: " + LastError();
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH takes the disk out of the tree even while a file on it is still open. The folder
    // itself stays.
    if (_refusal.empty())
        umount2(_folder.c_str(), MNT_DETACH);
}

std::filesystem::path SmallDisk::Fill(size_t spareBytes) const {
    const std::filesystem::path path = _folder / "filler";
    // O_EXCL makes a second call throw while the first filler file still exists.
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0)
        throw std::runtime_error("Cannot make " + path.string() + ": " + LastError());
    // Real zero bytes are written because merely extending a file would leave a hole that takes no
    // space.
    const std::array<char, 4096> page = {};
    off_t size = 0;
    // Goes on after a short or an interrupted write and ends at the first other error.
    for (ssize_t written = 0; (written = write(file, page.data(), page.size())) > 0 || errno == EINTR;)
        size += written > 0 ? written : 0;
    // Taken at once, since `ftruncate` and `close` may change `errno`.
    const bool full = errno == ENOSPC;
    // The `min` keeps the length from going below zero. With 65536 bytes written and 10000 to
    // spare, 55536 are kept; with 100000 to spare, 0. Space comes back in whole pages: at 4096
    // bytes each, 55536 bytes still hold 14 of the 16 pages, so 8192 bytes become free.
    const off_t kept = size - std::min<off_t>(size, static_cast<off_t>(spareBytes));
    const bool cut = ftruncate(file, kept) == 0;
    close(file);
    if (!full || !cut)
        throw std::runtime_error("Cannot fill " + _folder.string() + ": " + LastError());
    return path;
}

} // namespace Zendra::Testing
