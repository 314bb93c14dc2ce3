/*
 * Holds the polled queries and the updaters in shared lists and walks both on each kind of step.
 * `Tick` polls the queries, then ticks the updaters, then runs the one-shot actions of that step;
 * each walk passes over entries whose mode differs. Callbacks may change the lists in the middle
 * of a walk, so a finished query is looked up again before it is erased, while a removed updater
 * only has its slot blanked. The adding methods also make sure that the object whose engine
 * callbacks drive all this exists.
 */
#include "shell/jobs/async_app_loop.h"

namespace Quarnel::Utils {
namespace {

PerBoot<int> nextQueryIndex;
PerBoot<Ref<AsyncAppLoop>> instance;
PerBoot<std::vector<Ref<AsyncQuery>>> queries;
/// A removed updater leaves an empty slot until the next tick, so that a walk keeps its place.
PerBoot<std::vector<Ref<IUpdater>>> updaters;

/// Removes the entry that stood at `position` before the query's callbacks ran, and gives the place to go on from.
size_t RemoveFinished(const Ref<AsyncQuery>& query, size_t position) {
    // Removals can only have moved it forward.
    for (size_t place = std::min(position + 1, queries->size()); place-- > 0;) {
        // If the callbacks removed two earlier entries, a query from position 5 is found at 3. The
        // walk goes on from 3, where its successor then stands.
        if ((*queries)[place] == query) {
            queries->erase(queries->begin() + static_cast<ptrdiff_t>(place));
            return place;
        }
    }
    // The callbacks have already taken the query out. If nothing before it went too, its successor
    // has slid into `position`.
    return position;
}

void PollQueries(UpdateMode mode) {
    for (size_t position = 0; position < queries->size();) {
        // A reference of its own keeps the query alive when a callback erases the entry or makes
        // the vector reallocate.
        const Ref<AsyncQuery> query = (*queries)[position];
        const bool due = query->updateMode() == mode;
        // `done` is asked first: a query that was finished elsewhere is neither polled nor
        // finished again here, only removed.
        if (due && !query->done() && !query->Update())
            query->Finish();
        position = due && query->done() ? RemoveFinished(query, position) : position + 1;
    }
}

void TickUpdaters(UpdateMode mode) {
    std::erase_if(*updaters, [](const Ref<IUpdater>& updater) { return !updater; });
    // An updater added during this walk lands at or beyond `count` and has to wait. The current
    // size is checked as well, since `Initialize` may empty the list midway.
    const size_t count = updaters->size();
    for (size_t position = 0; position < std::min(count, updaters->size()); ++position) {
        const Ref<IUpdater> updater = (*updaters)[position];
        if (updater && updater->updateMode() == mode)
            updater->InvokeUpdate();
    }
}

const StartupHook reset(StartupPhase::BeforeSplashScreen, &AsyncAppLoop::Initialize);
const ShutdownHook dropPending([] {
    AsyncAppLoop::delayUpdate.Take();
    AsyncAppLoop::delayFixedUpdate.Take();
    AsyncAppLoop::delayLateUpdate.Take();
});

const auto registered = Class<AsyncAppLoop>("Quarnel.Utils.AsyncAppLoop")
                            .Method("Initialize", &AsyncAppLoop::Initialize)
                            .Method("CheckInstance", &AsyncAppLoop::CheckInstance)
                            .Method("AddQuery", &AsyncAppLoop::AddQuery)
                            .Method("RemoveQuery", &AsyncAppLoop::RemoveQuery)
                            .Method("AddUpdater", &AsyncAppLoop::AddUpdater)
                            .Method("RemoveUpdater", &AsyncAppLoop::RemoveUpdater);

} // namespace

const Registration AsyncQuery::registered =
    Class<AsyncQuery>("Quarnel.Utils.AsyncQuery")
        .State("_finish", &AsyncQuery::_finish)
        .State("_update", &AsyncQuery::_update)
        .Property("index", &AsyncQuery::index)
        .Property("updateMode", &AsyncQuery::updateMode)
        .Property("done", &AsyncQuery::done)
        .Method("CreateQuery", static_cast<Ref<AsyncQuery> (*)(Delegate<bool()>, Callback<>)>(&AsyncQuery::CreateQuery))
        .Method("CreateQuery",
                static_cast<Ref<AsyncQuery> (*)(Delegate<bool()>, UpdateMode, Callback<>)>(&AsyncQuery::CreateQuery))
        .Method("Update", &AsyncQuery::Update)
        .Method("Finish", &AsyncQuery::Finish);

AsyncQuery::AsyncQuery(Delegate<bool()> update, UpdateMode mode, Callback<> finish)
    : _number((*nextQueryIndex)++), _mode(mode), _finish(std::move(finish)), _update(std::move(update)) {}

Ref<AsyncQuery> AsyncQuery::CreateQuery(Delegate<bool()> update, Callback<> finish) {
    return CreateQuery(std::move(update), UpdateMode::Update, std::move(finish));
}

Ref<AsyncQuery> AsyncQuery::CreateQuery(Delegate<bool()> update, UpdateMode updateMode, Callback<> finish) {
    return New<AsyncQuery>(std::move(update), updateMode, std::move(finish));
}

// The flag is set before the callback runs. If the callback raises, the entry stays in the list,
// and the next tick of its mode drops it without calling `Finish` again.
void AsyncQuery::Finish() {
    _done = true;
    _finish();
}

// The counter of query numbers is left alone, so queries made afterwards do not reuse earlier
// numbers.
void AsyncAppLoop::Initialize() {
    queries->clear();
    updaters->clear();
}

void AsyncAppLoop::CheckInstance() {
    if (!*instance)
        *instance = CreatePersistent<AsyncAppLoop>("AsyncAppLoop");
}

void AsyncAppLoop::AddQuery(Ref<AsyncQuery> query) {
    // Refused here, since it would fail every later tick.
    if (!query)
        ThrowNullReference();
    // Duplicates are accepted: a query added twice is polled twice in a step, and once it is done
    // the walk drops each entry as it gets there.
    queries->push_back(std::move(query));
    CheckInstance();
}

bool AsyncAppLoop::RemoveQuery(int index) {
    return std::erase_if(*queries, [index](const Ref<AsyncQuery>& query) { return query->index() == index; }) > 0;
}

void AsyncAppLoop::AddUpdater(Ref<IUpdater> updater) {
    // An updater that is already listed keeps its single slot, so it is not ticked twice in one
    // step.
    if (std::ranges::find(*updaters, updater) == updaters->end())
        updaters->push_back(std::move(updater));
    CheckInstance();
}

void AsyncAppLoop::RemoveUpdater(const Ref<IUpdater>& updater) {
    if (const auto slot = std::ranges::find(*updaters, updater); slot != updaters->end())
        *slot = nullptr;
}

void AsyncAppLoop::Tick(UpdateMode mode, Ostwick::OneShotActions& actions) {
    PollQueries(mode);
    TickUpdaters(mode);
    actions.RunAll();
}

} // namespace Quarnel::Utils
