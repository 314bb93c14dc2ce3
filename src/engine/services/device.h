#pragma once

#include <string>

/// What the application tells servers about itself.
namespace Zendra::Device {

std::string PlatformName();
std::string ApplicationVersion();
/// The same in every run on this machine, and of no use for recognising it elsewhere.
std::string UniqueIdentifier();
/// The English name of the language that the user's environment asks for, such as "Russian"; "English" without one.
std::string SystemLanguage();

} // namespace Zendra::Device
