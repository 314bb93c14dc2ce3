#pragma once

#include "foundation/prelude.h"

#include <map>

namespace Karvo::Net {

/// Subscribers by key. A key stays listed once it has had one.
template <class... Args>
class SubscriberTable {
public:
    void Add(const std::string& key, const Callback<Args...>& subscriber) { _entries[key] += subscriber; }
    void Remove(const std::string& key, const Callback<Args...>& subscriber) {
        if (Has(key))
            _entries[key] -= subscriber;
    }
    void Clear() { std::exchange(_entries, {}); }

    bool Has(const std::string& key) const { return _entries.contains(key); }
    /// Its subscribers of this moment; calling an empty list does nothing.
    Callback<Args...> operator[](const std::string& key) const {
        const auto entry = _entries.find(key);
        return entry != _entries.end() ? entry->second : nullptr;
    }

private:
    std::map<std::string, Callback<Args...>> _entries;
};

} // namespace Karvo::Net
