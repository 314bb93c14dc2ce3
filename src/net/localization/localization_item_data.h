#pragma once

#include "net/server/item_data.h"

namespace Quarnel::Localization {

/// The profile item whose "hash" is the version of the server's string table.
class LocalizationItemData final : public Server::ItemData {
public:
    /// Its key, and its record type too.
    static constexpr const char* Key = "Localization";

    /// The text of a top-level entry of its record.
    std::optional<std::string> GetValueByKey(std::string_view entryKey) const;

    void Deserialize(const JsonNode& record) override;
    std::string ToString() const override { return Describe("LocalizationItemData: {0}"); }
};

} // namespace Quarnel::Localization
