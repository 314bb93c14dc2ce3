/*
 * Registers the profile item for records of the "Localization" type and reads single texts
 * straight from the record it keeps, without mapping them to fields.
 */
#include "net/localization/localization_item_data.h"

namespace Quarnel::Localization {
namespace {

const auto registered = Server::ItemClass<LocalizationItemData>("Quarnel.Localization.LocalizationItemData")
                            .StandsFor(LocalizationItemData::Key)
                            .Method("GetValueByKey", &LocalizationItemData::GetValueByKey);

} // namespace

std::optional<std::string> LocalizationItemData::GetValueByKey(std::string_view entryKey) const {
    // A record that is not an object has no entries, so it gives nullopt just as a missing key
    // does.
    const JsonNode entry = FindEntry(entryKey);
    return entry.IsAbsent() ? std::nullopt : std::optional(entry.AsText());
}

void LocalizationItemData::Deserialize(const JsonNode& record) {
    ItemData::Deserialize(record);
    Log::Info("LocalizationItemData jsonNode = " + ToString());
}

} // namespace Quarnel::Localization
