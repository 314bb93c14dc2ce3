/*
 * Exercises content loading end to end: C++ helpers that return tasks or take callbacks, catalog
 * updates over a local server, and graph nodes that wrap the same operations. A test first adds or
 * serves content, then starts an operation and advances frames with Step, StepUntil or Finish,
 * because the results arrive in later frames. Outcomes are read from callback records, from the
 * infos that "Test.Log" nodes write, and from logged failures. The infos and failures are drained
 * as they are read, so every check sees what was added since the previous take, and moving a take
 * changes what later checks compare.
 */
#include "engine/render/texture.h"
#include "shell/content/addressables_main_thread.h"
#include "shell/content/asset_reference_ext.h"
#include "shell/content/asset_singletons.h"
#include "shell/content/check_updates.h"
#include "support/engine_test.h"
#include "support/remote_catalog.h"

namespace Ostwick {
namespace {

using namespace CheckUpdates;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class ContentLoadingTest : public Zendra::Testing::EngineTest {
protected:
    // GoogleTest builds a new fixture object for each test, so served paths and recorded requests
    // do not carry over. The trial update relies on this when it expects no requests at all.
    Zendra::Testing::LoopbackServer server;
};

// Overriding Items is what makes the lookups usable: it hands out the address of the list that
// content fills. Ribbons keeps the inherited version, and its lookups throw.
class Medals final : public EnumBase<Medals, EnumItem> {
public:
    const std::vector<Ref<EnumItem>>* Items() const override { return &items; }
    std::vector<Ref<EnumItem>> items;
};

/// Lists no items of its own.
class Ribbons final : public EnumBase<Ribbons, EnumItem> {};

// Content refers to these types by the registered strings, and the JSON key "items" reaches the
// member through the field name given here. Registration is a side effect of initialising the
// constants, so they are needed although no test reads them.
const auto registered = Class<Medals>("Test.Medals").Field("items", &Medals::items);
const auto registeredRibbons = Class<Ribbons>("Test.Ribbons");

// Covers the three states of one reference: not yet loading, loading, and loaded. The first call
// starts an operation, the second joins it, and calls made after it ended reuse the held asset.
TEST_F(ContentLoadingTest, PerfectLoadsStartJoinOrReuse) {
    AddContent("Note", "text", ".txt");
    const auto reference = New<AssetReference>("Note");
    const auto first = AssetReferenceExt::PerfectLoadAssetAsync<TextAsset>(reference);
    // Kept so that a later comparison can show that a repeated load leaves the same operation in
    // place instead of starting another.
    const AnyContentHandle load = reference->OperationHandle();
    const auto joined = Quarnel::AssetReferenceExt::PerfectLoadAssetAsync<TextAsset>(reference);
    int listsDone = 0;
    // One entry is already loading and the other has no content. The callback is still expected
    // exactly once, which shows that a failed entry counts as finished and does not hold up the
    // list.
    AssetReferenceExt::LoadPerfectAssetReferenceList<TextAsset>({reference, New<AssetReference>("Missing")},
                                                                [&] { ++listsDone; });
    EXPECT_EQ(listsDone, 0);
    // Finishing the joined task also makes the first one's result readable, since both wait for
    // one operation.
    EXPECT_EQ(Finish(joined), first.GetResult());
    EXPECT_EQ(listsDone, 1);
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("Missing")));

    EXPECT_TRUE(AssetReferenceExt::PerfectLoadAssetAsync<TextAsset>(reference).IsCompleted());
    EXPECT_EQ(reference->OperationHandle(), load);
    // A held asset is handed to a callback within the call.
    Ref<TextAsset> handed;
    AssetReferenceExt::PerfectLoadAssetAsync<TextAsset>(reference, [&](const Ref<TextAsset>& text) { handed = text; });
    EXPECT_EQ(handed, first.GetResult());
    // The asset is held as a TextAsset, so asking for a GameObject is a type mismatch. The
    // expectation spans both the call and GetResult, and would accept the error from either.
    EXPECT_THROW(AssetReferenceExt::PerfectLoadAssetAsync<GameObject>(reference).GetResult(), InvalidCastError);
    EXPECT_EQ(AssetReferenceExt::GetAddressFromAssetReference(New<AssetReference>("Missing")), "");
}

