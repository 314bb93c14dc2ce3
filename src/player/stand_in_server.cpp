/*
 * Runs a server as a child process tied to this one by two pipes. The constructor spawns it, reads
 * its address from the first line of its output and keeps the writing end of its input open;
 * closing that end, which the kernel also does when this process dies, is the child's sign to
 * stop. Stop serves both the destructor and a start that failed halfway.
 */
#include "player/stand_in_server.h"

#include "foundation/prelude.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Karvo::Player {
namespace {

struct Pipe {
    Pipe() {
        // Close-on-exec keeps these descriptors out of the child. Were it to inherit the writing
        // end of its own input, that input would never end.
        if (pipe2(ends, O_CLOEXEC) != 0)
            throw IoError(fmt::format("A pipe cannot be made: {}.", std::strerror(errno)));
    }
    ~Pipe() {
        for (const int end : ends) {
            if (end >= 0)
                close(end);
        }
    }
    // Passes the descriptor's ownership to the caller; the -1 left behind makes the destructor
    // skip it.
    int Take(int index) { return std::exchange(ends[index], -1); }

    int ends[2] = {-1, -1};
};

// Returns what it has, perhaps nothing, when the stream ends or fails before a newline. An
// interrupted read is repeated.
std::string ReadLine(int descriptor) {
    std::string line;
    char byte = 0;
    while (true) {
        const ssize_t count = read(descriptor, &byte, 1);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0 || byte == '\n')
            return line;
        line += byte;
    }
}

} // namespace

StandInServer::StandInServer(const std::filesystem::path& program, const std::filesystem::path& dataFolder) {
    Pipe input;
    Pipe output;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates at the standard numbers do not carry the close-on-exec flag, so they alone
    // survive into the program.
    posix_spawn_file_actions_adddup2(&actions, input.ends[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.ends[1], STDOUT_FILENO);
    const std::string programText = program.string();
    const std::string dataText = dataFolder.string();
    std::vector<char*> arguments = {const_cast<char*>(programText.c_str()), const_cast<char*>("--data"),
                                    const_cast<char*>(dataText.c_str()), const_cast<char*>("--until-input-ends"),
                                    nullptr};
    const int failure = posix_spawn(&_process, programText.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0)
        throw IoError(fmt::format("{} cannot be started: {}.", programText, std::strerror(failure)));

    _input = input.Take(1);
    const int reading = output.Take(0);
    // Must precede the read: with a writing end still open here, a child that died silently would
    // leave ReadLine waiting forever.
    close(output.Take(1));
    _url = ReadLine(reading);
    close(reading);
    if (!_url.starts_with("http://")) {
        // A constructor that throws gets no destructor call, so the child has to be ended and
        // reaped here.
        Stop();
        throw IoError(fmt::format("{} stopped before it told its address.", programText));
    }
    Log::Info(fmt::format("The game server listens at {}.", _url));
}

StandInServer::~StandInServer() {
    Stop();
}

// Can be called twice, since both members go back to -1. The wait reaps the child and is repeated
// when a signal interrupts it.
void StandInServer::Stop() {
    if (_input >= 0)
        close(std::exchange(_input, -1));
    if (_process > 0) {
        kill(_process, SIGTERM);
        int status = 0;
        while (waitpid(_process, &status, 0) < 0 && errno == EINTR) {
        }
        _process = -1;
    }
}

std::filesystem::path StandInServerProgram() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "karvo-server";
}

} // namespace Karvo::Player
