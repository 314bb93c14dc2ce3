#pragma once

#include <string_view>

namespace Zendra {

/// Hands the address to the desktop's opener, as one argument and through no shell, and does not wait for it.
/// A text that does not begin with a scheme is an ArgumentError; a missing opener is an IoError.
void OpenUrl(std::string_view url);

} // namespace Zendra
