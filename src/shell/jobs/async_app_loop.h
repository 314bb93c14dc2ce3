#pragma once

#include "foundation/one_shot_actions.h"
#include "shell/jobs/update_mode.h"

namespace Quarnel::Utils {

/// A function that is polled until it answers false.
class AsyncQuery final : public Object {
public:
    AsyncQuery(Delegate<bool()> update, UpdateMode mode, Callback<> finish);

    // Neither adds the query to the loop.
    static Ref<AsyncQuery> CreateQuery(Delegate<bool()> update, Callback<> finish);
    static Ref<AsyncQuery> CreateQuery(Delegate<bool()> update, UpdateMode updateMode, Callback<> finish);

    /// Queries are numbered from 0 as they are made.
    int index() const { return _number; }
    UpdateMode updateMode() const { return _mode; }
    bool done() const { return _done; }
    /// True while the job is still running.
    bool Update() const { return _update(); }
    void Finish();

private:
    static const Registration registered;

    const int _number;
    const UpdateMode _mode;
    Callback<> _finish;
    Delegate<bool()> _update;
    bool _done = false;
};

/// On each kind of step it polls the queries, ticks the updaters and runs the one-shot actions, allocating nothing.
/// A failure ends that tick. Its object is made by the first query or updater, not by an action.
class AsyncAppLoop final : public Scriptlet {
public:
    static inline Ostwick::OneShotActions delayUpdate;
    static inline Ostwick::OneShotActions delayFixedUpdate;
    static inline Ostwick::OneShotActions delayLateUpdate;

    static void Initialize();
    static void CheckInstance();

    static void AddQuery(Ref<AsyncQuery> query);
    /// Removes every entry with that number, without finishing it, and tells whether there was one.
    static bool RemoveQuery(int index);

    /// One that is added during a tick runs from the next tick on.
    static void AddUpdater(Ref<IUpdater> updater);
    /// Takes effect at once, also during a tick.
    static void RemoveUpdater(const Ref<IUpdater>& updater);

private:
    void Update() override { Tick(UpdateMode::Update, delayUpdate); }
    void LateUpdate() override { Tick(UpdateMode::LateUpdate, delayLateUpdate); }
    void FixedUpdate() override { Tick(UpdateMode::FixedUpdate, delayFixedUpdate); }

    static void Tick(UpdateMode mode, Ostwick::OneShotActions& actions);
};

} // namespace Quarnel::Utils
