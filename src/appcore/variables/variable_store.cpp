/*
 * Stores named values and runs the callbacks that wait for them. `Set` writes to the dictionary of
 * a variables component and then runs the key's create and change lists. One-shot waits are
 * `OneShot` objects hooked into those same lists, and `GetOrWait` chooses between an immediate
 * call and one of the two lists. Until `Reset` has made a holder, the store works on a dictionary
 * of its own.
 */
#include "appcore/variables/variable_store.h"

namespace Ostwick {
namespace {

template <class... Args>
using Subscriptions = std::unordered_map<std::string, Callback<Args...>>;

template <class... Args>
void Unsubscribe(Subscriptions<Args...>& lists, const std::string& key, const Callback<Args...>& callback) {
    const auto found = lists.find(key);
    if (found != lists.end())
        found->second -= callback;
}

/// A subscription that leaves its list before it calls back.
template <class... Rest>
class OneShot final : public Object {
public:
    using Subscriber = Callback<Value, Rest...>;

    OneShot(Subscriptions<Value, Rest...>& lists, std::string key, Subscriber callback, VariableStore::Filter accepts)
        : _lists(lists), _key(std::move(key)), _callback(std::move(callback)), _accepts(accepts) {
        _lists[_key] += {this, &OneShot::Run};
    }

    void Withdraw() {
        // Emptied, since a run that began earlier may still reach this entry.
        if (const Subscriber callback = std::exchange(_callback, nullptr))
            Unsubscribe(_lists, _key, Subscriber(this, &OneShot::Run));
    }

private:
    void Run(const Value& value, const Rest&... rest) {
        // A refused value leaves the entry waiting for the next one; without a filter the first
        // value is taken.
        if (_accepts && !_accepts(value))
            return;
        // Copied first, because `Withdraw` empties the field and may release this object along
        // with its list entry. Leaving before the call also means that a callback which sets the
        // same key again is not run twice.
        const Subscriber callback = _callback;
        Withdraw();
        callback(value, rest...);
    }

    Subscriptions<Value, Rest...>& _lists;
    std::string _key;
    Subscriber _callback;
    VariableStore::Filter _accepts;
};

template <class... Rest>
VariableStore::Withdrawal SubscribeOnce(Subscriptions<Value, Rest...>& lists, const std::string& key,
                                        const Callback<Value, Rest...>& callback, VariableStore::Filter accepts) {
    if (!callback)
        return nullptr;
    // Only the list owns the entry, so a withdrawal that outlives the store finds nothing.
    return [entry = Weak<OneShot<Rest...>>(New<OneShot<Rest...>>(lists, key, callback, accepts))] {
        if (const auto waiting = entry.Lock())
            waiting->Withdraw();
    };
}

} // namespace

void VariableStore::Reset() {
    _dictSubscribesOnCreate.clear();
    _dictSubscribesOnChange.clear();
    Destroy(_holder);
    const auto component = CreatePersistent<Variables>("GlobalVariables");
    _holder = component->GetGameObject();
    // Shared with the component, so values stored here are the component's values too.
    _variables = component->values;
}

void VariableStore::Set(const std::string& key, const Value& value) {
    // This and the previous value are read before the write, which would hide both. The first
    // `Set` of "score" to 5 runs the create list with 5, then the change list with 5 and none; a
    // first `Set` to none runs only the create list.
    const bool isNew = !IsDefined(key);
    const Value previous = Get(key);
    _variables->Set(key, value);
    if (isNew)
        RunOnCreateVariable(key, value);
    if (!value.IsSameAs(previous))
        RunOnChangedVariable(key, value, previous);
}

void VariableStore::Clear(const std::string& key) {
    if (IsDefined(key))
        _variables->Set(key, nullptr);
}

void VariableStore::SubscribeOnCreate(const std::string& key, const ValueCallback& callback) {
    _dictSubscribesOnCreate[key] += callback;
}

void VariableStore::UnsubscribeOnCreate(const std::string& key, const ValueCallback& callback) {
    Unsubscribe(_dictSubscribesOnCreate, key, callback);
}

void VariableStore::SubscribeOnChange(const std::string& key, const ChangeCallback& callback) {
    _dictSubscribesOnChange[key] += callback;
}

void VariableStore::UnsubscribeOnChange(const std::string& key, const ChangeCallback& callback) {
    Unsubscribe(_dictSubscribesOnChange, key, callback);
}

VariableStore::Withdrawal VariableStore::SubscribeOnceCreate(const std::string& key, const ValueCallback& callback) {
    return SubscribeOnce<>(_dictSubscribesOnCreate, key, callback, nullptr);
}

VariableStore::Withdrawal VariableStore::SubscribeOnceChange(const std::string& key, const ChangeCallback& callback,
                                                             Filter accepts) {
    return SubscribeOnce<Value>(_dictSubscribesOnChange, key, callback, accepts);
}

VariableStore::Withdrawal VariableStore::GetOrWait(const std::string& key, const ValueCallback& callback,
                                                   Filter accepts) {
    // The filter is not passed on: the value that creates the key is delivered whatever it is.
    if (!IsDefined(key))
        return SubscribeOnceCreate(key, callback);
    // `accepts` is called without a test, so unlike in `SubscribeOnceChange` it must not be null.
    if (const Value stored = Get(key); accepts(stored)) {
        callback(stored);
        return nullptr;
    }
    // The wrapper drops the previous value, to fit a `ValueCallback` into the change list.
    return SubscribeOnceChange(key, [callback](const Value& value, const Value&) { callback(value); }, accepts);
}

void VariableStore::RunOnCreateVariable(const std::string& key, const Value& value) const {
    // `find` adds no list for a key without subscribers, and unlike `[]` it can be used in a const
    // method.
    if (const auto found = _dictSubscribesOnCreate.find(key); found != _dictSubscribesOnCreate.end())
        found->second(value);
}

void VariableStore::RunOnChangedVariable(const std::string& key, const Value& newValue,
                                         const Value& previousValue) const {
    if (const auto found = _dictSubscribesOnChange.find(key); found != _dictSubscribesOnChange.end())
        found->second(newValue, previousValue);
}

} // namespace Ostwick
