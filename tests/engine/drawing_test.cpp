/*
 * Renders small scenes and reads single pixels back, and also checks meshes, camera mathematics,
 * particles and text layout. Show places an unlit primitive, and SeenAt projects a world point to
 * a pixel and captures a fresh frame, so changes made between two calls are seen. The blue
 * background tells an empty spot from a drawn one.
 */
#include "engine/camera/camera.h"
#include "engine/input/screen.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/display.h"
#include "engine/render/font.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/shown_pose.h"
#include "support/engine_test.h"

namespace Zendra {
namespace {

constexpr Color32 red(255, 0, 0);
constexpr Color32 green(0, 255, 0);
constexpr Color32 blue(0, 0, 255);

/// A camera at the origin with a blue background, on a small screen.
class Drawing : public Testing::EngineTest {
protected:
    // The camera member is initialized before this body runs, so it can be set up here. The
    // resolution is fixed so that the pixel positions do not depend on a real window.
    Drawing() {
        Screen::SetResolution({160, 90});
        camera->backgroundColor = Color::Blue;
    }

    Ref<Renderer> Show(Primitive primitive, Vector3 position, Color color) {
        const auto object = GameObject::Create();
        object->GetTransform()->SetPosition(position);
        object->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Of(primitive));
        const auto renderer = object->AddComponent<MeshRenderer>();
        renderer->OwnMaterial()->color = color;
        // Without light the pixel has exactly the material's color, so tests can compare it for
        // equality. Callers change the returned renderer when they need light or blending.
        renderer->OwnMaterial()->lit = false;
        return renderer;
    }

    // The point must lie in front of the camera and inside the picture, or there is no pixel to
    // read.
    Color32 SeenAt(Vector3 point) {
        const Vector3 pixel = camera->WorldToScreenPoint(point);
        return Display::Capture()->GetPixel(Math::FloorToInt(pixel.x), Math::FloorToInt(pixel.y));
    }

    Ref<Camera> camera = GameObject::Create()->AddComponent<Camera>();
};

TEST_F(Drawing, NearerSurfacesCoverFartherOnesAndSeeThroughOnesBlend) {
    Show(Primitive::Cube, {1, 1, 4}, Color::Red);
    // Lies behind the cube on the same line of sight, as 1.5 / 6 equals 1 / 4. It is added later,
    // so drawing in order of creation without a depth test would show green.
    Show(Primitive::Sphere, {1.5f, 1.5f, 6}, Color::Green);
    Show(Primitive::Quad, {-1, -1, 4}, Color::Red.WithAlpha(0.5f))->OwnMaterial()->blending = Blending::Transparent;
    EXPECT_EQ(SeenAt({1, 1, 4}), red);
    EXPECT_EQ(SeenAt({1, -1, 4}), blue);
    const Color32 blend = SeenAt({-1, -1, 4});
    // Half of red's 255 over the blue background gives about 128 in both channels; the tolerance
    // allows for rounding.
    EXPECT_NEAR(blend.r, 128, 2);
    EXPECT_NEAR(blend.b, 128, 2);
}

TEST_F(Drawing, AnOverlayDrawsItsLayersOverTheBaseWithItsOwnFog) {
    Show(Primitive::Quad, {0, 0, 2}, Color::Red);
    Show(Primitive::Quad, {0, 0, 9}, Color::Green)->GetGameObject()->SetLayer(5);
    const auto overlay = GameObject::Create()->AddComponent<Camera>();
    overlay->isOverlay = true;
    overlay->cullingMask = LayerMask::Of(5);
    // The overlay isn't in the stack yet, so the farther green quad stays hidden behind the red
    // one.
    EXPECT_EQ(SeenAt({0, 0, 2}), red);

    camera->stack = {overlay};
    RenderSettings::Current() = {.fog = true, .fogColor = Color::White, .fogDensity = 10};
    // Switches the fog off for the overlay alone, which keeps the green quad clean. Switching it
    // on again matters because the next line of sight is checked in a new frame, where the base
    // camera needs the fog once more.
    overlay->onBeginRendering += [] { RenderSettings::Current().fog = false; };
    overlay->onEndRendering += [] { RenderSettings::Current().fog = true; };
    EXPECT_EQ(SeenAt({0, 0, 2}), green);
    // This line of sight passes x 1.8 at depth 9, beside the green quad, so the base's red quad is
    // seen, turned fully white by the dense fog.
    EXPECT_EQ(SeenAt({0.4f, 0, 2}), Color32(Color::White));
}

TEST_F(Drawing, APictureSurvivesItsFileAndARenderTextureUpright) {
    // Two pixels of different color, one above the other, reveal a flip at any stage: encoding,
    // loading, drawing into the texture or reading back.
    const std::string png = New<Texture>(1, 2, std::vector{red, green})->EncodePng();
    AddContent("Picture", png, ".png");
    const auto sprite = Value(Content::LoadNow("Picture")).As<Ref<Sprite>>();
    // Without point filtering the two pixels would blend into each other across the quad.
    sprite->texture->filterMode = FilterMode::Point;
    Show(Primitive::Quad, {0, 0, 0.5f}, Color::White)->OwnMaterial()->SetMainTexture(sprite->texture);
    camera->targetTexture = New<RenderTexture>(8, 8);
    const Ref<Texture> drawn = camera->targetTexture->ReadPixels();
    EXPECT_EQ(drawn->GetPixel(4, 1), red);
    EXPECT_EQ(drawn->GetPixel(4, 6), green);

    std::string huge = png;
    // The width of a PNG is stored big-endian in bytes 16 to 19, so this turns the width 1 into
    // 0x7F0001, over eight million. Decoding has to fail with a FormatError here, as it does for
    // empty, foreign and cut-off data.
    huge[17] = '\x7F';
    for (const std::string& bad : {std::string(), std::string("GIF89a"), png.substr(0, 40), huge})
        EXPECT_THROW(Texture::Decode(bad), FormatError);
}

TEST_F(Drawing, ASkinnedMeshFollowsItsBone) {
    const auto body =
        Spawn(R"({"name": "Body", "position": [0, 0, 5], "children": [{"name": "Bone", "position": [1, 0, 0]}],
        "components": [{"type": "Zendra.SkinnedMeshRenderer", "bones": [{"object": "Body/Bone"}],
            "materials": [{"color": [1, 0, 0], "lit": false}],
            "mesh": {"parts": [{"mesh": "Cube", "position": [1, 0, 0], "bone": 0}]}}]})");
    // The cube is bound where the bone starts, at (1, 0, 0) in the body. The bone moves by (-3, 1,
    // 0) and takes the cube along, which leaves background at its old place.
    body->GetTransform()->Find("Bone")->SetLocalPosition({-2, 1, 0});
    EXPECT_EQ(SeenAt({-2, 1, 5}), red);
    EXPECT_EQ(SeenAt({1, 0, 5}), blue);
}

