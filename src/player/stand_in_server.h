#pragma once

#include <filesystem>
#include <string>

#include <sys/types.h>

namespace Karvo::Player {

/// The sample's game server, run as a program of its own on a free port of the loopback address. It stops with this
/// object, and also when the game dies, for it stops when its standard input ends.
class StandInServer {
public:
    /// Waits until it listens. An IoError when it cannot be started or stops before it tells its address.
    StandInServer(const std::filesystem::path& program, const std::filesystem::path& dataFolder);
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;
    /// Waits until it has stopped.
    ~StandInServer();

    /// Such as "http://127.0.0.1:40123".
    const std::string& Url() const { return _url; }

private:
    void Stop();

    pid_t _process = -1;
    int _input = -1;
    std::string _url;
};

/// The server program that was built beside the running one.
std::filesystem::path StandInServerProgram();

} // namespace Karvo::Player
