#pragma once

#include "support/temp_folder.h"

#include <string>

namespace Karvo::Testing {

struct PlayerRun {
    int exitCode;
    std::string output;
    std::string log;
};

/// Runs the real program with a data folder below `folder`. `prefix` goes before it in the shell command.
PlayerRun RunPlayer(const Zendra::Testing::TempFolder& folder, std::string_view arguments,
                    std::string_view prefix = {});

} // namespace Karvo::Testing