TEST_F(Drawing, ACameraOnPartOfTheScreenShowsShadowsAndLeavesTheRestBlack) {
    const auto sun = GameObject::Create()->AddComponent<Light>();
    sun->shadows = true;
    // Turned by 20 degrees, the light shifts the shadow sideways by about 3 * tan 20° = 1.1 over
    // the 3 units from cube to wall. From x -0.8 it falls near 0.3, so 0.4 is shaded and 1.6 is
    // sunlit.
    sun->GetTransform()->SetRotation(Quaternion::Euler(0, 20, 0));
    const auto wall = Show(Primitive::Quad, {0, 0, 6}, Color::White);
    wall->GetTransform()->SetLocalScale({6, 6, 1});
    wall->OwnMaterial()->lit = true;
    Show(Primitive::Cube, {-0.8f, 0, 3}, Color::Red);
    // A camera that draws into a texture goes first, with its own shadow map.
    const auto mirror = GameObject::Create()->AddComponent<Camera>();
    mirror->targetTexture = New<RenderTexture>(16, 16);
    camera->viewport = {0.5f, 0, 0.5f, 1};

    // One capture serves all the points, so they are compared within the same frame.
    const Ref<Texture> frame = Display::Capture();
    const auto at = [&](Vector3 point) {
        const Vector3 pixel = camera->WorldToScreenPoint(point);
        return frame->GetPixel(Math::FloorToInt(pixel.x), Math::FloorToInt(pixel.y));
    };
    const Color32 shaded = at({0.4f, 0, 6});
    const Color32 sunlit = at({1.6f, 0, 6});
    EXPECT_EQ(at({-0.8f, 0, 3}), red);
    EXPECT_GT(sunlit.g, shaded.g + 60);
    // The shadow is not black, as some ambient light remains.
    EXPECT_GT(shaded.g, 30);
    // The wall is scaled to 6 units and ends at height 3, so this point shows the background.
    EXPECT_EQ(at({0.5f, 3.3f, 6}), blue);
    // The camera has the right half of 160 pixels, from 80 on; 79 is the last column outside it.
    for (const int x : {0, 40, 79})
        EXPECT_EQ(frame->GetPixel(x, 45), Color32(0, 0, 0));
}

TEST_F(Drawing, ScreenPointsAndRaysAgreeWithTheWorld) {
    camera->GetTransform()->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(20, 70, 10));
    camera->viewport = {0.25f, 0, 0.5f, 1};
    const Vector3 point = camera->GetTransform()->TransformPoint({1, -0.5f, 7});
    for (const bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        const Vector3 pixel = camera->WorldToScreenPoint(point);
        // The z of the screen point carries the depth, without which the way back to one world
        // point would be ambiguous.
        EXPECT_LT(Vector3::Distance(camera->ScreenToWorldPoint(pixel), point), 1e-4f);
        const Ray ray = camera->ScreenPointToRay(Vector2(pixel));
        // Removing the part along the ray leaves the distance between point and ray, so the check
        // does not depend on where the ray starts.
        EXPECT_LT(Vector3::ProjectOnPlane(point - ray.origin, ray.direction).Magnitude(), 1e-3f);
    }
}

