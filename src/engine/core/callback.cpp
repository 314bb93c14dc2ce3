/*
 * Keeps the subscribers of a delegate behind one reference and gives every form of it as a span of
 * entries. Changes gather a new vector and store it through Assign, so delegates that share the
 * old list do not notice them.
 */
#include "engine/core/callback.h"

#include <algorithm>

namespace Zendra {
namespace {

struct EntryList final : Object {
    explicit EntryList(std::vector<Ref<Object>> all) : entries(std::move(all)) {}
    std::vector<Ref<Object>> entries;
};

bool SameEntry(const Ref<Object>& a, const Ref<Object>& b) {
    return a->Equals(*b);
}

} // namespace

std::span<const Ref<Object>> AnyDelegate::Entries() const {
    const Object* list = _list.Get();
    if (!list)
        return {};
    // By address: comparing unequal type_info objects would compare their names.
    if (&typeid(*list) == &typeid(EntryList))
        return static_cast<const EntryList*>(list)->entries;
    // This span points at the member itself, so it holds only until _list is reassigned or the
    // delegate dies.
    return {&_list, 1};
}

void AnyDelegate::Assign(std::vector<Ref<Object>> entries) {
    if (entries.size() > 1)
        _list = New<EntryList>(std::move(entries));
    else
        _list = entries.empty() ? nullptr : entries.front();
}

void AnyDelegate::Append(const AnyDelegate& other) {
    const auto own = Entries();
    const auto added = other.Entries();
    std::vector<Ref<Object>> entries;
    entries.reserve(own.size() + added.size());
    entries.insert(entries.end(), own.begin(), own.end());
    entries.insert(entries.end(), added.begin(), added.end());
    Assign(std::move(entries));
}

void AnyDelegate::RemoveLast(const AnyDelegate& other) {
    const auto own = Entries();
    // Removes the last unbroken run that equals the other list: taking A, B from A, B, C, A, B
    // leaves A, B, C. An empty list or one without a match changes nothing.
    const auto found = std::ranges::find_end(own, other.Entries(), SameEntry);
    if (found.empty())
        return;
    std::vector<Ref<Object>> entries(own.begin(), found.begin());
    entries.insert(entries.end(), found.end(), own.end());
    Assign(std::move(entries));
}

bool AnyDelegate::Includes(const AnyDelegate& other) const {
    // An empty delegate is included in none, since its match is empty.
    return !std::ranges::search(Entries(), other.Entries(), SameEntry).empty();
}

bool operator==(const AnyDelegate& a, const AnyDelegate& b) {
    return std::ranges::equal(a.Entries(), b.Entries(), SameEntry);
}

} // namespace Zendra
