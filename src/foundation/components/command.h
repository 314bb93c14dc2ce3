#pragma once

#include "foundation/prelude.h"

namespace Quarnel::Utils {

/// Something that another component can set off at a place.
class Command : public Scriptlet {
public:
    virtual void Execute(const Ref<Transform>& point) = 0;
};

} // namespace Quarnel::Utils
