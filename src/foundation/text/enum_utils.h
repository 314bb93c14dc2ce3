#pragma once

#include "foundation/math/math_utils.h"

/// Names are those that the enum is registered with. Members come in the order of their values taken as unsigned.
namespace Quarnel::EnumUtils {

template <class T>
concept Enumeration = std::is_enum_v<T>;

namespace Detail {

std::vector<Type::EnumMember> SortedMembers(const Type& type);
std::optional<int64_t> FindMember(const Type& type, std::string_view name, bool ignoreCase);
int64_t Parse(const Type& type, std::string_view text, bool ignoreCase);

} // namespace Detail

template <Enumeration T>
std::vector<T> GetValues() {
    std::vector<T> values;
    for (const Type::EnumMember& member : Detail::SortedMembers(TypeOf<T>()))
        values.push_back(static_cast<T>(member.number));
    return values;
}

template <Enumeration T>
std::vector<std::string> GetNames() {
    std::vector<std::string> names;
    for (const Type::EnumMember& member : Detail::SortedMembers(TypeOf<T>()))
        names.push_back(member.name);
    return names;
}

/// Reads a name, names joined by commas, or a number; anything else is an ArgumentError.
template <Enumeration T>
T EnumFromName(std::string_view name, bool ignoreCase = false) {
    return static_cast<T>(Value(Detail::Parse(TypeOf<T>(), name, ignoreCase)).As<std::underlying_type_t<T>>());
}

/// Reads a single name only; otherwise `result` is 0.
template <Enumeration T>
bool TryParseEnum(std::string_view name, bool ignoreCase, T& result) {
    const std::optional<int64_t> number = Detail::FindMember(TypeOf<T>(), name, ignoreCase);
    result = static_cast<T>(number.value_or(0));
    return number.has_value();
}

/// An empty flag counts as not set.
bool IsFlag(int intVal, Enumeration auto enumFlag) {
    return MathUtils::IsFlag(intVal, static_cast<int>(enumFlag));
}

/// An empty flag counts as set.
template <Enumeration T>
bool IsFlag(T enumValue, T enumFlag) {
    return enumFlag == T() || IsFlag(static_cast<int>(enumValue), enumFlag);
}

int SetFlag(int x, Enumeration auto enumFlag, bool use) {
    return MathUtils::SetFlag(x, static_cast<int>(enumFlag), use);
}

} // namespace Quarnel::EnumUtils
