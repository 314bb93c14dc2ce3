/*
 * Keeps the members of a JSON object in insertion order and finds them by key, by scanning while
 * they are few and through a hash index once there are more than 16. Lookups, insertions and
 * removals start from PositionOf. When the index fills up or holes outnumber live members, Rebuild
 * closes the gaps, renumbers the members and decides whether an index is still worth having. A
 * position is therefore good only until the next change.
 */
#include "engine/json/json.h"

#include <algorithm>
#include <bit>

namespace Zendra {
namespace {

// Marks a free slot and also a failed search, so PositionOf can return the slot it stopped at as
// it is.
constexpr uint32_t None = UINT32_MAX;
constexpr size_t FirstCapacity = 4;
constexpr size_t MaxUnindexedMembers = 16;

size_t Hash(std::string_view key) {
    return std::hash<std::string_view>()(key);
}

} // namespace

struct JsonTable::HashIndex {
    /// Positions in `_members`, probed linearly: a power of two long and at most half full.
    std::vector<uint32_t> slots;
    /// Removal leaves a hole, a member whose value is absent, so that no indexed position moves. A table without an
    /// index has none: it closes the gap.
    size_t holes = 0;
};

JsonTable::JsonTable() = default;

JsonTable::JsonTable(std::vector<JsonMember> members) : _members(std::move(members)) {
    // Most objects that the reader makes hold a single member, which can repeat no key.
    if (_members.size() > 1)
        Adopt(std::move(_members));
}

JsonTable::JsonTable(JsonTable&& other) noexcept = default;

JsonTable& JsonTable::operator=(JsonTable&& other) noexcept = default;

// Defined here because HashIndex is complete only in this file, and unique_ptr needs the complete
// type to delete it.
JsonTable::~JsonTable() = default;

size_t JsonTable::Count() const {
    return _members.size() - (_index ? _index->holes : 0);
}

// Callers must not meet holes, so they are squeezed out first, which moves members and may drop
// the index.
std::span<const JsonMember> JsonTable::Members() {
    if (_index && _index->holes > 0)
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
    // Holes count towards the load too. With 64 slots the 32nd entry still fits; the 33rd needs
    // 66, so the table is rebuilt with bit_ceil(99) = 128 slots.
    if (_index && _members.size() * 2 <= _index->slots.size())
        Index(static_cast<uint32_t>(_members.size() - 1));
    else if (_members.size() > MaxUnindexedMembers)
        Rebuild();
}

void JsonTable::Adopt(std::vector<JsonMember> members) {
    _members = std::move(members);
    bool unique = true;
    if (_members.size() <= MaxUnindexedMembers) {
        // Comparing each key with those before it costs at most 120 comparisons for 16 members,
        // and needs no index.
        for (size_t position = 1; unique && position < _members.size(); ++position)
            unique = std::none_of(_members.begin(), _members.begin() + static_cast<ptrdiff_t>(position),
                                  [&](const JsonMember& member) { return member.key == _members[position].key; });
    } else {
        _index = std::make_unique<HashIndex>();
        _index->slots.assign(std::bit_ceil(_members.size() * 3), None);
        for (uint32_t position = 0; unique && position < _members.size(); ++position)
            unique = IndexUnique(position);
    }
    if (unique)
        return;
    // Replaying through Set overwrites the value but keeps the place: a:1, b:2, a:3 becomes a:3,
    // b:2. The partly filled index has to go first, as its positions refer to the list just moved
    // away.
    std::vector<JsonMember> repeated = std::move(_members);
    _members = {};
    _index.reset();
    for (JsonMember& member : repeated)
        Set(member.key, std::move(member.value));
}

bool JsonTable::Remove(std::string_view key) {
    const uint32_t position = PositionOf(key);
    if (position == None)
        return false;
    if (!_index) {
        _members.erase(_members.begin() + position);
        return true;
    }
    // The slot keeps pointing at the hole, so probes for keys further along the chain pass over it
    // instead of stopping early.
    _members[position] = {};
    ++_index->holes;
    // Of 20 members, the 11th removal leaves 11 holes against 9 live ones and triggers the
    // rebuild, which then drops the index as well.
    if (_index->holes > Count())
        Rebuild();
    return true;
}

uint32_t JsonTable::PositionOf(std::string_view key) const {
    const auto holdsKey = [&](uint32_t position) {
        // A hole has an empty key, so without the second test a search for the empty key would
        // match it.
        return _members[position].key == key && !_members[position].value.IsAbsent();
    };
    if (!_index) {
        for (uint32_t position = 0; position < _members.size(); ++position) {
            if (holdsKey(position))
                return position;
        }
        return None;
    }
    const std::vector<uint32_t>& slots = _index->slots;
    const size_t mask = slots.size() - 1;
    size_t slot = Hash(key) & mask;
    // Ends because at least half of the slots are None.
    while (slots[slot] != None && !holdsKey(slots[slot]))
        slot = (slot + 1) & mask;
    return slots[slot];
}

// The key must not belong to another live member, since keys are not compared here.
void JsonTable::Index(uint32_t position) {
    std::vector<uint32_t>& slots = _index->slots;
    const size_t mask = slots.size() - 1;
    size_t slot = Hash(_members[position].key) & mask;
    // A hole's slot is taken over, or a key that comes and goes would lengthen its probe each time.
    while (slots[slot] != None && !_members[slots[slot]].value.IsAbsent())
        slot = (slot + 1) & mask;
    slots[slot] = position;
}

bool JsonTable::IndexUnique(uint32_t position) {
    std::vector<uint32_t>& slots = _index->slots;
    const size_t mask = slots.size() - 1;
    size_t slot = Hash(_members[position].key) & mask;
    for (; slots[slot] != None; slot = (slot + 1) & mask) {
        if (_members[slots[slot]].key == _members[position].key)
            return false;
    }
    slots[slot] = position;
    return true;
}

void JsonTable::Rebuild() {
    // Keeps the order of the remaining members but shifts their positions, so an index that stays
    // must be refilled from scratch.
    std::erase_if(_members, [](const JsonMember& member) { return member.value.IsAbsent(); });
    if (_members.size() <= MaxUnindexedMembers) {
        _index.reset();
        return;
    }
    if (!_index)
        _index = std::make_unique<HashIndex>();
    _index->holes = 0;
    // A third full at most, which leaves room for many insertions before the next rebuild.
    _index->slots.assign(std::bit_ceil(_members.size() * 3), None);
    for (uint32_t position = 0; position < _members.size(); ++position)
        Index(position);
}

} // namespace Zendra