// Each operation is checked twice: not completed right after the call, then completed with its
// result. A completed task straight after the call would mean that callers could be resumed within
// their own call.
TEST_F(ContentLoadingTest, ContentOperationsAsTasksEndWithTheirResultWhateverTheOutcome) {
    AddContent("Level", R"({"scene": [{"name": "Gate"}]})");
    // Content operations end in a later frame, and so do the tasks.
    const auto started = Quarnel::AddressablesExt::InitializeAsync();
    EXPECT_FALSE(started.IsCompleted());
    Finish(started);

    const auto load = Quarnel::AddressablesExt::LoadSceneAsync("Level", LoadSceneMode::Additive);
    EXPECT_FALSE(load.IsCompleted());
    const Ref<Scene> level = Finish(load);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Name(), "Level");
    EXPECT_EQ(SceneManager::FindScene("Level"), level);
    // Held past the unload on purpose, to show that objects of the scene go away together with it.
    const auto gate = SceneManager::FindObject("Gate");
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->GetScene(), level);

    // A scene that cannot be loaded ends the task with a null scene and a logged failure, not with
    // an exception, so callers have to test the result.
    EXPECT_FALSE(Finish(Quarnel::AddressablesExt::LoadSceneAsync("Missing", LoadSceneMode::Additive)));
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("Missing")));

    const auto lookup = Quarnel::AddressablesExt::LoadResourceLocationsAsync("Level");
    EXPECT_FALSE(lookup.IsCompleted());
    const auto locations = Finish(lookup);
    ASSERT_EQ(locations.size(), 1);
    EXPECT_EQ(locations[0].primaryKey, "Level");
    EXPECT_EQ(locations[0].Read(), R"({"scene": [{"name": "Gate"}]})");
    // A key without content gives an empty list here, so finding nothing is an ordinary result of
    // a lookup.
    EXPECT_THAT(Finish(Quarnel::AddressablesExt::LoadResourceLocationsAsync("Missing")), IsEmpty());

    const auto unload = Quarnel::AddressablesExt::UnloadSceneAsync(level);
    EXPECT_FALSE(unload.IsCompleted());
    Finish(unload);
    // Both variables still exist but test false, because a reference to a destroyed object
    // converts to false. One "or" therefore covers the scene and its object.
    EXPECT_FALSE(level || gate);
    EXPECT_FALSE(SceneManager::FindScene("Level"));
}

TEST_F(ContentLoadingTest, EnumerationsComeFromTheAssetNamedAfterTheirType) {
    // Asked before any content exists, the instance is null. The same call succeeds after the
    // asset is added, so the miss must not be remembered.
    EXPECT_FALSE(Medals::Instance());
    // The items probe edge cases: B and C share index 2, A is listed first but has the highest
    // index, and one item has no key.
    AddContent("Medals", R"({"asset": {"type": "Test.Medals", "items": [{"_key": "A", "_index": 4},
        {"_key": "B", "_index": 2}, {"_index": 1}, {"_key": "C", "_index": 2}]}})");
    const auto medals = Medals::Instance();
    // No item stores the index 3, yet the lookup yields B, whose stored index is 2. The number
    // passed is thus not simply compared for equality with "_index".
    EXPECT_EQ(medals->GetOnce(3)->Key(), "B");
    EXPECT_FALSE(medals->GetOnce(0));
    // Sorting gives B, C, A: the tie at 2 keeps the listed order and 4 comes last. The item
    // without a key is left out even though its index, 1, is the lowest.
    EXPECT_THAT(medals->GetListSortByIndex(),
                ElementsAre(medals->GetOnce("B"), medals->GetOnce("C"), medals->GetOnce("A")));

    // The asset itself is found, so the exceptions below come from the lookups on a type without a
    // list and not from a missing instance.
    AddContent("Ribbons", R"({"asset": {"type": "Test.Ribbons"}})");
    const auto ribbons = Ribbons::Instance();
    ASSERT_TRUE(ribbons);
    EXPECT_THROW(ribbons->GetOnce("A"), NullReferenceError);
    EXPECT_THROW(ribbons->GetOnce(1), NullReferenceError);
    EXPECT_THROW(ribbons->GetListSortByIndex(), NullReferenceError);
}

TEST_F(ContentLoadingTest, TheRunnerTakesActionsFromAnyThread) {
    int ran = 0;
    // Joining before the first Step guarantees that the action has been added when the runner
    // looks for it, and orders the two threads so that the counter needs no lock.
    std::jthread([&] { Addressables::AddressablesMainThread::OnUpdateOneTime += [&] { ++ran; }; }).join();
    // Two frames, because the second one shows that the action was removed after it ran: a count
    // of 2 would mean that it stayed subscribed.
    Step(2);
    EXPECT_EQ(ran, 1);
}

