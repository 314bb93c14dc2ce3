#pragma once

#include "foundation/prelude.h"

namespace Karvo::Data {

/// A component that sets itself up from a data item's JSON.
class IDataItemInitialization {
public:
    virtual ~IDataItemInitialization() = default;
    virtual Task<> DataItemInitialize(JsonNode item) = 0;
};

} // namespace Karvo::Data
