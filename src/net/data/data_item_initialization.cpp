/*
 * Registers the interface and its method under their names during static initialization; it holds
 * no other logic.
 */
#include "net/data/data_item_initialization.h"

namespace Karvo::Data {
namespace {

const auto registered = Class<IDataItemInitialization>("Karvo.Data.IDataItemInitialization")
                            .Method("DataItemInitialize", &IDataItemInitialization::DataItemInitialize);

} // namespace
} // namespace Karvo::Data