TEST_F(ContentLoadingTest, AnUpdateReportsProgressAndFailsWithoutCompleting) {
    // 3 << 20 is 3,145,728 bytes, while the other two files hold one byte each. Nearly all of the
    // download is "a.txt", so progress can pass 0.9 although "b.txt" fails.
    const std::string big(3 << 20, 'x');
    const std::vector<std::string> catalogs = {
        Zendra::Testing::ServeCatalog(server, {{"A", "a.txt", big}, {"B", "b.txt", "b"}}, "/1.json"),
        Zendra::Testing::ServeCatalog(server, {{"C", "c.txt", "c"}}, "/2.json")};
    std::string calls;
    std::vector<float> progress;
    // The call record is cleared for each run, but the progress list is not. The checks on
    // progress must therefore stay directly after the first run, as a later run would append
    // values that start low again.
    const auto update = [&] {
        calls.clear();
        return CheckUpdatesUtilities::UpdateCatalogs(
            catalogs, [&] { calls += "start "; }, [&](float value) { progress.push_back(value); },
            [&] { calls += "done"; });
    };

    // The 404 answers a single request, so the first update fails on "b.txt" and the next one can
    // fetch it without further setup.
    server.ServeOnce("/b.txt", {.status = 404});
    EXPECT_THROW(Finish(update()), ContentError);
    EXPECT_EQ(calls, "start ");
    EXPECT_EQ(TakeFailures().size(), 1);
    EXPECT_TRUE(std::ranges::is_sorted(progress) && progress.front() == 0 && progress.back() > 0.9f);
    // The failure in the first catalog ends the whole update: the second catalog is not loaded and
    // its key stays unknown.
    EXPECT_FALSE(Content::HasKey("C"));

    Finish(update());
    EXPECT_EQ(calls, "start done");
    // Everything is already downloaded by now, so the start callback is skipped and completion is
    // reported alone. Callers cannot count on a start before every completion.
    Finish(update());
    EXPECT_EQ(calls, "done");

    // The completion callback fails the test if it runs, so a catalog that cannot be fetched must
    // end in the exception alone.
    EXPECT_THROW(Finish(CheckUpdatesUtilities::LoadContentCatalogs({server.Url("/none.json")}, [] { FAIL(); })),
                 ContentError);
    EXPECT_EQ(TakeFailures().size(), 1);
}

// An exception from the progress callback ends the update: the task carries the same error, it is
// logged once, and the completion callback is not called.
TEST_F(ContentLoadingTest, AnUpdateWhoseListenerFailsLogsItAndStops) {
    const std::string catalog =
        Zendra::Testing::ServeCatalog(server, {{"D", "d.txt", std::string(3 << 20, 'x')}}, "/3.json");
    std::string calls;
    const auto update = CheckUpdatesUtilities::UpdateCatalog(
        catalog, [&] { calls += "start "; }, [](float) { throw InvalidOperationError("The bar is gone."); },
        [&] { calls += "done"; });
    EXPECT_THROW(Finish(update), InvalidOperationError);
    EXPECT_EQ(calls, "start ");
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("The bar is gone.")));
}

TEST_F(ContentLoadingTest, ATrialUpdateMakesUpFiveSecondsOfProgressOnTheUnscaledClock) {
    std::vector<float> progress;
    int completed = 0;
    // With a time scale of 0 the scaled clock stands still, so progress can only come from the
    // unscaled one.
    Time::SetTimeScale(0);
    // The address is not served and would fail if requested. Completion and the empty request list
    // together show that the trial does not touch the network.
    const auto update = CheckUpdatesUtilities::UpdateCatalogsTest(
        {server.Url("/none.json")}, [&](float value) { progress.push_back(value); }, [&] { ++completed; });
    // Stops just short of the five seconds to show that completion waits for the full time while
    // progress is already being reported.
    StepSeconds(4.9f);
    EXPECT_EQ(completed, 0);
    EXPECT_GT(progress.size(), 40);
    Finish(update);
    EXPECT_EQ(completed, 1);
    // Summed in floats, fifty steps stay just below five seconds.
    ASSERT_EQ(progress.size(), 51);
    // A frame of 0.1 seconds is 0.1 / 5 = 0.02 of the duration. The extra 51st frame gives 51 *
    // 0.02 = 1.02, so the last value exceeds 1 and a listener must cope with that.
    EXPECT_FLOAT_EQ(progress.front(), 0.02f);
    EXPECT_NEAR(progress.back(), 1.02f, 1e-4f);
    EXPECT_TRUE(std::ranges::is_sorted(progress));
    EXPECT_TRUE(server.Requests().empty());
    // The time scale is global state, so it is put back before the next call.
    Time::SetTimeScale(1);

    EXPECT_THROW(Finish(CheckUpdatesUtilities::UpdateCatalogsTest({}, nullptr, nullptr)), NullReferenceError);
}

