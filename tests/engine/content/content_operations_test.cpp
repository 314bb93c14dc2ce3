/*
 * Runs content loading end to end, against local content and against a loopback server that serves
 * catalogs and files. Operations are started first and completed by stepping the engine, and the
 * failures they report are collected with TakeFailures and compared. The download tests look
 * straight into the cache folder under DataFolder(), where a finished file is named by the SHA-256
 * of its bytes and an unfinished one starts with .draft-. Reboot stands for a new start of the
 * engine over the same folder, and child processes that are killed stand for crashes.
 */
#include "engine/content/content.h"
#include "engine/core/encoding.h"
#include "engine/core/files.h"
#include "support/child_process.h"
#include "support/engine_test.h"
#include "support/loopback_server.h"
#include "support/remote_catalog.h"
#include "support/small_disk.h"

#include <random>
#include <thread>

namespace Zendra {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class ContentOperationsTest : public Testing::EngineTest {
protected:
    // Counts each entry of the cache folder, drafts included, so a test that expects 0 also proves
    // that no draft was left. The folder may not exist before the first download, which counts as
    // 0.
    size_t CachedFiles() const {
        const auto cache = DataFolder() / "cache";
        return exists(cache) ? std::distance(std::filesystem::directory_iterator(cache), {}) : 0;
    }

    struct CacheState {
        /// Files whose bytes are not those that their name, a hash, promises.
        int broken = 0;
        /// Drafts of files being written.
        int drafts = 0;
    };
    // Sorts each entry by its name: a draft is just counted, and anything else is read whole and
    // hashed, to be compared with the name without its extension. Call it while no process is
    // writing there, or entries may vanish between the listing and the read.
    CacheState InspectCache() const {
        CacheState state;
        // With an error code the iterator does not throw for a missing folder but equals the end,
        // so both counts stay 0.
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder() / "cache", missing)) {
            if (entry.path().filename().string().starts_with(".draft-"))
                ++state.drafts;
            else if (Sha256Hex(Files::Read(entry.path())) != entry.path().stem().string())
                ++state.broken;
        }
        return state;
    }

    /// Downloads what the keys need until it fails, and reports the count of each download. Then it removes the
    /// files, and the drafts of other children are left for the next start.
    void DownloadOverAndOver(const Testing::ChildProcess::Report& report) {
        // Runs in the child process. The finished files must go after each round, or the next
        // round would find all three in the cache and write nothing that a kill could interrupt.
        for (int64_t round = 1;; ++round) {
            const auto download = Content::DownloadDependencies({"A", "B", "C"});
            if (!StepUntil([&] { return download.IsDone(); }) || download.Status() != ContentStatus::Succeeded)
                return;
            report(round);
            for (const auto& entry : std::filesystem::directory_iterator(DataFolder() / "cache")) {
                if (!entry.path().filename().string().starts_with(".draft-"))
                    std::filesystem::remove(entry.path());
            }
        }
    }

    // Its list of requests grows over the whole test, across reboots, which lets a test prove from
    // the count what came out of the cache.
    Testing::LoopbackServer server;
};

// Starts three loads at once: one that works, one of an unknown key and one that asks for the
// wrong type. The last two must end as Failed with an empty result and a reported message, not
// with an exception.
TEST_F(ContentOperationsTest, LoadsEndLaterAndFailWithoutFaulting) {
    AddContent("Note", "hello", ".txt");
    const auto note = Content::Load<TextAsset>("Note");
    const auto missing = Content::Load<TextAsset>("Missing");
    const auto mistyped = Content::Load<GameObject>("Note");
    // Even local content is not ready in the call that asks for it; the load ends in a later step.
    EXPECT_FALSE(note.IsDone());
    EXPECT_EQ(Finish(note)->text, "hello");
    // Both operands must be empty for this to pass, so the right side runs too and the mistyped
    // load is finished before the failures are taken.
    EXPECT_FALSE(Finish(missing.GetTask()) || Finish(mistyped));
    EXPECT_EQ(missing.Status(), ContentStatus::Failed);
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("Missing"), HasSubstr("is no Zendra.GameObject")));

    // The weak reference shows that the operation was the last owner: once it is released, the
    // asset is gone.
    const Weak<TextAsset> asset = note.GetResult();
    note.Release();
    EXPECT_FALSE(asset);

    // Left running for the shutdown, with a subscriber that holds it.
    Content::Load<TextAsset>("Note").OnResult([](const Ref<TextAsset>&) { FAIL(); });
}

// A copy must own what it needs from its template. The reference is released and a step is run,
// after which GetAsset gives nothing while the copy still has its child Lid.
TEST_F(ContentOperationsTest, ReleasingATemplateLeavesItsCopies) {
    AddContent("Box", R"({"template": {"name": "Box", "children": [{"name": "Lid"}]}})");
    const auto reference = New<AssetReference>("Box");
    const auto copy = Instantiate(Finish(reference->LoadAssetAsync<GameObject>()));
    EXPECT_TRUE(reference->GetAsset());
    reference->ReleaseAsset();
    Step();
    EXPECT_FALSE(reference->GetAsset());
    EXPECT_TRUE(copy->GetTransform()->Find("Lid"));
}