TEST_F(Drawing, MeshesFaceTheWayTheirNormalsPointAndBadOnesAreRefused) {
    std::vector<Ref<Mesh>> meshes{Spawn(R"({"components": [{"type": "Zendra.SplineMesh"},
        {"type": "Zendra.Spline", "points": [[0, 0, 0], [5, 1, 5], [10, 0, 5]]}]})")
                                      ->GetComponent<MeshFilter>()
                                      ->SharedMesh()};
    EXPECT_GT(meshes[0]->Data().normals.at(0).y, 0.9f);
    // Walks the registered enum members, so a primitive added there is tested without a change
    // here.
    for (const auto& primitive : TypeOf<Primitive>().EnumMembers())
        meshes.push_back(Mesh::Of(static_cast<Primitive>(primitive.number)));
    for (const Ref<Mesh>& mesh : meshes) {
        const MeshData& data = mesh->Data();
        for (size_t i = 0; i < data.triangles.size(); i += 3) {
            const auto corner = [&](size_t n) { return data.vertices[data.triangles[i + n]]; };
            const Vector3 facing = Vector3::Cross(corner(1) - corner(0), corner(2) - corner(0));
            // The cross product of two edges gives the side a triangle faces, and it must agree
            // with the normal of its first corner. The small tolerance admits triangles without
            // area, whose product is zero.
            ASSERT_GE(Vector3::Dot(facing, data.normals[data.triangles[i]]), -1e-6f);
        }
    }
    // In turn: an unknown name, a triangle that refers to a second vertex where there is one, more
    // texture coordinates than vertices, and a slot size without triangles to fill it.
    for (const std::string mesh : {R"("Teapot")", R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, 1]})",
                                   R"({"vertices": [[0, 0, 0]], "uv": [[0, 0], [1, 1]]})", R"({"slotSizes": [1]})"})
        EXPECT_THROW(Spawn(R"({"components": [{"type": "Zendra.MeshFilter", "mesh": )" + mesh + "}]}"), ContentError);
}

TEST_F(Drawing, ARenderersOwnMaterialIsCopiedOnce) {
    const auto shared = New<Material>();
    const auto renderer = GameObject::Create()->AddComponent<MeshRenderer>();
    renderer->FillSlots(shared);
    // The first call replaces the shared material with a copy, so changing it doesn't affect other
    // users; the second call returns the same copy.
    const Ref<Material> own = renderer->OwnMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(renderer->OwnMaterial(), own);
}

TEST_F(Drawing, WhatABodyCarriesIsShownMovingEvenly) {
    const auto body = Spawn(R"({"components": [{"type": "Zendra.Rigidbody", "useGravity": false}], "children": [{}]})");
    body->GetComponent<Rigidbody>()->SetVelocity({6, 0, 0});
    const Ref<Transform> child = body->GetTransform()->GetChild(0);
    // Lets the motion settle before the steps are measured.
    Step(3);
    for (int frame = 0; frame < 12; ++frame) {
        const float before = ShownPose(*child).position.x;
        Step();
        // Every shown frame must advance the child by the same distance, so a pose that jumps only
        // when physics steps would fail.
        EXPECT_NEAR(ShownPose(*child).position.x - before, 6 * FrameSeconds, 1e-3f);
    }
}

TEST_F(Drawing, ABurstPlaysOutAndEnds) {
    const auto system = Spawn(R"({"components": [{"type": "Zendra.ParticleSystem", "loop": false, "duration": 0.1,
        "rate": 0, "burst": 30, "maxParticles": 20, "lifetime": 0.5}]})")
                            ->GetComponent<ParticleSystem>();
    StepSeconds(0.2f);
    // The burst of 30 is cut to the maximum of 20, and after 0.2 seconds none has reached its
    // lifetime of 0.5.
    EXPECT_EQ(system->ParticleCount(), 20);
    StepSeconds(0.6f);
    // Emission ends at 0.1 and the particles at 0.6 seconds at the latest, before the 0.8 that
    // have passed in total.
    EXPECT_FALSE(system->IsPlaying());
}

TEST_F(Drawing, TextBreaksAtSpacesAndInsideLongWords) {
    const TextStyle style;
    const Vector2 word = Font::Measure("Гонка", style);
    EXPECT_EQ(Font::Measure("Гонка Гонка", style, word.x * 1.5f), Vector2(word.x, word.y * 2));
    // With no space to break at, the ten letters split after the fifth, where the width is used
    // up.
    EXPECT_EQ(Font::Measure("ГонкаГонка", style, word.x), Vector2(word.x, word.y * 2));
    EXPECT_EQ(Font::Arrange("a \xFF", style, {0, 0, 100, 100}).back().character, U'\uFFFD');
}

} // namespace
} // namespace Zendra
