/*
 * Implements a list of one element type, which may also be a fixed-length array, and a dictionary
 * that searches its entries in order. Set, Add and Insert convert a value to the element type on
 * its way in, while the constructor takes its items as they are. Calls that change the length go
 * through RequireResizable first.
 */
#include "engine/core/value_traits.h"

#include <algorithm>

#include <fmt/format.h>

namespace Zendra {

List::List(const Type& elementType, std::vector<Value> items, bool isArray)
    : _elementType(&elementType), _items(std::move(items)), _isArray(isArray) {}

Ref<List> List::Of(std::vector<Value> items) {
    return New<List>(TypeOf<Value>(), std::move(items));
}

Ref<List> List::ArrayOf(std::vector<Value> items) {
    return New<List>(TypeOf<Value>(), std::move(items), true);
}

bool List::IsObjectArray() const {
    return _isArray && _elementType->Kind() == TypeKind::Any;
}

const Type& List::GetType() const {
    return Type::ListOf(*_elementType, _isArray);
}

Value List::Get(int index) const {
    return At(_items, index);
}

int List::IndexOf(const Value& item) const {
    const auto found = std::find(_items.begin(), _items.end(), item);
    return found == _items.end() ? -1 : static_cast<int>(found - _items.begin());
}

void List::Set(int index, const Value& item) {
    // The conversion is evaluated before the assignment, so if it throws, the old item stays.
    At(_items, index) = item.ConvertTo(*_elementType);
}

void List::Add(const Value& item) {
    Insert(Count(), item);
}

void List::Insert(int index, const Value& item) {
    RequireResizable();
    // An index equal to the count is allowed and appends: with 3 items, 0 to 3 are valid.
    if (index < 0 || index > Count())
        ThrowIndexOutOfRange(index, _items.size());
    _items.insert(_items.begin() + index, item.ConvertTo(*_elementType));
}

void List::RemoveAt(int index) {
    RequireResizable();
    // Destroying a value may run code that reaches this list again, so it is kept until the erase
    // is done.
    const Value removed = std::move(At(_items, index));
    _items.erase(_items.begin() + index);
}

void List::Clear() {
    RequireResizable();
    // The old items die as a temporary, after the list is already empty.
    std::exchange(_items, {});
}

void List::RequireResizable() const {
    if (_isArray)
        throw NotSupportedError("An array has a fixed length.");
}

bool Dictionary::Has(std::string_view name) const {
    return std::ranges::find(_entries, name, &Entry::first) != _entries.end();
}

Value Dictionary::Get(std::string_view name) const {
    const auto found = std::ranges::find(_entries, name, &Entry::first);
    if (found == _entries.end())
        throw KeyNotFoundError(fmt::format("Variable not found: '{}'.", name));
    return found->second;
}

void Dictionary::Set(std::string_view name, Value value) {
    const auto found = std::ranges::find(_entries, name, &Entry::first);
    // A known name keeps its position; a new one goes to the end.
    if (found == _entries.end())
        _entries.emplace_back(name, std::move(value));
    else
        found->second = std::move(value);
}

void Dictionary::Clear() {
    std::exchange(_entries, {});
}

} // namespace Zendra