// The scene names Prop only inside its JSON, so loading Level has to find that dependency and
// download it as well.
TEST_F(ContentOperationsTest, ARemoteSceneBringsWhatItRefersToAndIsCached) {
    // The space in "a level.json" makes the address one that has to be escaped to be requested.
    const std::string url =
        Testing::ServeCatalog(server, {{"Level", "a level.json", R"({"scene": [{"copyOf": {"asset": "Prop"}}]})"},
                                       {"Prop", "prop.json", R"({"template": {"name": "Prop"}})"},
                                       {"Unused", "unused.txt", "12345"}});
    // The second pass runs after a reboot on the cache filled by the first, and must give the same
    // results.
    for (int boot = 0; boot < 2; ++boot) {
        EXPECT_THAT(Finish(Content::LoadCatalog(url))->keys, ElementsAre("Level", "Prop", "Unused"));
        const auto scene = Finish(Content::LoadScene("Level", LoadSceneMode::Additive));
        EXPECT_TRUE(SceneManager::FindObject("Prop"));
        // Level and Prop are cached by now and cost nothing, which leaves the 5 bytes of Unused.
        EXPECT_EQ(Finish(Content::GetDownloadSize({"Level", "Prop", "Unused"})), 5);
        Finish(Content::UnloadScene(scene));
        EXPECT_FALSE(SceneManager::FindObject("Prop"));
        Reboot();
    }
    // The catalog is asked for on both boots, a level.json and prop.json once each: 2 + 1 + 1.
    // Unused was measured but not fetched.
    EXPECT_EQ(server.Requests().size(), 4);
}

// Downloads of several keys succeed or fail as one. Each fault hits B alone, yet A must not stay
// in the cache either.
TEST_F(ContentOperationsTest, ABadDownloadLeavesTheCacheAsItWas) {
    const std::string url = Testing::ServeCatalog(server, {{"A", "a.txt", "first"}, {"B", "b.txt", "second"}});
    Finish(Content::LoadCatalog(url));
    // In order: a body cut after 3 of its 6 bytes, a body of the right length with a wrong byte
    // that just the hash reveals, a body that is too long, and an error status.
    const Testing::LoopbackServer::Reply faults[] = {
        {.body = "second", .cutAfter = 3}, {.body = "sec0nd"}, {.body = "second and more"}, {.status = 404}};
    for (const auto& fault : faults) {
        // Just one request gets the fault, so a silent second try would succeed and break the
        // expected Failed.
        server.ServeOnce("/b.txt", fault);
        const auto download = Content::DownloadDependencies({"A", "B"});
        Finish(download);
        EXPECT_EQ(download.Status(), ContentStatus::Failed);
        EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("/b.txt")));
        EXPECT_EQ(CachedFiles(), 0);
    }
    Finish(Content::DownloadDependencies({"A", "B"}));
    EXPECT_EQ(CachedFiles(), 2);

    // "tamper" is as long as "second", so the size gives nothing away and the hash has to. LoadNow
    // refuses the damaged file with an error, while Load ends with the proper text again.
    Files::Replace(Content::Locate("B")->file, "tamper");
    EXPECT_THROW(Content::LoadNow("B"), ContentError);
    EXPECT_EQ(Finish(Content::Load<TextAsset>("B"))->text, "second");
}

