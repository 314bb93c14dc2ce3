/*
 * Reads class names and direct bases out of the C++ runtime's type information, as laid out by the
 * Itanium ABI. NativeName demangles a name and rewrites it with dots, the form that ShortTypeName
 * cuts down. NativeBases reads the ABI's own type_info subclasses.
 */
#include "engine/core/native_types.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <span>

namespace Zendra {
namespace {

void Replace(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::string NativeName(const std::type_info& type) {
    // The demangler allocates with malloc, hence std::free; it gives null on failure, and the
    // mangled name is used instead.
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           std::free);
    std::string name = demangled ? demangled.get() : type.name();
    // Goes first, as the later steps would change the "::" and " >" that it looks for.
    Replace(name, "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "string");
    Replace(name, "(anonymous namespace)::", "");
    Replace(name, "::", ".");
    Replace(name, " >", ">");
    return name;
}

std::string_view ShortTypeName(std::string_view fullName) {
    // Looks only before the first "<", so "A.B<C.D>" gives "B<C.D>".
    const size_t dot = fullName.substr(0, fullName.find('<')).rfind('.');
    return dot == std::string_view::npos ? fullName : fullName.substr(dot + 1);
}

std::vector<NativeBase> NativeBases(const std::type_info& type) {
    // This kind of type has a single, public, non-virtual base at offset 0, so it leads.
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type))
        return {{single->__base_type, true}};

    std::vector<NativeBase> bases;
    if (const auto* several = dynamic_cast<const abi::__vmi_class_type_info*>(&type)) {
        const abi::__base_class_type_info* first = several->__base_info;
        // For a virtual base the offset is no position in the object, so it never counts as
        // leading.
        for (const auto& base : std::span(first, several->__base_count))
            bases.push_back({base.__base_type, !base.__is_virtual_p() && base.__offset() == 0});
    }
    return bases;
}

} // namespace Zendra
