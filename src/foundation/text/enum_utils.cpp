#include "foundation/text/enum_utils.h"

#include "foundation/collections/array_utils.h"

namespace Quarnel::EnumUtils::Detail {

std::vector<Type::EnumMember> SortedMembers(const Type& type) {
    return ArrayUtils::ToArraySorted(
        type.EnumMembers(), [](const Type::EnumMember& member) { return static_cast<uint64_t>(member.number); });
}

std::optional<int64_t> FindMember(const Type& type, std::string_view name, bool ignoreCase) {
    for (const Type::EnumMember& member : SortedMembers(type)) {
        if (ignoreCase ? Text::EqualsIgnoreCase(member.name, name) : member.name == name)
            return member.number;
    }
    return std::nullopt;
}

int64_t Parse(const Type& type, std::string_view text, bool ignoreCase) {
    if (const auto number = Text::TryParseInt64(text))
        return *number;
    int64_t combined = 0;
    for (const std::string& name : Text::Split(text, ',')) {
        const std::optional<int64_t> number = FindMember(type, Text::Trim(name), ignoreCase);
        if (!number)
            throw ArgumentError(fmt::format("\"{}\" is no member of {}.", name, type.Name()));
        combined |= *number;
    }
    return combined;
}

} // namespace Quarnel::EnumUtils::Detail
