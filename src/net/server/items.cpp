/*
 * Ties the item classes to the record types they stand for and names the fields that a record
 * fills. Deserialize in the base class relies on these mappings: a field that is not mapped here
 * or in the base keeps its default. The base class already maps "type" and "key", so they are not
 * repeated.
 */
#include "net/server/items.h"

namespace Quarnel::Server {
namespace {

// Each mapped name is also the key in the record, since the mapping's own key is empty and Fill
// then takes the field's name. A changed name therefore reads another key: "createdAt" fills
// createdAt from the record's "createdAt".
const Registration registered[] = {
    ItemClass<CommandItemData>("Quarnel.Server.CommandItemData").StandsFor("Command"),
    ItemClass<ItemDataValueChanger>("Quarnel.Server.ItemDataValueChanger")
        .StandsFor(ItemDataValueChanger::RecordType)
        .Mapped("target", &ItemDataValueChanger::target)
        .Mapped("value", &ItemDataValueChanger::value),
    ItemClass<CharacterItemData>("Quarnel.Server.CharacterItemData")
        .StandsFor("Character")
        .Mapped("title", &CharacterItemData::title)
        .Mapped("level", &CharacterItemData::level),
    ItemClass<RewardItemData>("Quarnel.Server.RewardItemData")
        .StandsFor("Reward")
        .Mapped("items", &RewardItemData::items),
    ItemClass<TaskItemData>("Quarnel.Server.TaskItemData").StandsFor("Task"),
    ItemClass<TournamentItemData>("Quarnel.Server.TournamentItemData")
        .StandsFor(std::vector<std::string>{"Tournament", "TournamentGlobal"})
        .Mapped("createdAt", &TournamentItemData::createdAt)
        .Mapped("expiredAt", &TournamentItemData::expiredAt)
        .Mapped("countries", &TournamentItemData::countries)
        .Mapped("vehicle", &TournamentItemData::vehicle)
        .Mapped("level", &TournamentItemData::level)
        .Mapped("count", &TournamentItemData::count)
        .Mapped("position", &TournamentItemData::position)
        .Mapped("_id", &TournamentItemData::_id)
        .Mapped("tournamentType", &TournamentItemData::tournamentType),
    ItemClass<UserItemData>("Quarnel.Server.UserItemData").StandsFor("User"),
    ItemClass<VehicleItemData>("Quarnel.Server.VehicleItemData")
        .StandsFor("Vehicle")
        .Mapped("title", &VehicleItemData::title)
        .Mapped("level", &VehicleItemData::level)
        .Mapped("velocity", &VehicleItemData::velocity)
        .Mapped("power", &VehicleItemData::power)
        .Mapped("agility", &VehicleItemData::agility),
};

} // namespace
} // namespace Quarnel::Server
