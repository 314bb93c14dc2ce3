#pragma once

#include "dataitems/tree/item_data.h"

namespace Ostwick::DataItemSystem {

template <class T>
Node<T> ItemLibraryNode(std::string_view name, std::string_view title) {
    return Node<T>(name).Title(title).Category("_Ostwick/ItemDataSystem/ItemData");
}

/// Graphs get items as an array that every reader shares.
inline Ref<List> ItemArray(const ItemList& items) {
    return New<List>(TypeOf<ItemData>(), std::vector<Value>(items.begin(), items.end()), true);
}

} // namespace Ostwick::DataItemSystem
