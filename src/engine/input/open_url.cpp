/*
 * Hands a URL to xdg-open in a child process and returns without waiting for it to finish. Text
 * that does not start with a scheme is refused before anything is spawned.
 */
#include "engine/input/open_url.h"

#include "engine/core/errors.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Zendra {
namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// With a scheme in front, the opener cannot take it for an option.
bool IsUrl(std::string_view text) {
    const size_t colon = text.find(':');
    const auto inScheme = [](char c) {
        return IsLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    };
    // Finding a colon also proves the text is not empty, which front() needs. ":x" fails because
    // its first character is no letter.
    return colon != std::string_view::npos && IsLetter(text.front()) &&
           std::ranges::all_of(text.substr(0, colon), inScheme) &&
           std::ranges::none_of(text, [](unsigned char c) { return c < ' '; });
}

} // namespace

void OpenUrl(std::string_view url) {
    if (!IsUrl(url))
        throw ArgumentError(fmt::format("\"{}\" is not a URL.", url));

    std::string opener = "xdg-open";
    // The argument array needs writable, null-terminated strings, which a string_view does not
    // promise.
    std::string address(url);
    char* const arguments[] = {opener.data(), address.data(), nullptr};

    // A browser outlives the game, and must not hold its sockets open.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Closes descriptors 3 and up in the child; the standard three stay open.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t child = 0;
    const int error = posix_spawnp(&child, opener.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw IoError(fmt::format("Cannot open \"{}\": {}: {}", url, opener, std::generic_category().message(error)));
    // Reaps the child when it exits, so that it does not remain a zombie.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
}

} // namespace Zendra
