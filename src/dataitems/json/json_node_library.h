#pragma once

#include "foundation/prelude.h"

namespace Ostwick::Json {

template <class T>
Node<T> JsonLibraryNode(std::string_view name, std::string_view title) {
    return Node<T>(name).Title(title).Category("_Ostwick/JSON");
}

/// A new dictionary of an object's entries; empty for any other value. A loop over it sees `JsonMember` pairs.
Ref<Dictionary> EntriesOf(const JsonNode& json);

} // namespace Ostwick::Json
