#include "engine/content/content.h"
#include "engine/core/encoding.h"
#include "engine/core/files.h"
#include "support/engine_test.h"
#include "support/loopback_server.h"
#include "support/remote_catalog.h"

namespace Zendra {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class ContentOperationsTest : public Testing::EngineTest {
protected:
    size_t CachedFiles() const {
        const auto cache = DataFolder() / "cache";
        return exists(cache) ? std::distance(std::filesystem::directory_iterator(cache), {}) : 0;
    }

    Testing::LoopbackServer server;
};

TEST_F(ContentOperationsTest, LoadsEndLaterAndFailWithoutFaulting) {
    AddContent("Note", "hello", ".txt");
    const auto note = Content::Load<TextAsset>("Note");
    const auto missing = Content::Load<TextAsset>("Missing");
    const auto mistyped = Content::Load<GameObject>("Note");
    EXPECT_FALSE(note.IsDone());
    EXPECT_EQ(Finish(note)->text, "hello");
    EXPECT_FALSE(Finish(missing.GetTask()) || Finish(mistyped));
    EXPECT_EQ(missing.Status(), ContentStatus::Failed);
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("Missing"), HasSubstr("is no Zendra.GameObject")));

    const Weak<TextAsset> asset = note.GetResult();
    note.Release();
    EXPECT_FALSE(asset);

    // Left running for the shutdown, with a subscriber that holds it.
    Content::Load<TextAsset>("Note").OnResult([](const Ref<TextAsset>&) { FAIL(); });
}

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

TEST_F(ContentOperationsTest, ARemoteSceneBringsWhatItRefersToAndIsCached) {
    const std::string url =
        Testing::ServeCatalog(server, {{"Level", "a level.json", R"({"scene": [{"copyOf": {"asset": "Prop"}}]})"},
                                       {"Prop", "prop.json", R"({"template": {"name": "Prop"}})"},
                                       {"Unused", "unused.txt", "12345"}});
    for (int boot = 0; boot < 2; ++boot) {
        EXPECT_THAT(Finish(Content::LoadCatalog(url))->keys, ElementsAre("Level", "Prop", "Unused"));
        const auto scene = Finish(Content::LoadScene("Level", LoadSceneMode::Additive));
        EXPECT_TRUE(SceneManager::FindObject("Prop"));
        EXPECT_EQ(Finish(Content::GetDownloadSize({"Level", "Prop", "Unused"})), 5);
        Finish(Content::UnloadScene(scene));
        EXPECT_FALSE(SceneManager::FindObject("Prop"));
        Reboot();
    }
    EXPECT_EQ(server.Requests().size(), 4);
}

TEST_F(ContentOperationsTest, ABadDownloadLeavesTheCacheAsItWas) {
    const std::string url = Testing::ServeCatalog(server, {{"A", "a.txt", "first"}, {"B", "b.txt", "second"}});
    Finish(Content::LoadCatalog(url));
    const Testing::LoopbackServer::Reply faults[] = {
        {.body = "second", .cutAfter = 3}, {.body = "sec0nd"}, {.body = "second and more"}, {.status = 404}};
    for (const auto& fault : faults) {
        server.ServeOnce("/b.txt", fault);
        const auto download = Content::DownloadDependencies({"A", "B"});
        Finish(download);
        EXPECT_EQ(download.Status(), ContentStatus::Failed);
        EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("/b.txt")));
        EXPECT_EQ(CachedFiles(), 0);
    }
    Finish(Content::DownloadDependencies({"A", "B"}));
    EXPECT_EQ(CachedFiles(), 2);

    Files::Replace(Content::Locate("B")->file, "tamper");
    EXPECT_THROW(Content::LoadNow("B"), ContentError);
    EXPECT_EQ(Finish(Content::Load<TextAsset>("B"))->text, "second");
}

TEST_F(ContentOperationsTest, AMalformedCatalogListsNothing) {
    const std::string hash = Sha256Hex(std::string_view("x"));
    const std::string entries[] = {fmt::format(R"({{"file": "../x.txt", "size": 1, "sha256": "{}"}})", hash),
                                   fmt::format(R"({{"file": "x.txt", "sha256": "{}"}})", hash),
                                   R"({"file": "x.txt", "size": 1, "sha256": "../../x"})", R"("x.txt")", "{"};
    for (const std::string& entry : entries) {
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
