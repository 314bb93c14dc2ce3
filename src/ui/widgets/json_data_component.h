#pragma once

#include "foundation/prelude.h"

namespace Karvo {

/// Holds a JSON value for the graphs and components of its object.
class JsonDataComponent : public Scriptlet {
public:
    JsonNode jsonNode;
    Callback<JsonNode> OnChangeData;

    /// Anything but a JSON value stores none, and is reported too.
    virtual void SetData(Value value);
    virtual JsonNode Data() const { return jsonNode; }
};

} // namespace Karvo
