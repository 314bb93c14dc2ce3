#include "engine/json/json_table.h"

#include <algorithm>
#include <bit>

namespace Zendra {
namespace {

constexpr size_t FirstCapacity = 4;
constexpr size_t MaxUnindexedMembers = 16;

size_t Hash(std::string_view key) {
    return std::hash<std::string_view>()(key);
}

} // namespace

std::span<const JsonMember> JsonTable::Members() {
    if (_holes > 0)
        Rebuild();
    return _members;
}

JsonNode JsonTable::Find(std::string_view key) const {
    const uint32_t position = PositionOf(key);
    return position == None ? JsonNode() : _members[position].value;
}

void JsonTable::Set(std::string_view key, JsonNode value) {
    if (const uint32_t position = PositionOf(key); position != None) {
        _members[position].value = std::move(value);
        return;
    }
    _members.reserve(FirstCapacity);
    _members.push_back({std::string(key), std::move(value)});
    if (_members.size() * 2 <= _slots.size())
        Index(static_cast<uint32_t>(_members.size() - 1));
    else if (_members.size() > MaxUnindexedMembers)
        Rebuild();
}

void JsonTable::Adopt(std::vector<JsonMember> members) {
    _members = std::move(members);
    bool unique = true;
    if (_members.size() <= MaxUnindexedMembers) {
        for (size_t position = 1; unique && position < _members.size(); ++position)
            unique = std::none_of(_members.begin(), _members.begin() + static_cast<ptrdiff_t>(position),
                                  [&](const JsonMember& member) { return member.key == _members[position].key; });
    } else {
        _slots.assign(std::bit_ceil(_members.size() * 3), None);
        for (uint32_t position = 0; unique && position < _members.size(); ++position)
            unique = IndexUnique(position);
    }
    if (unique)
        return;
    std::vector<JsonMember> repeated = std::move(_members);
    _members = {};
    _slots.clear();
    for (JsonMember& member : repeated)
        Set(member.key, std::move(member.value));
}

bool JsonTable::Remove(std::string_view key) {
    const uint32_t position = PositionOf(key);
    if (position == None)
        return false;
    _members[position] = {};
    ++_holes;
    if (_holes > Count())
        Rebuild();
    return true;
}

uint32_t JsonTable::PositionOf(std::string_view key) const {
    const auto holdsKey = [&](uint32_t position) {
        return _members[position].key == key && !_members[position].value.IsAbsent();
    };
    if (_slots.empty()) {
        for (uint32_t position = 0; position < _members.size(); ++position) {
            if (holdsKey(position))
                return position;
        }
        return None;
    }
    const size_t mask = _slots.size() - 1;
    size_t slot = Hash(key) & mask;
    while (_slots[slot] != None && !holdsKey(_slots[slot]))
        slot = (slot + 1) & mask;
    return _slots[slot];
}

void JsonTable::Index(uint32_t position) {
    const size_t mask = _slots.size() - 1;
    size_t slot = Hash(_members[position].key) & mask;
    // A hole's slot is taken over, or a key that comes and goes would lengthen its probe each time.
    while (_slots[slot] != None && !_members[_slots[slot]].value.IsAbsent())
        slot = (slot + 1) & mask;
    _slots[slot] = position;
}

bool JsonTable::IndexUnique(uint32_t position) {
    const size_t mask = _slots.size() - 1;
    size_t slot = Hash(_members[position].key) & mask;
    for (; _slots[slot] != None; slot = (slot + 1) & mask) {
        if (_members[_slots[slot]].key == _members[position].key)
            return false;
    }
    _slots[slot] = position;
    return true;
}

void JsonTable::Rebuild() {
    std::erase_if(_members, [](const JsonMember& member) { return member.value.IsAbsent(); });
    _holes = 0;
    _slots.clear();
    if (_members.size() <= MaxUnindexedMembers)
        return;
    // A third full at most, which leaves room for many insertions before the next rebuild.
    _slots.assign(std::bit_ceil(_members.size() * 3), None);
    for (uint32_t position = 0; position < _members.size(); ++position)
        Index(position);
}

} // namespace Zendra
