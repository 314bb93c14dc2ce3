/*
 * Downloads sprites from a local server through coroutines and checks which requests share a
 * download. Download starts a coroutine on `host`, and its callback adds what it gets to
 * `sprites`, null included; Await steps frames until the given routines have ended. The list grows
 * over a test unless it is cleared, so counts cover the earlier requests too.
 */
#include "support/engine_test.h"
#include "support/loopback_server.h"
#include "ui/widgets/sprite_ext.h"

namespace Ostwick::UI {
namespace {

using testing::ElementsAre;

class SpriteDownloadTest : public Testing::EngineTest {
protected:
    Routine Download(const std::string& path, bool cached = true) {
        const auto keep = [this](const Ref<Sprite>& sprite) { sprites.push_back(sprite); };
        return host->StartCoroutine(SpriteExt::DownloadSprite(server.Url(path), keep, cached));
    }

    void Await(std::initializer_list<Routine> routines) {
        ASSERT_TRUE(StepUntil([&] { return std::ranges::none_of(routines, &Routine::IsRunning); }));
    }

    const std::string picture = New<Texture>(3, 2, std::vector<Color32>(6))->EncodePng();
    Testing::LoopbackServer server;
    Ref<Scriptlet> host = GameObject::Create()->AddComponent<Scriptlet>();
    std::vector<Ref<Sprite>> sprites;
};

TEST_F(SpriteDownloadTest, OnlyCachedRequestsShareOneDownload) {
    server.Serve("/icon", {picture});
    Await({Download("/icon", false), Download("/icon", false)});
    Await({Download("/icon"), Download("/icon"), Download("/icon", false)});
    EXPECT_FALSE(Download("/icon").IsRunning());

    // Two requests for the uncached pair and one for the next three, since the uncached one among
    // them takes the sprite of the download under way. The last finds it held, which makes four
    // equal sprites of six.
    EXPECT_EQ(server.Requests().size(), 3);
    ASSERT_EQ(sprites.size(), 6);
    EXPECT_NE(sprites[0], sprites[1]);
    EXPECT_EQ(std::ranges::count(sprites, sprites.back()), 4);
    EXPECT_EQ(sprites.back()->rect, Rect(0, 0, 3, 2));
}

TEST_F(SpriteDownloadTest, AFailureIsToldOnlyToWaitersAndIsNotCached) {
    server.Serve("/page", {"<html>"});
    server.Serve("/half", {picture.substr(0, picture.size() / 2)});
    for (const char* path : {"/missing", "/page", "/half"}) {
        sprites.clear();
        Await({Download(path), Download(path)});
        // Of the two requests one is called back, with null, and one line is logged.
        EXPECT_THAT(sprites, ElementsAre(nullptr)) << path;
        EXPECT_EQ(TakeInfos().size(), 1) << path;

        server.Serve(path, {picture});
        Await({Download(path)});
        EXPECT_TRUE(sprites.back()) << path;
    }
}

TEST_F(SpriteDownloadTest, AnAbandonedDownloadHoldsNobodyUp) {
    server.Serve("/icon", {picture});
    Download("/icon");
    // A coroutine stops with its object, so the second request needs a host of its own to outlive
    // the first.
    const Ref<Scriptlet> first = std::exchange(host, GameObject::Create()->AddComponent<Scriptlet>());
    const Routine waiter = Download("/icon");
    first->GetGameObject()->SetActive(false);
    Await({waiter});
    EXPECT_THAT(sprites, ElementsAre(nullptr));
    Await({Download("/icon")});
    EXPECT_TRUE(sprites.back());
}

} // namespace
} // namespace Ostwick::UI
