#include "net/server/item_data.h"

namespace Karvo::Data {
namespace {

/// An item class that stands for no record type.
class Reward final : public Quarnel::Server::ItemData {};

const auto registered = Class<Reward>("Karvo.Data.Reward");

} // namespace
} // namespace Karvo::Data
