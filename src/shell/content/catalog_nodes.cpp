/*
 * Gives visual scripts the nodes that load or update remote catalogs, and one that watches a task.
 * A catalog node reads its list on "enter", starts `Work` and looks once a frame for the flag that
 * the completion callback sets; then the event behind "trigger" fires. The update node adds hooks
 * that carry the start, the progress and a failure to outputs of its own. Those hooks and their
 * handlers live in the graph's element data, from `StartListening` to `StopListening`.
 */
#include "scripting/events/custom_event_unit.h"
#include "shell/content/check_updates.h"

namespace Ostwick::CheckUpdates {
namespace {

using VisualScripting::CustomEventUnit;

/// Base of the nodes that work through "catalogsList" and start "trigger" when all went well.
class CatalogNode : public CustomEventUnit {
protected:
    using CustomEventUnit::CustomEventUnit;

    // An override must call `onCompleted` on success and must not call it on failure: a task that
    // completes without the call ends the wait with no "trigger".
    virtual Task<> Work(const GraphReference& reference, std::vector<std::string> catalogs, Callback<> onCompleted) = 0;

    /// The ports every such node has; its own `Definition` adds its own, then the event's.
    void DefineCatalogs() {
        auto catalogsList = ValueInput<Ref<List>>("catalogsList", nullptr);
        GuardedAction("enter", "exit", [=, this](Flow& flow) {
            const Ref<List> list = flow.Get(catalogsList);
            if (!list)
                throw NullReferenceError("There is no list of catalogs.");
            // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): the analyzer supposes the captured `this` null
            FireWhenDone(flow.Reference(), Value(list).As<std::vector<std::string>>()).LogFaults();
        });
    }

private:
    /// Looks in this frame and then once in each frame, wherever the graph's object is, until the work has completed
    /// or has failed. Its failures are logged where they happen.
    Task<> FireWhenDone(GraphReference reference, std::vector<std::string> catalogs) {
        const auto done = std::make_shared<bool>(false);
        const Task<> work = Work(reference, std::move(catalogs), [done] { *done = true; });
        // The flag is looked at before the task's state, because a successful work ends with both
        // set: first the call, then the completed task. With an empty list that may already have
        // happened here, and the hook fires without waiting a frame.
        while (!*done) {
            if (work.IsCompleted())
                co_return;
            co_await NextFrame();
        }
        FireHook(reference);
    }
};

class LoadContentCatalogs final : public CatalogNode {
public:
    LoadContentCatalogs() : CatalogNode("LoadContentCatalogsCompleted_") {}

private:
    void Definition() override {
        DefineCatalogs();
        CustomEventUnit::Definition();
    }

    Task<> Work(const GraphReference&, std::vector<std::string> catalogs, Callback<> onCompleted) override {
        return CheckUpdatesUtilities::LoadContentCatalogs(std::move(catalogs), std::move(onCompleted));
    }
};

class UpdateCatalogsNode final : public CatalogNode {
public:
    UpdateCatalogsNode() : CatalogNode("UpdateCatalogsCompleted_") {}

private:
    // What `StartListening` registered for one graph, kept because `StopListening` must pass the
    // same hooks and handlers to unregister them.
    struct ProgressData final : Data {
        EventHook startDownloadingHook;
        EventHook progressChangedHook;
        EventHandler progressHandler;
        EventHook failedHook;
        EventHandler failedHandler;
    };

    void Definition() override {
        DefineCatalogs();
        ValueOutput("progress", _progress);
        _progressOutput = ControlOutput("progressOutput");
        // Or a graph that waits for "trigger" would never hear that the server is out of reach.
        _failedOutput = ControlOutput("throw");
        CustomEventUnit::Definition();
    }

    Ref<ElementData> CreateData() const override { return New<ProgressData>(); }

    void StartListening(const GraphReference& reference) override {
        // A second start would overwrite the stored handlers, and the first ones could then no
        // longer be unregistered.
        if (IsListening(reference))
            return;
        CatalogNode::StartListening(reference);
        ProgressData& data = *reference->GetData<ProgressData>(*this);
        data.startDownloadingHook = NewHook("UpdateCatalogsStartDownloading_", reference->GetMachine());
        data.progressChangedHook = NewHook("UpdateCatalogsProgressChanged_", reference->GetMachine());
        // Serves both hooks, so the start of a download runs "progressOutput" too, before the
        // first progress value of that run is stored.
        data.progressHandler = {this, [this, reference](const Value&) { New<Flow>(reference)->Run(_progressOutput); }};
        for (const EventHook& hook : {data.startDownloadingHook, data.progressChangedHook})
            EventBus::Register(hook, data.progressHandler);
        data.failedHook = NewHook("UpdateCatalogsFailed_", reference->GetMachine());
        data.failedHandler = {this, [this, reference](const Value&) { New<Flow>(reference)->Run(_failedOutput); }};
        EventBus::Register(data.failedHook, data.failedHandler);
    }