TEST_F(ContentLoadingTest, ProgressReachesOnlyTheInstanceThatEntered) {
    // All three hosts run this one graph asset. "name" has no target wired and yields the name of
    // the host it runs on, so each progress report logs which instance received it. The doubled
    // braces are escapes for fmt, and the single "{}" takes the catalog address.
    AddContent("Update", fmt::format(R"({{"graph": {{"nodes": {{
        "go": {{"type": "Zendra.CustomEvent", "inputs": {{"name": "go"}}, "next": {{"trigger": "update.enter"}}}},
        "update": {{"type": "Ostwick.CheckUpdates.UpdateCatalogsNode", "inputs": {{"catalogsList": ["{}"]}},
            "next": {{"progressOutput": "log.enter", "trigger": "done.enter"}}}},
        "name": {{"type": "Zendra.GetMember", "settings": {{"member": "Zendra.GameObject.name"}}}},
        "log": {{"type": "Test.Log", "inputs": {{"value": {{"from": "name.value"}}}}}},
        "done": {{"type": "Zendra.Quit"}}}}}}}})",
                                     Zendra::Testing::ServeCatalog(server, {{"A", "a.txt", "a"}})));
    std::vector<Ref<GameObject>> hosts;
    for (const char* name : {"First", "Second", "Third"})
        hosts.push_back(Spawn(fmt::format(
            R"({{"name": "{}", "components": [{{"type": "Zendra.ScriptMachine", "graph": {{"asset": "Update"}}}}]}})",
            name)));
    // The second host is inactive and the third is active but gets no event. Between them they
    // cover both kinds of bystander, and either would show up by name in the log.
    hosts[1]->SetActive(false);
    SendCustomEvent(hosts[0], "go");
    ASSERT_TRUE(StepUntil([] { return Application::ExitCode().has_value(); }));
    // "Each" also passes on an empty list, so the check for at least one entry is needed to prove
    // that progress was reported.
    EXPECT_THAT(TakeInfos(), testing::AllOf(testing::Not(IsEmpty()), testing::Each("First")));
}

TEST_F(ContentLoadingTest, AnUpdateThatFailsRunsThrowInsteadOfTrigger) {
    const std::string up = Zendra::Testing::ServeCatalog(server, {{"A", "a.txt", "a"}});
    const std::string down = fmt::format("http://127.0.0.1:{}/catalog.json", Zendra::Testing::UnusedPort());
    // The first address answers and the second points to a port where nothing listens. Both
    // outlets are wired in each round, so an outlet triggered wrongly would be logged too.
    for (const auto& [catalog, logged] : {std::pair{up, "done"}, std::pair{down, "failed"}}) {
        RunGraph(fmt::format(R"({{"start": {{"type": "Zendra.Start", "next": {{"trigger": "update.enter"}}}},
            "update": {{"type": "Ostwick.CheckUpdates.UpdateCatalogsNode", "inputs": {{"catalogsList": ["{}"]}},
                "next": {{"trigger": "done.enter", "throw": "failed.enter"}}}},
            "done": {{"type": "Test.Log", "inputs": {{"value": "done"}}}},
            "failed": {{"type": "Test.Log", "inputs": {{"value": "failed"}}}}}})",
                             catalog));
        // TakeInfos empties the log, so what the polling takes has to be gathered here or the
        // final comparison would miss it.
        std::vector<std::string> infos;
        ASSERT_TRUE(StepUntil([&] {
            std::ranges::move(TakeInfos(), std::back_inserter(infos));
            return !infos.empty();
        }));
        // Ten more frames give a second outlet time to fire, which would add an entry and break
        // the exact match.
        Step(10);
        std::ranges::move(TakeInfos(), std::back_inserter(infos));
        EXPECT_THAT(infos, ElementsAre(logged)) << catalog;
    }
    // Covers both rounds: the successful one logs no failure and the refused connection logs one.
    EXPECT_EQ(TakeFailures().size(), 1);
}

