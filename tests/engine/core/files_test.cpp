/*
 * Exercises file helpers on real temporary folders: replacing a file as a whole, removing
 * abandoned drafts, reading, and keeping a name inside a folder. The cases lean on POSIX behaviour
 * such as permissions, flock, pipes and symbolic links. What a refused call leaves on the disk is
 * checked as well as the error.
 */
#include "engine/core/files.h"

#include "engine/core/errors.h"
#include "support/temp_folder.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zendra {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

TEST(Files, ReplaceIsPrivateAndLeavesNoDraft) {
    const Testing::TempFolder temp;
    const fs::path path = temp.Path() / "a/b/file";
    // The zero byte and 0xFF show that contents are treated as bytes; the s suffix keeps the zero
    // from ending the literal.
    const std::string bytes = std::string(100'000, 'x') + "\0\xFF"s;
    Files::Replace(path, "old");
    Files::Replace(path, bytes);
    EXPECT_EQ(Files::Read(path), bytes);
    // The file is readable and writable by its owner alone, and the folder that Replace had to
    // create is open to its owner alone.
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(path.parent_path()).permissions(), fs::perms::owner_all);

    EXPECT_THROW(Files::Replace(path.parent_path(), "over a folder"), IoError);
    // The three entries are a, a/b and the file, so neither the successful calls nor the failed
    // one left a draft.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(temp.Path()), {}), 3);
}

// A writer holds a lock on its draft, and a lock vanishes with its process, so an unlocked draft
// is an abandoned one.
TEST(Files, RemoveDraftsTakesOnlyThoseThatNoWriterHolds) {
    const Testing::TempFolder temp;
    const fs::path live = temp.Write(".draft-Live00", "being written");
    const fs::path dead = temp.Write(".draft-Dead00", "left by a kill");
    // None of these is a draft: the suffix must have exactly six characters, the leading dot must
    // be there, and a folder or a link does not count even under a fitting name.
    const std::vector<fs::path> others = {temp.Write("file", ""),           temp.Write(".draft-", ""),
                                          temp.Write(".draft-Longer0", ""), temp.Write("draft-Plain0", ""),
                                          temp.Path() / ".draft-Folder",    temp.Path() / ".draft-Link00"};
    fs::create_directory(others[4]);
    fs::create_symlink(live, others[5]);
    // flock belongs to the opened file and not to the process, so this lock also stands against a
    // second open within the same test.
    const int writer = open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(writer, LOCK_EX), 0);

    EXPECT_EQ(Files::RemoveDrafts(temp.Path()), 1);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    // symlink_status looks at the link itself; exists on the plain path would follow it to the
    // live draft.
    for (const fs::path& other : others)
        EXPECT_TRUE(fs::exists(fs::symlink_status(other))) << other;

    // Closing the descriptor drops the lock, and the same draft is now taken.
    close(writer);
    EXPECT_EQ(Files::RemoveDrafts(temp.Path()), 1);
    EXPECT_FALSE(fs::exists(live));
    EXPECT_EQ(Files::RemoveDrafts(temp.Path() / "missing"), 0);
}

TEST(Files, ReadNamesWhatIsNoFile) {
    const Testing::TempFolder temp;
    // Opening a pipe for reading normally waits for a writer, so a Read that did not guard against
    // this would hang here.
    ASSERT_EQ(mkfifo((temp.Path() / "pipe").c_str(), S_IRWXU), 0);
    for (const fs::path& path : {temp.Path(), temp.Path() / "missing", temp.Path() / "pipe"})
        EXPECT_THAT([&] { Files::Read(path); }, testing::ThrowsMessage<IoError>(testing::HasSubstr(path.string())));
}

// Confine joins a name to a folder, resolves links and refuses any result outside the folder.
TEST(Files, ConfineKeepsNamesInsideTheFolder) {
    const Testing::TempFolder temp;
    const fs::path file = temp.Write("root/sub/file", "");
    const fs::path root = temp.Path() / "root";
    // root2 begins with the same letters as root, so comparing the paths as plain text would take
    // it for inside.
    temp.Write("root2/secret", "");
    fs::create_symlink("sub", root / "in");
    fs::create_symlink("../root2", root / "out");
    fs::create_symlink("../nothing", root / "dangling");
    fs::create_symlink("root", temp.Path() / "alias");

    // The root is itself given through a link, and the result is the resolved path. Dots and links
    // are fine as long as they end inside.
    for (const char* name : {"sub/file", "./sub/../sub//file", "in/file"})
        EXPECT_EQ(Files::Confine(temp.Path() / "alias/", name), file) << name;
    // Neither the folder nor the file has to exist, and ..b is an ordinary name.
    EXPECT_EQ(Files::Confine(root / "new", "a/..b"), root / "new/a/..b");
    // An absolute path is refused even if it points inside, as is a name with a zero byte. A link
    // out is caught also for a file that does not exist yet, behind a missing folder, or when its
    // target is missing.
    for (const std::string& name : {""s, "."s, file.string(), "sub\0x"s, "../root2/secret"s, "sub/../../x"s,
                                    "out/secret"s, "out/new"s, "missing/../out/secret"s, "dangling"s, "dangling/x"s})
        EXPECT_THROW(Files::Confine(root, name), ArgumentError) << name;
}

} // namespace
} // namespace Zendra
