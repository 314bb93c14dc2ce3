#pragma once

#include <string_view>

namespace Zendra::Utf8 {

/// The bytes of the character that `text` starts with; 0 when it is empty or starts with anything ill-formed.
size_t SequenceLength(std::string_view text);

} // namespace Zendra::Utf8