TEST_F(ContentLoadingTest, AnEmptyListOfCatalogsTriggersBeforeTheExit) {
    // Both nodes have to keep the same order. With nothing to wait for, the work ends while the
    // node is still being entered, so "trigger" runs ahead of "exit".
    for (const char* node : {"UpdateCatalogsNode", "LoadContentCatalogs"}) {
        RunGraph(fmt::format(R"({{"start": {{"type": "Zendra.Start", "next": {{"trigger": "update.enter"}}}},
            "update": {{"type": "Ostwick.CheckUpdates.{}", "inputs": {{"catalogsList": []}},
                "next": {{"trigger": "done.enter", "exit": "exit.enter"}}}},
            "done": {{"type": "Test.Log", "inputs": {{"value": "done"}}}},
            "exit": {{"type": "Test.Log", "inputs": {{"value": "exit"}}}}}})",
                             node));
        Step(3);
        EXPECT_THAT(TakeInfos(), ElementsAre("done", "exit")) << node;

        // Without a list nothing is triggered.
        RunGraph(fmt::format(R"({{"start": {{"type": "Zendra.Start", "next": {{"trigger": "update.enter"}}}},
            "update": {{"type": "Ostwick.CheckUpdates.{}", "next": {{"trigger": "done.enter", "exit": "exit.enter"}}}},
            "done": {{"type": "Test.Log", "inputs": {{"value": "done"}}}},
            "exit": {{"type": "Test.Log", "inputs": {{"value": "exit"}}}}}})",
                             node));
        Step(3);
        EXPECT_THAT(TakeInfos(), ElementsAre("exit")) << node;
        EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("There is no list of catalogs."))) << node;
    }
}

TEST_F(ContentLoadingTest, NodesLoadInstantiateAndRelease) {
    AddContent("Box", R"({"template": {"name": "Box"}})");
    // Two flows share the graph. The start loads the template, instantiates it and logs the value
    // passed through, 7; the "drop" event later releases the copy and logs what the reference
    // still holds. That second log hangs on the release node's "exit", so it reads the asset after
    // the release.
    RunGraph(R"({"start": {"type": "Zendra.Start", "next": {"trigger": "load.enter"}},
        "load": {"type": "Ostwick.Addressables.AssetReferenceNode", "settings": {"autoLoad": true, "assetType": "GameObject"},
            "inputs": {"assetKey": "Box", "transmittedVariable": 7}, "next": {"onComplete": "copy.enter"}},
        "copy": {"type": "Ostwick.Addressables.AssetReferenceInstantiateNode",
            "inputs": {"assetReference": {"from": "load.assetReference"}}, "next": {"onComplete": "log.enter"}},
        "log": {"type": "Test.Log", "inputs": {"value": {"from": "load.transmittedVariable_"}}},
        "drop": {"type": "Zendra.CustomEvent", "inputs": {"name": "drop"}, "next": {"trigger": "release.enter"}},
        "release": {"type": "Ostwick.Addressables.AssetReferenceReleaseInstanceNode",
            "inputs": {"assetReference": {"from": "load.assetReference"}, "gameObject": {"from": "copy.instance"}},
            "next": {"exit": "held.enter"}},
        "asset": {"type": "Zendra.GetMember", "settings": {"member": "Zendra.AssetReference.Asset"},
            "inputs": {"target": {"from": "load.assetReference"}}},
        "held": {"type": "Test.Log", "inputs": {"value": {"from": "asset.value"}}}})");
    Step(4);
    EXPECT_THAT(TakeInfos(), ElementsAre("7"));
    const auto box = SceneManager::FindObject("Box");
    ASSERT_TRUE(box);
    // The release needs its own event so that the copy can be found alive first; the graph's host
    // object is looked up under the name "Graph".
    SendCustomEvent(SceneManager::FindObject("Graph"), "drop");
    Step();
    EXPECT_FALSE(box);
    // The template that the reference held is let go too.
    EXPECT_THAT(TakeInfos(), ElementsAre(""));
}

TEST_F(ContentLoadingTest, AnInstantiationThatCannotStartIsLoggedWithoutFailingTheGraph) {
    // No asset reference is wired to the copy node, so it has nothing to instantiate. "exit" still
    // runs and "onComplete" does not.
    const auto machine = RunGraph(R"({"start": {"type": "Zendra.Start", "next": {"trigger": "copy.enter"}},
        "copy": {"type": "Ostwick.Addressables.AssetReferenceInstantiateNode",
            "next": {"exit": "exit.enter", "onComplete": "done.enter"}},
        "exit": {"type": "Test.Log", "inputs": {"value": "exit"}},
        "done": {"type": "Test.Log", "inputs": {"value": "done"}}})");
    Step(3);
    EXPECT_THAT(TakeInfos(), ElementsAre("exit"));
    EXPECT_EQ(TakeFailures().size(), 1);
    // The failure goes to the log only: the unit has no exception recorded, so the graph is not
    // marked as failed there.
    EXPECT_FALSE(machine->Reference()->GetException(*machine->Graph()->FindUnit("copy")));
}

