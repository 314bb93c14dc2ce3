#pragma once

#include "foundation/prelude.h"

namespace Ostwick::VisualScripting {

/// What another node feeds into the input, else the default of its type. For the few ports on which stored graphs
/// hold stale literals.
template <class T>
T GetIfLinked(Flow& flow, ValueIn<T> input) {
    return input.GetPort().source ? flow.Get(input) : T();
}

} // namespace Ostwick::VisualScripting
