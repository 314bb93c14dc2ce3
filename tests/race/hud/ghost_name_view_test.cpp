/*
 * Checks the name tag that floats over a ghost: how it gets its picture and how it follows its
 * target on the screen. Pictures come from a loopback server whose request count shows whether a
 * download was shared. The fixture puts the container for tags into the scene before a test makes
 * its first tag.
 */
#include "race/hud/ghost_name_view.h"

#include "engine/camera/camera_brain.h"
#include "support/loopback_server.h"
#include "support/ui_test.h"

namespace Karvo::Vehicle::Code {
namespace {

class GhostNameViewTest : public Testing::UiTest {
protected:
    struct Tag {
        Ref<GhostNameView> view;
        Ref<Image> icon;
    };

    GhostNameViewTest() {
        RectTransform::Create("Tags", SpawnCanvas("[]")->GetTransform())
            ->GetGameObject()
            ->AddComponent<BeforeGameLayerContainerComponent>();
    }

    // The icon and the text are set through the registered members, as loaded content would set
    // them. This has to come before SetData, which fills them and asks for the picture.
    static Tag NewTag(const std::string& url) {
        const Ref<RectTransform> root = RectTransform::Create("Tag");
        const Tag tag = {root->GetGameObject()->AddComponent<GhostNameView>(),
                         RectTransform::Create("Icon", root)->GetGameObject()->AddComponent<Image>()};
        const Type& type = tag.view->GetType();
        type.FindMember("_iconImage")->Set(tag.view, tag.icon);
        type.FindMember("_nameText")
            ->Set(tag.view, RectTransform::Create("Name", root)->GetGameObject()->AddComponent<Label>());
        tag.view->SetData("Ann", url);
        return tag;
    }

    static std::string Picture() { return New<Texture>(2, 1, std::vector<Color32>(2))->EncodePng(); }

    Testing::LoopbackServer server;
};

TEST_F(GhostNameViewTest, APictureIsDownloadedOnce) {
    server.Serve("/ann", {Picture()});
    const Tag first = NewTag(server.Url("/ann"));
    // Asked for while the first download is still open, so the two tags have to share one request.
    const Tag second = NewTag(server.Url("/ann"));
    ASSERT_TRUE(StepUntil([&] { return first.icon->sprite && second.icon->sprite; }));
    EXPECT_EQ(first.icon->sprite->rect.width, 2);
    // No frame is stepped here: a picture already loaded must be on the icon when SetData returns.
    EXPECT_EQ(NewTag(server.Url("/ann")).icon->sprite, first.icon->sprite);
    EXPECT_EQ(server.Requests().size(), 1);
}

TEST_F(GhostNameViewTest, AFailedOrAbandonedDownloadIsTriedAgain) {
    // One answer has a failing status, the other a good status but a body that is no picture.
    // Neither may be remembered for the address, or the real picture served later would not show.
    for (const int status : {404, 200}) {
        server.Serve("/ann", {"no picture", status});
        const Tag tag = NewTag(server.Url("/ann"));
        ASSERT_TRUE(StepUntil([&] { return !TakeInfos().empty(); }));
        EXPECT_FALSE(tag.icon->sprite);
    }
    server.Serve("/ann", {Picture()});
    // This tag dies before its download can arrive, and the next tag must not be left waiting for
    // it.
    DestroyImmediate(NewTag(server.Url("/ann")).view->GetGameObject());
    const Tag tag = NewTag(server.Url("/ann"));
    EXPECT_TRUE(StepUntil([&] { return tag.icon->sprite.IsAssigned(); }));
}

TEST_F(GhostNameViewTest, FollowsItsGhostShrinksAndHides) {
    const Ref<Camera> camera = GameObject::Create()->AddComponent<Camera>();
    camera->GetGameObject()->AddComponent<CameraBrain>();
    const Ref<Transform> ghost = GameObject::Create()->GetTransform();
    const Tag tag = NewTag("");
    tag.view->SetTarget(ghost);
    camera->GetGameObject()->AddComponent<Packages::Quarnel::UI::ActiveCamera3D>();
    tag.view->GetGameObject()->AddComponent(*Type::Find("Packages.Quarnel.UI.SetActiveCamera3DComponent"));
    Step(2);

    // The scale is 1 minus the distance over 100, not below zero: 25 away gives 0.75, 50 gives
    // 0.5, and 150 gives 0 instead of -0.5. Behind the camera, at z = -25, the icon is switched
    // off as well.
    for (const auto& [z, scale] : {std::pair(-25.f, 0.75f), {150.f, 0.f}, {50.f, 0.5f}}) {
        ghost->SetPosition({0, 0, z});
        Step();
        EXPECT_FLOAT_EQ(tag.view->GetTransform()->LocalScale().x, scale);
        EXPECT_EQ(tag.icon->GetGameObject()->ActiveSelf(), z > 0);
    }
    // The ghost is still at z = 50 from the last row, and the tag is centred on the point 2.5
    // above it.
    EXPECT_NEAR(CenterOf(tag.view).y, camera->WorldToScreenPoint({0, 2.5f, 50}).y, 0.01);

    Destroy(tag.view->GetGameObject());
    Step(2);
    // The callback is static and outlives the tag, so a handler left on it would run for a
    // destroyed view.
    EXPECT_FALSE(CameraBrain::OnAnyUpdated());
}

} // namespace
} // namespace Karvo::Vehicle::Code