// The second unload finds the scene gone and goes on before its own exit.
TEST_F(ContentLoadingTest, ASceneNodeReportsItsDownloadAndAFailingCompletion) {
    // The served body {"scene": [{}]} is 15 characters long, which is the "15" expected below as
    // the total download size.
    Finish(Content::LoadCatalog(Zendra::Testing::ServeCatalog(server, {{"Level", "l.json", R"({"scene": [{}]})"}})));
    // "onComplete" leads to a node that throws, and the load node answers by running "onThrow",
    // which unloads the scene. The second unload logs "gone" through its trigger before "after"
    // through its exit, and quitting hangs on the former.
    RunGraph(R"({"start": {"type": "Zendra.Start", "next": {"trigger": "load.enter"}},
        "load": {"type": "Ostwick.Addressables.SceneAssetReferenceWithBundleDownloadProgress",
            "settings": {"autoLoad": true, "loadSceneMode": "Additive"}, "inputs": {"assetKey": "Level"},
            "next": {"onStartDownload": "size.enter", "onComplete": "fail.enter", "onThrow": "unload.enter"}},
        "size": {"type": "Test.Log", "inputs": {"value": {"from": "load.downloadTotalBytes"}}},
        "fail": {"type": "Test.Fail"},
        "unload": {"type": "Ostwick.Addressables.UnloadSceneAsyncNode", "inputs": {"sceneInstance": {"from": "load.asset"}},
            "next": {"trigger": "again.enter"}},
        "again": {"type": "Ostwick.Addressables.UnloadSceneAsyncNode", "inputs": {"sceneInstance": {"from": "load.asset"}},
            "next": {"trigger": "gone.enter", "exit": "after.enter"}},
        "gone": {"type": "Test.Log", "inputs": {"value": "gone"}, "next": {"exit": "quit.enter"}},
        "after": {"type": "Test.Log", "inputs": {"value": "after"}},
        "quit": {"type": "Zendra.Quit"}})");
    ASSERT_TRUE(StepUntil([] { return Application::ExitCode().has_value(); }));
    EXPECT_THAT(TakeInfos(), ElementsAre("15", "gone", "after"));
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("The test node failed.")));
    EXPECT_FALSE(SceneManager::FindScene("Level"));
}

TEST_F(ContentLoadingTest, OnlyTheCallThatStartsASceneLoadReportsItsDownload) {
    Finish(Content::LoadCatalog(Zendra::Testing::ServeCatalog(server, {{"Level", "l.json", R"({"scene": [{}]})"}})));
    const auto reference = New<AssetReference>("Level");
    std::vector<std::string> heard;
    // The label is captured by value because the callbacks run after this function has returned,
    // when its parameter no longer exists. The record is captured by reference and outlives the
    // load.
    const auto load = [&](const std::string& caller) {
        AssetReferenceExt::PerfectLoadSceneWithBundleDownloadProgressAsync(
            reference, LoadSceneMode::Additive,
            [&heard, caller](const Ref<Scene>& scene) { heard.push_back(caller + " has " + scene->Name()); },
            [&heard, caller](float total) { heard.push_back(fmt::format("{} starts {}", caller, total)); },
            [&heard, caller](float) {
                // Consecutive reports collapse into one entry, so the result does not depend on
                // how many frames the download takes. Reading the last entry requires a non-empty
                // record, which the preceding start report provides.
                if (heard.back() != caller + " goes on")
                    heard.push_back(caller + " goes on");
            });
    };
    load("first");
    load("joined");
    ASSERT_TRUE(StepUntil([&] { return !reference->IsLoading(); }));
    // Two extra frames let late callbacks arrive before the exact comparison.
    Step(2);
    // The joined caller hears about completion alone; start and progress go to the caller that
    // began the load. Completions arrive in the order of the calls.
    EXPECT_THAT(heard, ElementsAre("first starts 15", "first goes on", "first has Level", "joined has Level"));
}

