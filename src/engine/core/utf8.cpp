/*
 * Measures the leading character of a UTF-8 text with ICU, whose negative result for truncated or
 * ill-formed bytes becomes 0.
 */
#include "engine/core/utf8.h"

#include <unicode/utf8.h>

#include <algorithm>

namespace Zendra::Utf8 {

size_t SequenceLength(std::string_view text) {
    if (text.empty())
        return 0;
    const size_t available = std::min<size_t>(text.size(), U8_MAX_LENGTH);
    size_t length = 0;
    UChar32 character = 0;
    U8_NEXT(text, length, available, character);
    return character < 0 ? 0 : length;
}

} // namespace Zendra::Utf8
