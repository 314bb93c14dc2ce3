/*
 * Reads and replaces whole files through POSIX calls, and keeps relative names inside a folder.
 * Replace writes a draft beside the target, syncs it, renames it over the target and then syncs
 * the folder. RemoveDrafts deletes drafts that no writer holds; the two agree through the draft's
 * name and an flock on it. Confine works on paths alone, and its result can be handed to Read or
 * Replace. Failures mostly end in Fail, which turns errno into an IoError.
 */
#include "engine/core/files.h"

#include "engine/core/errors.h"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zendra::Files {
namespace {

namespace fs = std::filesystem;

constexpr size_t ReadChunkBytes = 16384;
/// Replace holds a lock on its draft until the rename, so a draft that can be locked has no writer.
constexpr std::string_view DraftPrefix = ".draft-";
// mkostemp fills in the six X in place, so a draft's name keeps this length, which RemoveDrafts
// checks along with the prefix.
constexpr std::string_view DraftPattern = ".draft-XXXXXX";

// Owns one open file and closes it at the end of the scope, which also drops its flock. A negative
// number, from a failed open, is kept for the caller to test and not closed.
class Descriptor {
public:
    explicit Descriptor(int number) : _number(number) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (_number >= 0)
            close(_number);
    }

    operator int() const { return _number; }

private:
    int _number;
};

// The default `code` is read at the call, so nothing that may change errno can come between the
// failure and this.
[[noreturn]] void Fail(std::string_view action, const fs::path& path, int code = errno) {
    throw IoError(fmt::format("Cannot {} {}: {}.", action, path.string(), std::generic_category().message(code)));
}

/// Makes the entries of a folder durable. Not every file system can, and what is in them is whole either way.
void SyncFolder(const fs::path& folder) {
    if (const Descriptor entries(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); entries >= 0)
        fsync(entries);
}

/// What goes wrong here shows when the file is made.
void MakePrivateFolders(const fs::path& folder) {
    fs::path partial;
    for (const fs::path& name : folder) {
        // For "a/b" this syncs "." after making "a", then "a" after making "a/b".
        const fs::path above = partial.empty() ? "." : partial;
        partial /= name;
        // A folder that exists already fails here too, and the walk just goes on.
        if (mkdir(partial.c_str(), S_IRWXU) == 0)
            SyncFolder(above);
    }
}

bool WriteAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(file, bytes.data(), bytes.size());
        // A write may take only part of the bytes; the next round sends the rest.
        if (written >= 0)
            bytes.remove_prefix(written);
        else if (errno != EINTR)
            return false;
    }
    return true;
}

fs::path RealPath(const fs::path& path) {
    std::error_code error;
    fs::path real = fs::weakly_canonical(fs::absolute(path), error);
    if (error)
        Fail("resolve", path, error.value());
    // A path that ends in a slash has no file name; dropping the slash lets Confine compare roots
    // step by step.
    return real.has_filename() ? real : real.parent_path();
}

} // namespace

std::string Read(const fs::path& path) {
    // Without blocking, or opening a pipe would wait for a writer.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status = {};
    // Asks the open descriptor, not the path, so the check and the reading concern the same file.
    if (file < 0 || fstat(file, &status) != 0)
        Fail("read", path);
    if (!S_ISREG(status.st_mode))
        throw IoError(fmt::format("Cannot read {}: it is not a regular file.", path.string()));

    std::string bytes;
    // Only a hint: the loop reads until the end, whatever size was reported.
    bytes.reserve(status.st_size);
    std::array<char, ReadChunkBytes> chunk;
    while (const ssize_t count = read(file, chunk.data(), chunk.size())) {
        if (count > 0)
            bytes.append(chunk.data(), count);
        else if (errno != EINTR)
            Fail("read", path);
    }
    return bytes;
}

void Replace(const fs::path& path, std::string_view bytes) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : ".";
    MakePrivateFolders(folder);

    // In the target's own folder, since rename cannot cross file systems.
    std::string draft = folder / DraftPattern;
    const Descriptor file(mkostemp(draft.data(), O_CLOEXEC));
    if (file < 0)
        Fail("write", path);
    // The order matters: locked before any byte is written, so RemoveDrafts leaves it alone, and
    // synced before the rename, so the final name never leads to bytes that a crash could lose.
    if (flock(file, LOCK_EX | LOCK_NB) != 0 || !WriteAll(file, bytes) || fsync(file) != 0 ||
        rename(draft.c_str(), path.c_str()) != 0) {
        // Saved first, because unlink may overwrite errno.
        const int code = errno;
        unlink(draft.c_str());
        Fail("write", path, code);
    }

    SyncFolder(folder);
}

int RemoveDrafts(const fs::path& folder) {
    std::error_code unreadable;
    int removed = 0;
    // A folder that cannot be listed ends the loop at once and gives 0.
    for (fs::directory_iterator entry(folder, unreadable); !unreadable && entry != fs::directory_iterator();
         entry.increment(unreadable)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with(DraftPrefix) || name.size() != DraftPattern.size())
            continue;
        const fs::path& path = entry->path();
        const Descriptor draft(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        // `opened` is the locked file and `named` is what the name leads to now; they differ if
        // the name was reused in between.
        struct stat opened = {};
        struct stat named = {};
        // The same file still under that name, and no writer holds it.
        if (draft >= 0 && flock(draft, LOCK_EX | LOCK_NB) == 0 && fstat(draft, &opened) == 0 &&
            lstat(path.c_str(), &named) == 0 && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev &&
            S_ISREG(named.st_mode) && unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

fs::path Confine(const fs::path& folder, std::string_view relativeName) {
    // C calls stop at a NUL, so the system would see a shorter name than the one checked here.
    if (relativeName.find('\0') != std::string_view::npos)
        throw ArgumentError("A file name holds a NUL byte.");
    const auto refusal = [&] {
        return ArgumentError(fmt::format("\"{}\" is not inside the folder {}.", relativeName, folder.string()));
    };
    // Folds the dots first: "a/../b" becomes "b", while "a/../../b" becomes "../b" and is refused.
    const fs::path name = fs::path(relativeName).lexically_normal();
    if (name.empty() || name.is_absolute() || *name.begin() == "..")
        throw refusal();

    const fs::path root = RealPath(folder / ".");
    fs::path real = RealPath(root / name);
    // Both paths have their links resolved, so a link out of the folder shows as a leading "..". A
    // result of "." is the folder itself.
    const fs::path inside = real.lexically_relative(root);
    if (inside == "." || *inside.begin() == "..")
        throw refusal();

    // A link that is still in the real path dangles, so it could lead anywhere.
    fs::path partial = root;
    for (const fs::path& step : inside) {
        partial /= step;
        if (std::error_code missing; fs::is_symlink(partial, missing))
            throw refusal();
    }
    return real;
}

} // namespace Zendra::Files