TEST_F(ContentLoadingTest, TheAssetNodeLoadsAsTheKindItsSettingNames) {
    AddContent("Box", R"({"template": {"name": "Box"}})");
    AddContent("Note", "text", ".txt");
    AddContent("Picture", New<Texture>(2, 1, std::vector<Color32>(2))->EncodePng(), ".png");
    AddContent("Medals", R"({"asset": {"type": "Test.Medals"}})");
    // One load through the node: its settings, the key, what is logged on completion and how many
    // failures are expected.
    struct Case {
        const char* settings;
        const char* key;
        /// "asset" and "transmittedVariable_" at "onComplete", which comes after "exit" (the key and no asset yet).
        std::vector<std::string> completion;
        size_t failures;
    };
    // One picture loads as a texture or as a sprite depending on the setting. A mismatched type or
    // a missing key still completes, with an empty asset, the carried value and one failure.
    // Without "autoLoad" nothing completes, so that row expects only the entries from "exit".
    const Case cases[] = {
        {R"("autoLoad": true)", "Note", {"Note (Zendra.TextAsset)", "carried"}, 0},
        {R"("autoLoad": true, "assetType": "ZendraObject")", "Box", {"Box (Zendra.GameObject)", "carried"}, 0},
        {R"("autoLoad": true, "assetType": "GameObject")", "Box", {"Box (Zendra.GameObject)", "carried"}, 0},
        {R"("autoLoad": true, "assetType": "GameObject")", "Note", {"", "carried"}, 1},
        {R"("autoLoad": true, "assetType": "Texture2D")", "Picture", {"Picture (Zendra.Texture)", "carried"}, 0},
        {R"("autoLoad": true, "assetType": "Texture2D")", "Note", {"", "carried"}, 1},
        {R"("autoLoad": true, "assetType": "Sprite")", "Picture", {"Picture (Zendra.Sprite)", "carried"}, 0},
        {R"("autoLoad": true, "assetType": "Sprite")", "Box", {"", "carried"}, 1},
        {R"("autoLoad": true, "assetType": "Assetform")", "Medals", {"Medals (Test.Medals)", "carried"}, 0},
        {R"("autoLoad": true, "assetType": "Assetform")", "Box", {"", "carried"}, 1},
        {R"("autoLoad": true, "assetType": "Assetform")", "Missing", {"", "carried"}, 1},
        {R"("assetType": "Texture2D")", "Picture", {}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.settings) + " " + test.key);
        RunGraph(fmt::format(R"({{"start": {{"type": "Zendra.Start", "next": {{"trigger": "load.enter"}}}},
            "load": {{"type": "Ostwick.Addressables.AssetReferenceNode", "settings": {{{}}},
                "inputs": {{"assetKey": "{}", "transmittedVariable": {{"from": "carried.result"}}}},
                "next": {{"exit": "key.enter", "onComplete": "asset.enter"}}}},
            "carried": {{"type": "Zendra.Format", "inputs": {{"format": "carried"}}}},
            "key": {{"type": "Test.Log", "inputs": {{"value": {{"from": "load.assetKey_"}}}}, "next": {{"exit": "held.enter"}}}},
            "held": {{"type": "Test.Log", "inputs": {{"value": {{"from": "load.asset"}}}}}},
            "asset": {{"type": "Test.Log", "inputs": {{"value": {{"from": "load.asset"}}}}, "next": {{"exit": "passed.enter"}}}},
            "passed": {{"type": "Test.Log", "inputs": {{"value": {{"from": "load.transmittedVariable_"}}}}}}}})",
                             test.settings, test.key));
        Step(4);
        // The log starts with the two "exit" entries, the key and the still empty asset, followed
        // by the completion entries. For "Note" with default type this gives "Note", "", "Note
        // (Zendra.TextAsset)", "carried".
        std::vector<std::string> expected = {test.key, ""};
        expected.insert(expected.end(), test.completion.begin(), test.completion.end());
        EXPECT_EQ(TakeInfos(), expected);
        EXPECT_EQ(TakeFailures().size(), test.failures);
    }

    // Two loads in flight: each completes once, and shows its own key and value.
    const auto machine = RunGraph(R"({"go": {"type": "Zendra.CustomEvent", "settings": {"argumentCount": 1},
            "inputs": {"name": "go"}, "next": {"trigger": "load.enter"}},
        "load": {"type": "Ostwick.Addressables.AssetReferenceNode", "settings": {"autoLoad": true},
            "inputs": {"assetKey": {"from": "go.argument_0"}, "transmittedVariable": {"from": "go.argument_0"}},
            "next": {"onComplete": "key.enter"}},
        "key": {"type": "Test.Log", "inputs": {"value": {"from": "load.assetKey_"}}, "next": {"exit": "passed.enter"}},
        "passed": {"type": "Test.Log", "inputs": {"value": {"from": "load.transmittedVariable_"}}}})");
    Step();
    // Both events are sent without a frame in between, so the second overwrites the argument while
    // the first load is pending. Outputs read from the current argument would show "Note" for
    // both.
    for (const char* key : {"Box", "Note"})
        SendCustomEvent(machine->GetGameObject(), "go", {key});
    Step(4);
    EXPECT_THAT(TakeInfos(), ElementsAre("Box", "Box", "Note", "Note"));

    // "Missing" has no content and is still valid, so the check judges the key itself and does not
    // look it up.
    for (const auto& [key, valid] : {std::pair{"Box", "True"}, {"Missing", "True"}, {"", "False"}}) {
        RunGraph(fmt::format(R"({{"start": {{"type": "Zendra.Start", "next": {{"trigger": "log.enter"}}}},
            "valid": {{"type": "Ostwick.Addressables.AssetReferenceRuntimeKeyIsValid", "inputs": {{"assetKey": "{}"}}}},
            "log": {{"type": "Test.Log", "inputs": {{"value": {{"from": "valid.result"}}}}}}}})",
                             key));
        Step();
        EXPECT_THAT(TakeInfos(), ElementsAre(valid)) << key;
    }
}

