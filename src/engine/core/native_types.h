#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

// What the compiler's own type information tells of a class, so that no registration has to repeat it.
namespace Zendra {

/// The C++ name with "." in place of "::".
std::string NativeName(const std::type_info& type);

/// A dotted name without its namespace; type arguments stay as they are.
std::string_view ShortTypeName(std::string_view fullName);

struct NativeBase {
    const std::type_info* type;
    /// The base begins where the derived object begins.
    bool leads;
};

/// The direct bases in declaration order.
std::vector<NativeBase> NativeBases(const std::type_info& type);

} // namespace Zendra
