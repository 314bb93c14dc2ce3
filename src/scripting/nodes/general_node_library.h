#pragma once

#include "foundation/prelude.h"

namespace Ostwick::VisualScripting {

/// Of the arguments and results that a graph author can ask a node for.
constexpr int MaxArguments = 10;
/// Of cases, tasks and log arguments.
constexpr int MaxCases = 100;

/// Registers a node of the general library, titled by its class name.
template <class T>
Node<T> GeneralNode(std::string_view name) {
    return Node<T>(name).Title(name.substr(name.rfind('.') + 1)).Category("_Ostwick");
}

/// The value if it is an array of any values; else absent.
inline Ref<List> AsObjectArray(const Value& value) {
    const auto list = value.AsObject<List>();
    return list && list->IsObjectArray() ? list : nullptr;
}

} // namespace Ostwick::VisualScripting
