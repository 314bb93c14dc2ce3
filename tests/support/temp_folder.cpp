/*
 * Gives a test a folder of its own on the real file system. The folder gets a unique name when the
 * object is made, files are written below it with their parent folders, and the destructor deletes
 * the whole tree. Failures to create or write throw, while a failed removal is passed over.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace Zendra::Testing {

TempFolder::TempFolder() {
    // `mkdtemp` replaces the six X in place, so it needs the string's own buffer, and `name` holds
    // the real path afterwards.
    std::string name = std::filesystem::temp_directory_path() / "karvo-XXXXXX";
    if (!mkdtemp(name.data()))
        throw std::runtime_error("Cannot make " + name);
    // Resolves symbolic links in the temporary path, so that it compares equal to paths resolved
    // elsewhere.
    _path = std::filesystem::canonical(name);
}

TempFolder::~TempFolder() {
    // With an error code `remove_all` reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::filesystem::path TempFolder::Write(const std::filesystem::path& name, std::string_view bytes) const {
    // `name` has to be relative: joining an absolute path would drop `_path`. An existing file is
    // overwritten.
    std::filesystem::path path = _path / name;
    std::filesystem::create_directories(path.parent_path());
    // The flush is part of the condition, so an error that shows up when the buffer is written out
    // is caught too. The file is closed before the path is returned.
    if (std::ofstream file(path, std::ios::binary); !(file << bytes << std::flush))
        throw std::runtime_error("Cannot write " + path.string());
    return path;
}

} // namespace Zendra::Testing
