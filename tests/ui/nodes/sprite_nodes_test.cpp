/*
 * Enters small graphs with an argument and reads what their log node wrote, to check how sprites
 * are downloaded and converted. The graphs end in `log.enter`, and TakeInfos hands over the lines
 * written since it was last called, so an expected list covers just the steps before it.
 */
#include "engine/render/texture.h"
#include "support/loopback_server.h"
#include "ui/nodes/node_test.h"

namespace Ostwick::UI {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

class SpriteNodesTest : public NodeTest {
protected:
    Ref<Texture> texture = New<Texture>(2, 2, std::vector<Color32>(4));
};

TEST_F(SpriteNodesTest, EachEntryGetsTheSpriteOfOneDownload) {
    Testing::LoopbackServer server;
    server.Serve("/icon", {texture->EncodePng()});
    const auto machine = RunGraph(Graph(R"("type": "Ostwick.UI.DownloadSpriteByUrlNode",
        "inputs": {"url": {"from": "enter.argument_0"}}, "next": {"OnComplete": "log.enter"})",
                                        "sprite"));
    Enter(machine, server.Url("/icon"));
    Enter(machine, server.Url("/icon"));
    std::vector<std::string> heard;
    ASSERT_TRUE(StepUntil([&] {
        // Each poll empties the log, so the lines of both entries have to be gathered.
        std::ranges::move(TakeInfos(), std::back_inserter(heard));
        return heard.size() >= 2;
    }));
    EXPECT_THAT(heard, ElementsAre(HasSubstr("Sprite"), HasSubstr("Sprite")));

    // The sprite is held by now: this entry logs at once, with no frame between, and the server
    // has still been asked once for three entries.
    Enter(machine, server.Url("/icon"));
    EXPECT_THAT(TakeInfos(), SizeIs(1));
    EXPECT_THAT(server.Requests(), SizeIs(1));
}

TEST_F(SpriteNodesTest, ATextureIsNoSprite) {
    const auto machine = RunAndEnter(Graph(R"("type": "Ostwick.VisualScripting.ObjectAsSpriteNode",
        "inputs": {"object": {"from": "enter.argument_0"}}, "next": {"exit": "log.enter"})",
                                           "sprite"),
                                     texture->WholeSprite());
    Enter(machine, texture);
    EXPECT_THAT(TakeInfos(), ElementsAre(HasSubstr("Sprite"), ""));
}

} // namespace
} // namespace Ostwick::UI
