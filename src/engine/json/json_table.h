#pragma once

#include "engine/json/json.h"

#include <span>

namespace Zendra {

/// The members of a JSON object in insertion order: a plain list while small, with a hash index once large.
class JsonTable {
public:
    size_t Count() const { return _members.size() - _holes; }
    /// Valid until the next change.
    std::span<const JsonMember> Members();
    /// Every member, holes too.
    std::span<JsonMember> Storage() { return _members; }
    /// Absent when missing.
    JsonNode Find(std::string_view key) const;
    /// `value` is not absent.
    void Set(std::string_view key, JsonNode value);
    /// Takes the members of an empty table at once, none of them absent. A key that comes again keeps its first place
    /// and takes the last value.
    void Adopt(std::vector<JsonMember> members);
    bool Remove(std::string_view key);

private:
    static constexpr uint32_t None = UINT32_MAX;

    uint32_t PositionOf(std::string_view key) const;
    void Index(uint32_t position);
    /// As `Index`, unless another member holds the key; returns whether it did index.
    bool IndexUnique(uint32_t position);
    void Rebuild();

    /// Removal leaves a hole, a member whose value is absent, so that no position moves.
    std::vector<JsonMember> _members;
    /// Positions in `_members`, probed linearly. Empty, or a power of two long and at most half full.
    std::vector<uint32_t> _slots;
    size_t _holes = 0;
};

} // namespace Zendra
