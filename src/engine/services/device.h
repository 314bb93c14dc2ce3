#pragma once

#include <string>

/// What the application tells servers about itself.
namespace Zendra::Device {

std::string PlatformName();
std::string ApplicationVersion();
/// The English name of the language that the user's environment asks for, such as "Russian"; "English" without one.
std::string SystemLanguage();

} // namespace Zendra::Device
