/*
 * Runs the program through the shell from inside the folder, so relative paths in the arguments
 * start there, and reads its two output streams back from files once it has ended.
 */
#include "player/player_run.h"

#include "engine/core/files.h"

#include <sys/wait.h>

#include <fmt/format.h>

namespace Karvo::Testing {

PlayerRun RunPlayer(const Zendra::Testing::TempFolder& folder, std::string_view arguments, std::string_view prefix) {
    const std::string command = fmt::format("cd '{}' && {} '{}' --data data {} >output 2>log", folder.Path().string(),
                                            prefix, KARVO_PROGRAM, arguments);
    const int status = std::system(command.c_str());
    // A shell ended by a signal has no exit code, hence -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Zendra::Files::Read(folder.Path() / "output"),
            Zendra::Files::Read(folder.Path() / "log")};
}

} // namespace Karvo::Testing
