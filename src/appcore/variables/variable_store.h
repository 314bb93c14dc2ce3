#pragma once

#include "foundation/prelude.h"

namespace Ostwick {

/// Named values with subscriptions. A key is created by its first `Set` and never goes. A change is a change of
/// identity, so storing an equal number or text again is one.
class VariableStore {
public:
    using ValueCallback = Callback<Value>;
    /// The new value, and the previous one.
    using ChangeCallback = Callback<Value, Value>;
    /// Ends a one-shot subscription that has not run yet.
    using Withdrawal = Callback<>;
    using Filter = bool (*)(const Value&);

    /// Drops everything and makes a new holder object.
    void Reset();

    bool IsDefined(const std::string& key) const { return _variables->Has(key); }
    Value Get(const std::string& key) const { return IsDefined(key) ? _variables->Get(key) : Value(); }
    void Set(const std::string& key, const Value& value);
    /// Leaves a defined key holding none. No callback runs.
    void Clear(const std::string& key);

    void SubscribeOnCreate(const std::string& key, const ValueCallback& callback);
    void UnsubscribeOnCreate(const std::string& key, const ValueCallback& callback);
    void SubscribeOnChange(const std::string& key, const ChangeCallback& callback);
    void UnsubscribeOnChange(const std::string& key, const ChangeCallback& callback);

    Withdrawal SubscribeOnceCreate(const std::string& key, const ValueCallback& callback);
    Withdrawal SubscribeOnceChange(const std::string& key, const ChangeCallback& callback, Filter accepts = nullptr);
    /// Calls back once: now if `accepts` the stored value, else with whatever creates the key or, when it exists
    /// already, with the next value that `accepts`.
    Withdrawal GetOrWait(const std::string& key, const ValueCallback& callback, Filter accepts);

    /// Runs the key's callbacks, if it has any, without storing anything.
    void RunOnCreateVariable(const std::string& key, const Value& value) const;
    void RunOnChangedVariable(const std::string& key, const Value& newValue, const Value& previousValue) const;

private:
    Ref<GameObject> _holder;
    /// The values of the holder's variables component. Held here too, since objects that are destroyed after the
    /// holder at shutdown still use the store.
    Ref<Dictionary> _variables = New<Dictionary>();
    std::unordered_map<std::string, ValueCallback> _dictSubscribesOnCreate;
    std::unordered_map<std::string, ChangeCallback> _dictSubscribesOnChange;
};

/// An application-wide `VariableStore`; each `Owner` has one of its own.
template <class Owner>
class GlobalVariableStore {
public:
    using ValueCallback = VariableStore::ValueCallback;
    using ChangeCallback = VariableStore::ChangeCallback;
    using Withdrawal = VariableStore::Withdrawal;

    static void StaticInitialize() { store->Reset(); }

    static bool IsDefined(const std::string& key) { return store->IsDefined(key); }
    /// None for a key that is not defined.
    static Value GetVariable(const std::string& key) { return store->Get(key); }
    static void SetVariable(const std::string& key, const Value& value) { store->Set(key, value); }

    /// Absent for a value of any other kind.
    static Ref<GameObject> GetGameObject(const std::string& key) { return store->Get(key).AsObject<GameObject>(); }
    static void SetGameObject(const std::string& name, const Ref<GameObject>& object) { store->Set(name, object); }
    static void RemoveGameObject(const std::string& key) { store->Clear(key); }

    /// Calls back once: now, when the key is created, or when a key that holds none gets a value.
    static Withdrawal GetOrWaitAddVariable(const std::string& key, const ValueCallback& callback) {
        return store->GetOrWait(key, callback, [](const Value& value) { return !value.IsNone(); });
    }
    /// As `GetOrWaitAddVariable`, but of a key that exists only a live scene object will do.
    static Withdrawal GetOrWaitAddGameObject(const std::string& key, const ValueCallback& callback) {
        return store->GetOrWait(key, callback,
                                [](const Value& value) { return value.AsObject<GameObject>() != nullptr; });
    }

    static void SubscribeOnCreateVariable(const std::string& key, const ValueCallback& callback) {
        store->SubscribeOnCreate(key, callback);
    }
    static Withdrawal SubscribeOnceCreateVariable(const std::string& key, const ValueCallback& callback) {
        return store->SubscribeOnceCreate(key, callback);
    }
    static void UnsubscribeOnCreateVariable(const std::string& key, const ValueCallback& callback) {
        store->UnsubscribeOnCreate(key, callback);
    }
    static void SubscribeOnChangeVariable(const std::string& key, const ChangeCallback& callback) {
        store->SubscribeOnChange(key, callback);
    }
    static Withdrawal SubscribeOnceChangeVariable(const std::string& key, const ChangeCallback& callback) {
        return store->SubscribeOnceChange(key, callback);
    }
    static void UnsubscribeOnChangeVariable(const std::string& key, const ChangeCallback& callback) {
        store->UnsubscribeOnChange(key, callback);
    }

    /// Enters the store in the type table and resets it at every boot, before the other hooks can use it.
    static StaticClass Register(std::string_view name) {
        constexpr int beforeOtherHooks = -100;
        const StartupHook reset(StartupPhase::BeforeSplashScreen, StaticInitialize, beforeOtherHooks);
        return StaticClass(name)
            .Method("GetVariable", GetVariable)
            .Method("SetVariable", SetVariable)
            .Method("GetGameObject", GetGameObject)
            .Method("SetGameObject", SetGameObject)
            .Method("RemoveGameObject", RemoveGameObject)
            .Method("GetOrWaitAddVariable", GetOrWaitAddVariable)
            .Method("SubscribeOnCreateVariable", SubscribeOnCreateVariable)
            .Method("SubscribeOnceCreateVariable", SubscribeOnceCreateVariable)
            .Method("UnsubscribeOnCreateVariable", UnsubscribeOnCreateVariable)
            .Method("SubscribeOnChangeVariable", SubscribeOnChangeVariable)
            .Method("SubscribeOnceChangeVariable", SubscribeOnceChangeVariable)
            .Method("UnsubscribeOnChangeVariable", UnsubscribeOnChangeVariable);
    }

protected:
    static inline PerBoot<VariableStore> store;
};

} // namespace Ostwick
