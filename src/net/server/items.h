/*
 * Declares plain data classes for the records of the server profile; their values come from the
 * base class's Deserialize, and those that override ToString print the kept record rather than the
 * fields.
 */
#pragma once

#include "net/server/item_data.h"

namespace Quarnel::Server {

// Adds no fields: conditions and increments are read from the raw record.
class CommandItemData final : public ItemData {};

/// Also stands for every record without a type.
class ItemDataValueChanger final : public ItemData {
public:
    static constexpr const char* RecordType = "_vc_";

    std::string target;
    int32_t value = 0;
};

class CharacterItemData final : public ItemData {
public:
    std::string title;
    int32_t level = 0;

    std::string ToString() const override { return Describe("CharacterItemData: {0}"); }
};

class RewardItemData final : public ItemData {
public:
    // The elements are made from the record itself, so they are not shared with the profile's
    // items.
    std::vector<Ref<ItemDataValueChanger>> items;
};

// Can be made directly from a record or JSON text, which fills no field.
class TaskItemData final : public ItemData {
public:
    using ItemData::ItemData;
};

class TournamentItemData final : public ItemData {
public:
    double createdAt = 0;
    double expiredAt = 0;
    std::vector<std::string> countries;
    std::string vehicle;
    // Text here, unlike the integer level of characters and vehicles.
    std::string level;
    int32_t count = 0;
    int32_t position = 0;
    std::string _id;
    std::string tournamentType;
};

class UserItemData final : public ItemData {
public:
    std::string ToString() const override { return Describe("UserItemData: {0}"); }
};

class VehicleItemData final : public ItemData {
public:
    std::string title;
    int32_t level = 0;
    int32_t velocity = 0;
    int32_t power = 0;
    int32_t agility = 0;

    std::string ToString() const override { return Describe("VehicleItemData: {0}"); }
};

} // namespace Quarnel::Server