TEST_F(ContentLoadingTest, TaskCheckIsDoneTellsWhetherTheLastTaskSucceeded) {
    // "go" hands a task to the check node, while "look" logs its output without entering it. That
    // allows the output to be read again after the task has ended.
    const auto machine = RunGraph(R"({"go": {"type": "Zendra.CustomEvent", "settings": {"argumentCount": 1},
            "inputs": {"name": "go"}, "next": {"trigger": "check.inputTrigger"}},
        "check": {"type": "Ostwick.CheckUpdates.TaskCheckIsDone", "inputs": {"taskInput": {"from": "go.argument_0"}},
            "next": {"outputTrigger": "log.enter"}},
        "look": {"type": "Zendra.CustomEvent", "inputs": {"name": "look"}, "next": {"trigger": "log.enter"}},
        "log": {"type": "Test.Log", "inputs": {"value": {"from": "check.isDoneOutput"}}}})");
    Step();
    enum class End { Before, Succeeds, Faults, Cancelled, None };
    struct Case {
        End end;
        /// "isDoneOutput" at "outputTrigger" and after the task ended.
        const char* atExit;
        const char* after;
    };
    // The order of the rows matters. The rows for a fault, a cancellation and no task each follow
    // one that left the output at "True", so their "False" shows that entering the node clears the
    // old result.
    const Case cases[] = {
        {End::Before, "True", "True"}, {End::Succeeds, "False", "True"},   {End::Faults, "False", "False"},
        {End::Before, "True", "True"}, {End::Cancelled, "False", "False"}, {End::Succeeds, "False", "True"},
        {End::None, "False", "False"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.end));
        // A new source for each row, since a task can end only once. Being const does not prevent
        // ending it.
        const TaskSource<> source;
        if (test.end == End::Before)
            source.SetResult();
        SendCustomEvent(machine->GetGameObject(), "go",
                        {test.end == End::None ? Value() : Value::Of(source.GetTask())});
        EXPECT_THAT(TakeInfos(), ElementsAre(test.atExit));
        if (test.end == End::Succeeds)
            source.SetResult();
        else if (test.end == End::Faults)
            source.SetError(std::make_exception_ptr(InvalidOperationError("The watched task failed.")));
        else if (test.end == End::Cancelled)
            source.Cancel();
        // No frame passes between ending the task and looking, so the node must take over the
        // result as soon as the task ends.
        SendCustomEvent(machine->GetGameObject(), "look");
        EXPECT_THAT(TakeInfos(), ElementsAre(test.after));
        // A final "False" stands for a fault, a cancellation or no task, and each logs one
        // failure. The string_view is needed to compare text, as comparing the pointers would not.
        EXPECT_EQ(TakeFailures().size(), std::string_view(test.after) == "False" ? 1 : 0);
    }

    // Either of two tasks that it watches sets it once it ends well.
    const TaskSource<> first;
    const TaskSource<> second;
    // The braces copy both sources, yet ending "first" below still reaches the task handed over
    // here, so copies share one state.
    for (const TaskSource<>& source : {first, second})
        SendCustomEvent(machine->GetGameObject(), "go", {Value::Of(source.GetTask())});
    // The earlier task ends while the later one is still pending, so a newer task does not
    // displace the older watch.
    first.SetResult();
    SendCustomEvent(machine->GetGameObject(), "look");
    EXPECT_THAT(TakeInfos(), ElementsAre("False", "False", "True"));

    // The second task is still unfinished when its graph is destroyed. The single info expected
    // afterwards is the one logged as the graph goes away.
    Destroy(machine->GetGameObject());
    Step();
    EXPECT_THAT(TakeInfos(), ElementsAre("yes, Uninstantiate"));
}

} // namespace
} // namespace Ostwick