    void StopListening(const GraphReference& reference) override {
        CatalogNode::StopListening(reference);
        ProgressData& data = *reference->GetData<ProgressData>(*this);
        // An update that is still running goes on triggering these hooks through the data it
        // holds; with the handlers unregistered, that no longer starts anything in this graph.
        for (const EventHook& hook : {data.startDownloadingHook, data.progressChangedHook})
            EventBus::Unregister(hook, data.progressHandler);
        data.progressHandler = nullptr;
        EventBus::Unregister(data.failedHook, data.failedHandler);
        data.failedHandler = nullptr;
    }

    Task<> Work(const GraphReference& reference, std::vector<std::string> catalogs, Callback<> onCompleted) override {
        const auto data = reference->GetData<ProgressData>(*this);
        const auto onProgress = [this, data](float progress) {
            // Stored before the trigger, so that the graph run from "progressOutput" reads the new
            // value from "progress".
            _progress = progress;
            EventBus::Trigger(data->progressChangedHook);
        };
        // When no catalog in the list needs downloading, neither the start nor the progress is
        // reported, yet `onCompleted` still runs after the last one and "trigger" follows.
        Task<> update = CheckUpdatesUtilities::UpdateCatalogs(
            std::move(catalogs), [data] { EventBus::Trigger(data->startDownloadingHook); }, {this, onProgress},
            std::move(onCompleted));
        // Left to run beside the caller: `FireWhenDone` only asks whether the task has completed
        // and would pass over a failure in silence.
        ReportFailure(update, data);
        return update;
    }

    /// The failure itself is logged where it happens.
    Task<> ReportFailure(Task<> update, Ref<ProgressData> data) {
        try {
            co_await update;
        } catch (...) {
            // Reached by whatever exception ends the update, including one that a progress
            // callback let out, since `UpdateCatalog` logs that and throws it on.
            EventBus::Trigger(data->failedHook);
        }
    }

    ControlOut _progressOutput = nullptr;
    ControlOut _failedOutput = nullptr;
    float _progress = 0;

    static const Registration registered;
};

/// Tells whether the task that it was last given has succeeded.
class TaskCheckIsDone final : public Unit {
    static const Registration registered;

    void Definition() override {
        auto task = ValueInput<std::optional<Task<>>>("taskInput", std::nullopt);
        ValueOutput("isDoneOutput", _isDone);
        Action("inputTrigger", "outputTrigger",
               [=, this](Flow& flow) { Watch(flow.Get(task).value_or(Task<>())).LogFaults(); });
    }

    /// A cancelled task is logged as well: a task that nobody awaits would not report its cancellation.
    Task<> Watch(Task<> task) {
        // Cleared for each new task, so that an earlier success does not show while this one runs.
        // It stays false if the task fails or is cancelled.
        _isDone = false;
        try {
            co_await task;
            _isDone = true;
        } catch (const CancelledError&) {
            Log::Exception();
        }
    }

    void Uninstantiate(const GraphReference& reference) override {
        Unit::Uninstantiate(reference);
        Log::Info("yes, Uninstantiate");
    }

    bool _isDone = false;
};

constexpr std::string_view category = "_Ostwick/CheckUpdates";

const Registration UpdateCatalogsNode::registered = Node<UpdateCatalogsNode>("Ostwick.CheckUpdates.UpdateCatalogsNode")
                                                        .Title("UpdateCatalogs")
                                                        .Category(category)
                                                        .State("_progress", &UpdateCatalogsNode::_progress);

const Registration TaskCheckIsDone::registered = Node<TaskCheckIsDone>("Ostwick.CheckUpdates.TaskCheckIsDone")
                                                     .Title("Task check IsDone")
                                                     .Category(category)
                                                     .State("_isDone", &TaskCheckIsDone::_isDone);

// This node has no fields of its own to expose, so it is registered from outside its class.
const Registration registered[] = {
    Node<LoadContentCatalogs>("Ostwick.CheckUpdates.LoadContentCatalogs")
        .Title("LoadContentCatalogs")
        .Category(category),
};

} // namespace
} // namespace Ostwick::CheckUpdates
