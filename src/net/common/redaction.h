#pragma once

#include "foundation/prelude.h"

/// What the log may show of a message: all but its top-level server token and access tokens. Nothing here fails on
/// bad input or changes it.
namespace Karvo::Net {

/// Also looks into a JSON string that holds an object's text.
std::string Redact(const JsonNode& data, int indent = 0);
/// Text that is not JSON is shown as it is, unless it speaks of a token.
std::string RedactText(std::string_view text, int indent = 0);

} // namespace Karvo::Net
