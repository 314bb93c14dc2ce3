#pragma once

#include <string>
#include <string_view>

/// How scalars are spelt in JSON text.
namespace Zendra::JsonText {

/// The fewest digits that read back exactly; "null" for what is not finite.
void AppendReal(std::string& out, double value);
void AppendString(std::string& out, std::string_view text);

} // namespace Zendra::JsonText