// Kills downloading processes at many moments. After each kill, a file under its final name must
// be whole; what was unfinished may remain only as a draft, and the next start removes it.
TEST_F(ContentOperationsTest, AKilledDownloadLeavesNoPartialFileAndNoDraftAfterTheNextStart) {
    const std::vector<Testing::RemoteFile> files = {{"A", "a.txt", std::string(200'000, 'a')},
                                                    {"B", "b.txt", std::string(200'000, 'b')},
                                                    {"C", "c.txt", std::string(200'000, 'c')}};
    const std::string url = Testing::ServeCatalog(server, files);
    Finish(Content::LoadCatalog(url));

    // The first request for C gets half of its 200,000 bytes and then silence, which pins the
    // first child in the middle of a file.
    server.ServeOnce("/c.txt", {.body = files[2].bytes, .cutAfter = 100'000, .stall = true});
    {
        Testing::ChildProcess stalled([this](const auto& report) { DownloadOverAndOver(report); });
        const auto asked = [&] {
            return std::ranges::count(server.Requests(), "/c.txt", &Testing::LoopbackServer::Request::path) > 0;
        };
        // Waits in steps of a millisecond, up to 60,000 of them, until the child has asked for C.
        // Killing it sooner could miss the download altogether.
        for (int wait = 0; wait < 60'000 && !asked(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(asked());
        // The child reports after a full round, and its first round could not end, so there is no
        // report.
        EXPECT_THAT(stalled.Kill(), ElementsAre());
    }
    EXPECT_EQ(InspectCache().broken, 0);

    constexpr int Kills = 60;
    // The fixed seed repeats the same choices of rounds and pauses, though the exact moment of a
    // kill still depends on scheduling.
    std::mt19937 random(14);
    int killedWhileWriting = 0;
    int drafts = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        Testing::ChildProcess downloader([this](const auto& report) { DownloadOverAndOver(report); });
        // Lets the child finish 0 to 2 rounds and then waits up to 20 ms more, so that kills fall
        // at the start, between files and inside a write.
        for (int rounds = std::uniform_int_distribution(0, 2)(random); rounds > 0; --rounds)
            ASSERT_TRUE(downloader.Next()) << "The downloading child ended";
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 20'000)(random)));
        downloader.Kill();
        const CacheState state = InspectCache();
        EXPECT_EQ(state.broken, 0) << "after kill " << kill;
        // Children leave old drafts alone, so the number grows just when this kill caught a file
        // being written. Comparing with the previous count tells such kills apart.
        killedWhileWriting += state.drafts > drafts;
        drafts = state.drafts;
    }
    // Recorded and not asserted, because it depends on timing.
    RecordProperty("KilledWhileWriting", killedWhileWriting);

    Reboot();
    EXPECT_EQ(InspectCache().drafts, 0);
    Finish(Content::LoadCatalog(url));
    for (const auto& [key, name, bytes] : files)
        EXPECT_EQ(Finish(Content::Load<TextAsset>(key))->text, bytes);
}

// Puts the cache on a disk of 262,144 bytes. Both files of 40,000 bytes fit until the filler takes
// the rest, so the same download first fails and later works.
TEST_F(ContentOperationsTest, AFullDiskFailsTheDownloadAndKeepsWhatIsCached) {
    const Testing::SmallDisk disk(DataFolder() / "cache", 256 << 10);
    // Where such a disk cannot be set up, the test is skipped with the reason.
    if (!disk.Refusal().empty())
        GTEST_SKIP() << disk.Refusal();
    const std::string url = Testing::ServeCatalog(
        server, {{"A", "a.txt", std::string(40'000, 'a')}, {"B", "b.txt", std::string(40'000, 'b')}});
    Finish(Content::LoadCatalog(url));
    Finish(Content::DownloadDependencies({"A"}));
    const std::filesystem::path filler = disk.Fill();

    // A is already cached, so B alone is fetched, and it fails while being written. Unlike a file
    // fetched by the failing download itself, A has to survive.
    const auto download = Content::DownloadDependencies({"A", "B"});
    Finish(download);
    EXPECT_EQ(download.Status(), ContentStatus::Failed);
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("No space left on device")));
    EXPECT_EQ(CachedFiles(), 2) << "the filler and A";
    EXPECT_EQ(InspectCache().drafts, 0);
    EXPECT_EQ(Finish(Content::Load<TextAsset>("A"))->text, std::string(40'000, 'a'));

    // With the space free again the same keys succeed, so the failure left nothing behind that
    // blocks a retry.
    std::filesystem::remove(filler);
    Finish(Content::DownloadDependencies({"A", "B"}));
    EXPECT_EQ(Finish(Content::Load<TextAsset>("B"))->text, std::string(40'000, 'b'));
    EXPECT_EQ(server.Requests().size(), 4) << "the catalog, A once and B twice";
}

// One bad entry rejects the whole catalog: a valid Good stands beside each Bad, and its key must
// stay unknown.
TEST_F(ContentOperationsTest, AMalformedCatalogListsNothing) {
    const std::string hash = Sha256Hex(std::string_view("x"));
    // The bad entries are a path that climbs out of its folder, a missing size, a hash that is a
    // path, an entry that is no object, and a lone brace that leaves the whole JSON unbalanced.
    const std::string entries[] = {fmt::format(R"({{"file": "../x.txt", "size": 1, "sha256": "{}"}})", hash),
                                   fmt::format(R"({{"file": "x.txt", "sha256": "{}"}})", hash),
                                   R"({"file": "x.txt", "size": 1, "sha256": "../../x"})", R"("x.txt")", "{"};
    for (const std::string& entry : entries) {
        // Doubled braces are how fmt writes a single one; the two plain pairs take the hash and
        // the bad entry.
        server.Serve(
            "/catalog.json",
            {fmt::format(R"({{"entries": {{"Good": {{"file": "g.txt", "size": 1, "sha256": "{}"}}, "Bad": {}}}}})",
                         hash, entry)});
        EXPECT_FALSE(Finish(Content::LoadCatalog(server.Url("/catalog.json")))) << entry;
        EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("/catalog.json: ")));
        EXPECT_FALSE(Content::HasKey("Good"));
    }
}

} // namespace
} // namespace Zendra
