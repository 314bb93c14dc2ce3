#pragma once

#include "foundation/prelude.h"

#include <any>
#include <typeindex>

/// A bus of messages by name and type. The type is the one that the call names, not that of the message at run time.
namespace Quarnel::Messages::MessageCenter {

namespace Detail {

template <class T>
using Listeners = std::vector<Callback<T>>;

std::any& Slot(std::string_view name, std::type_index type);
/// Null when nothing was ever added there.
std::any* FindSlot(std::string_view name, std::type_index type);

template <class T>
Listeners<T>* Find(std::string_view name) {
    return std::any_cast<Listeners<T>>(FindSlot(name, typeid(T)));
}

} // namespace Detail

void Initialize();

template <class T>
void AddListener(std::string_view name, std::type_identity_t<Callback<T>> listener) {
    std::any& slot = Detail::Slot(name, typeid(T));
    if (!slot.has_value())
        slot = Detail::Listeners<T>();
    std::any_cast<Detail::Listeners<T>&>(slot).push_back(std::move(listener));
}

/// Removes its first entry.
template <class T>
void RemoveListener(std::string_view name, const std::type_identity_t<Callback<T>>& listener) {
    if (auto* listeners = Detail::Find<T>(name)) {
        if (const auto entry = std::ranges::find(*listeners, listener); entry != listeners->end())
            listeners->erase(entry);
    }
}

/// Calls those who listen as the send begins. A failure of one is logged, and the rest are still called.
template <class T>
void Send(std::string_view name, const T& message) {
    const auto* listeners = Detail::Find<T>(name);
    if (!listeners)
        return;
    for (const Callback<T>& listener : Detail::Listeners<T>(*listeners)) {
        try {
            listener.Required()(message);
        } catch (...) {
            Log::Error(ErrorMessage());
        }
    }
}

} // namespace Quarnel::Messages::MessageCenter
