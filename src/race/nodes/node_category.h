#pragma once

#include <string_view>

namespace Karvo::Track {

/// Where the track and racer nodes are listed.
inline constexpr std::string_view NodeCategory = "_Karvo/Track";

} // namespace Karvo::Track
