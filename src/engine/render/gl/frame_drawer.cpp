/*
 * Draws a frame: cameras with render textures first, then the others, then the on-screen lists
 * over them. DrawStack runs a base camera and its stack into one destination; DrawCamera turns the
 * scene into Items through Gather, adds lights, may render the shadow map, sorts the items and
 * hands them to DrawItem. The shadow map has its own framebuffer, so it must be finished before
 * Begin selects the camera's. _unclearedScreen carries the pending clear to whichever camera first
 * reaches the screen, and _inCameraCall keeps a Read made from a camera's callback from starting
 * more drawing.
 */
#include "engine/render/gl/frame_drawer.h"

#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/shown_pose.h"

#include <epoxy/gl.h>

namespace Zendra::Gl {
namespace {

constexpr int shadowMapSize = 1024;
/// Shadows fall within this many metres of a point that is nearly as far in front of the camera.
constexpr float shadowRadius = 20;
constexpr float shadowDepth = 100;

Matrix4 WorldToLocal(const BodyPose& pose) {
    return Matrix4::TRS(pose.position, pose.rotation, Vector3::One).Inverse();
}

// Tests a box against the six clip planes in the box's own space. The dot with the extents is how
// far the box reaches from its centre towards the inside of a plane: a centre at -3 with a reach
// of 2 stays outside at -1, while a reach of 4 gets in. A box near a corner of the view may pass
// although it is hidden, which only costs a draw call.
bool MaySee(const Matrix4& localToClip, const Bounds& bounds) {
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            const Vector4 plane = localToClip.Row(3) + localToClip.Row(axis) * side;
            const Vector3 slope(std::abs(plane.x), std::abs(plane.y), std::abs(plane.z));
            if (Vector4::Dot(plane, Vector4(bounds.center, 1)) + Vector3::Dot(slope, bounds.extents) < 0)
                return false;
        }
    }
    return true;
}

/// Takes the first directional light, which it returns, and the nearest point lights.
Ref<Light> AddLights(View& view) {
    Ref<Light> sun;
    std::vector<Ref<Light>> points;
    for (const Ref<Light>& light : Light::AllEnabled()) {
        if (light->kind == LightKind::Point)
            points.push_back(light);
        else if (!sun)
            sun = light;
    }
    if (sun) {
        view.towardSun = -sun->GetTransform()->Forward();
        view.sunColor = sun->color * sun->intensity;
    }
    // The limit below keeps only the front of the list, so the nearest must come first.
    std::ranges::stable_sort(points, {}, [&](const Ref<Light>& light) {
        return Vector3::Distance(light->GetTransform()->Position(), view.eye);
    });
    points.resize(std::min(points.size(), View::MaxPointLights));
    for (const Ref<Light>& light : points) {
        view.pointLights.emplace_back(ShownPose(*light->GetTransform()).position, light->range);
        view.pointColors.push_back((light->color * light->intensity).ToVector4());
    }
    return sun;
}

/// In the world.
std::vector<Vertex> Skin(SkinnedMeshRenderer& renderer) {
    renderer.Bind();
    const Mesh& mesh = *renderer.sharedMesh;
    const Matrix4 unbound = ShownLocalToWorld(renderer.rootBone ? *renderer.rootBone : *renderer.GetTransform());
    // unbound stands in for a missing bone, so its vertices follow the root bone or, without one,
    // the renderer.
    std::vector<Matrix4> bones(std::min(renderer.bones.size(), mesh.bindPoses.size()), unbound);
    for (size_t i = 0; i < bones.size(); ++i) {
        // The bind pose takes a vertex from mesh space into the bone's, and the bone's present
        // matrix takes it on into the world.
        if (renderer.bones[i])
            bones[i] = ShownLocalToWorld(*renderer.bones[i]) * mesh.bindPoses[i];
    }

    std::vector<Vertex> vertices = VerticesOf(mesh.Data());
    const auto& weights = mesh.Data().boneWeights;
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vector3 position;
        Vector3 normal;
        float total = 0;
        const auto follow = [&](const Matrix4& bone, float weight) {
            position += bone.MultiplyPoint(vertices[i].position) * weight;
            normal += bone.MultiplyVector(vertices[i].normal) * weight;
            total += weight;
        };
        // A negative bone index becomes a huge size_t and so falls back to unbound, like one that
        // is too large.
        for (const auto [bone, weight] : weights.empty() ? std::span<const BoneWeight>() : weights[i])
            follow(static_cast<size_t>(bone) < bones.size() ? bones[bone] : unbound, weight);
        if (total == 0)
            follow(unbound, 1);
        // Weights need not add up to 1: with 0.5 and 0.25 the sum is divided by 0.75. The normal
        // keeps its summed length, since dividing would not turn it.
        vertices[i].position = position / total;
        vertices[i].normal = normal;
    }
    return vertices;
}

/// Selects where to draw and clears its depth, and its colour too when one is given.
void Begin(unsigned framebuffer, Rect pixels, std::optional<Color> background) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The viewport does not limit glClear, but the scissor does; without it a camera on part of
    // the screen would wipe the rest.
    for (const auto confine : {glViewport, glScissor}) {
        confine(Math::RoundToInt(pixels.x), Math::RoundToInt(pixels.y), Math::RoundToInt(pixels.width),
                Math::RoundToInt(pixels.height));
    }
    const Color color = background.value_or(Color::Clear);
    glClearColor(color.r, color.g, color.b, color.a);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // glClear leaves the depth buffer alone while depth writes are off.
    glDepthMask(GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT | (background ? GL_COLOR_BUFFER_BIT : 0));
    glDisable(GL_SCISSOR_TEST);
}

} // namespace

void FrameDrawer::Draw(unsigned framebuffer) {
    _copies.Sweep();
    const std::vector<DrawList> lists = CollectDrawLists();
    const Rect screen(Vector2::Zero, Screen::Size());

    // Render textures first: the other cameras may show them.
    std::vector<Ref<Camera>> cameras = Camera::AllEnabled();
    std::ranges::stable_partition(cameras, [](const Ref<Camera>& camera) { return camera->targetTexture != nullptr; });
    _unclearedScreen = Destination{framebuffer, screen};
    for (const Ref<Camera>& camera : cameras)
        DrawStack(camera, framebuffer, lists);
    ClearScreenIfDue(framebuffer);

    std::vector<const DrawList*> onScreen;
    for (const DrawList& list : lists) {
        if (list.onScreen)
            onScreen.push_back(&list);
    }
    std::ranges::stable_sort(onScreen, {}, &DrawList::sortingOrder);
    View view{.pixelSize = screen.Size()};
    // Maps pixels to clip space: on a screen 1920 wide, x = 0, 960 and 1920 become -1, 0 and 1.
    // Depth is flattened to 0, as order alone decides what lies on top.
    view.worldToClip = Matrix4::TRS({-1, -1, 0}, Quaternion::Identity, {2 / screen.width, 2 / screen.height, 0});
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, Screen::Width(), Screen::Height());
    glDisable(GL_DEPTH_TEST);
    for (const DrawList* list : onScreen)
        _flat.Draw(view, *list);
}

std::vector<Color32> FrameDrawer::Read(const Ref<RenderTexture>& texture) {
    // In a camera's callback the texture is read as it stands; drawing here would start a stack
    // within a stack.
    if (!_inCameraCall) {
        const std::vector<DrawList> lists = CollectDrawLists();
        for (const Ref<Camera>& camera : Camera::AllEnabled()) {
            if (camera->targetTexture == texture)
                DrawStack(camera, 0, lists);
        }
    }
    return _copies.TargetOf(texture).ReadPixels();
}

void FrameDrawer::DrawStack(const Ref<Camera>& base, unsigned screen, std::span<const DrawList> lists) {
    if (!base->IsActiveAndEnabled() || base->isOverlay)
        return;
    // Held, because a camera's calls may drop it.
    const Ref<RenderTexture> texture = base->targetTexture;
    const Destination destination{texture ? _copies.TargetOf(texture).framebuffer : screen, base->PixelRect()};
    // Also turns away NaN, and keeps the aspect ratio in DrawCamera from dividing by zero.
    if (!(destination.pixels.width >= 1 && destination.pixels.height >= 1))
        return;

    // A copy, since callbacks may change the stack while it is walked. For the same reason a
    // camera's state is checked when its turn comes.
    std::vector<Ref<Camera>> cameras = base->stack;
    cameras.insert(cameras.begin(), base);
    for (const Ref<Camera>& camera : cameras) {
        if (!camera || !camera->IsActiveAndEnabled())
            continue;
        const auto notify = [&](const Callback<Ref<Camera>>& all, const Callback<>& own) {
            _inCameraCall = true;
            Log::Guard(camera, [&] { all(camera); });
            Log::Guard(camera, own);
            _inCameraCall = false;
        };
        notify(Camera::OnAnyBeginRendering(), camera->onBeginRendering);
        // The base is known by its place, so if it appears again in its own stack it does not
        // clear the colour a second time.
        Log::Guard(camera, [&] { DrawCamera(camera, destination, &camera == &cameras.front(), lists); });
        notify(Camera::OnAnyEndRendering(), camera->onEndRendering);
    }
}

void FrameDrawer::DrawCamera(const Ref<Camera>& camera, const Destination& destination, bool isBase,
                             std::span<const DrawList> lists) {
    const BodyPose pose = ShownPose(*camera->GetTransform());
    const Vector2 size = destination.pixels.Size();
    View view{camera->ProjectionFor(size.x / size.y) * WorldToLocal(pose), pose.position, pose.rotation, size,
              RenderSettings::Current()};
    std::vector<Item> items = Gather(view, camera->cullingMask);
    if (const Ref<Light> sun = AddLights(view); sun && sun->shadows && !items.empty())
        DrawShadowMap(view, camera->cullingMask, sun->GetTransform()->Rotation());

    for (const DrawList& list : lists) {
        // A list tied to a camera is shown by that camera alone, whatever its layer; the others go
        // by the culling mask.
        if (list.onScreen || !(list.camera ? list.camera == camera : camera->cullingMask.Contains(list.layer)))
            continue;
        const float distance = list.anchor ? Vector3::Distance(list.anchor->Position(), view.eye) : 0;
        items.push_back({.list = &list, .sortingOrder = list.sortingOrder, .distance = distance});
    }
    // What is opaque goes from near to far, so that hidden pixels are never shaded.
    std::ranges::stable_sort(items, {}, [](const Item& item) {
        // NaN would break the strict ordering that sorting requires.
        const float distance = std::isnan(item.distance) ? 0 : item.distance;
        // The rest goes by sortingOrder, then from far to near for blending: distances 5 and 9
        // become -5 and -9, so the one at 9 is drawn first.
        return item.IsOpaque() ? std::tuple(0, 0, distance) : std::tuple(1, item.sortingOrder, -distance);
    });

    // Begin clears depth even for a camera that keeps the colour, so earlier cameras do not hide
    // what it draws.
    const bool clears = isBase && camera->clearsBackground;
    // Must precede Begin, because it sets the viewport to the whole screen.
    ClearScreenIfDue(destination.framebuffer);
    Begin(destination.framebuffer, destination.pixels, clears ? std::optional(camera->backgroundColor) : std::nullopt);
    for (const Item& item : items)
        DrawItem(view, item);
}

void FrameDrawer::ClearScreenIfDue(unsigned framebuffer) {
    if (_unclearedScreen && _unclearedScreen->framebuffer == framebuffer) {
        Begin(framebuffer, _unclearedScreen->pixels, Color::Black);
        _unclearedScreen.reset();
    }
}

void FrameDrawer::DrawShadowMap(View& view, LayerMask layers, Quaternion sunRotation) {
    if (!_shadowMap)
        _shadowMap.emplace(shadowMapSize, shadowMapSize, Target::Planes::DepthOnly);
    // Moved by whole texels, so that the edges of shadows do not crawl.
    constexpr float texel = 2 * shadowRadius / shadowMapSize;
    // Worked out in the sun's axes, where the map's texels form a fixed grid. There x and y snap
    // to steps of 40 / 1024 = 0.0390625 metres, so 1.00 becomes 1.015625; z can stay as it is,
    // since it does not shift the grid.
    Vector3 center = sunRotation.Inverse() * (view.eye + view.facing * Vector3::Forward * (shadowRadius * 0.8f));
    center = {std::round(center.x / texel) * texel, std::round(center.y / texel) * texel, center.z};
    const View fromSun{
        Matrix4::Orthographic(-shadowRadius, shadowRadius, -shadowRadius, shadowRadius, -shadowDepth, shadowDepth) *
        WorldToLocal({sunRotation * center, sunRotation})};

    Begin(_shadowMap->framebuffer, {0, 0, shadowMapSize, shadowMapSize}, std::nullopt);
    // Gathered anew from the sun's side, since things outside the camera's view may throw shadows
    // into it.
    for (const Item& item : Gather(fromSun, layers)) {
        if (!item.IsOpaque() || !item.renderer->castShadows)
            continue;
        _shading.Apply(fromSun, {.localToWorld = item.localToWorld,
                                 .blending = Blending::Opaque,
                                 .doubleSided = item.material->doubleSided});
        GeometryOf(item).Draw(item.firstIndex, item.indexCount);
    }
    // One map serves the cameras in turn, so it fits this view only until another camera redraws
    // it.
    view.shadowMap = _shadowMap->depth;
    view.worldToShadow = fromSun.worldToClip;
}

void FrameDrawer::DrawItem(const View& view, const Item& item) {
    if (item.list) {
        _flat.Draw(view, *item.list);
    } else if (item.mesh) {
        _shading.Apply(view, LookOf(item));
        GeometryOf(item).Draw(item.firstIndex, item.indexCount);
    } else {
        _flat.Draw(view, *item.renderer.Cast<ParticleSystem>(), LookOf(item));
    }
}

std::vector<FrameDrawer::Item> FrameDrawer::Gather(const View& view, LayerMask layers) const {
    std::vector<Item> items;
    for (const Ref<Renderer>& renderer : Renderer::AllEnabled()) {
        if (!layers.Contains(renderer->GetGameObject()->Layer()))
            continue;
        Item item{.renderer = renderer, .sortingOrder = renderer->sortingOrder};
        item.distance = Vector3::Distance(renderer->GetTransform()->Position(), view.eye);
        if (const auto particles = renderer.As<ParticleSystem>()) {
            item.material = renderer->SharedMaterial() ? renderer->SharedMaterial() : _plain;
            if (particles->ParticleCount() > 0)
                items.push_back(std::move(item));
            continue;
        }
        // Skinned meshes are neither culled nor given a matrix: bones can carry vertices out of
        // the mesh's bounds, and Skin already puts them in the world.
        if (const auto skinned = renderer.As<SkinnedMeshRenderer>()) {
            item.mesh = skinned->sharedMesh;
        } else if (const auto filter = renderer->GetComponent<MeshFilter>()) {
            item.mesh = filter->SharedMesh();
            item.localToWorld = ShownLocalToWorld(*renderer->GetTransform());
            if (item.mesh && !MaySee(view.worldToClip * item.localToWorld, item.mesh->GetBounds()))
                continue;
        }
        if (item.mesh)
            AddSlots(items, std::move(item));
    }
    return items;
}

// Slot sizes count triangles, hence the factor of 3. Indices beyond the listed sizes go into one
// last slot: with 30 indices and a single size of 4, slot 0 takes 12 from index 0 and slot 1 takes
// 18 from index 12. A slot without a material gets _plain, so IsOpaque and LookOf can read the
// material unchecked.
void FrameDrawer::AddSlots(std::vector<Item>& items, Item item) const {
    const MeshData& data = item.mesh->Data();
    const auto& materials = item.renderer->sharedMaterials;
    for (size_t slot = 0; item.firstIndex < data.triangles.size(); ++slot) {
        item.indexCount = slot < data.slotSizes.size() ? static_cast<size_t>(data.slotSizes[slot]) * 3
                                                       : data.triangles.size() - item.firstIndex;
        item.material = slot < materials.size() && materials[slot] ? materials[slot] : _plain;
        items.push_back(item);
        item.firstIndex += item.indexCount;
    }
}

// Needs an item with a renderer and a material, so not a draw list. A texture name of 0 means
// none; for particles FlatDrawer then puts in its soft dot.
Look FrameDrawer::LookOf(const Item& item) {
    const Material& material = *item.material;
    const Ref<Texture> texture = material.MainTexture();
    const Material::TextureSlot* sticker = material.Sticker();
    return {.localToWorld = item.localToWorld,
            .color = material.color,
            .emission = material.emission,
            .texture = texture ? _copies.NameOf(texture) : 0,
            .tiling = material.tiling,
            .offset = material.offset,
            .sticker = sticker ? _copies.NameOf(sticker->texture) : 0,
            .stickerArea = sticker ? sticker->area : Rect(),
            .blending = material.blending,
            .lit = material.lit,
            .fogged = material.fogged,
            .shadowed = item.renderer->receiveShadows,
            .doubleSided = material.doubleSided};
}

// Skinned meshes share the one _skinned, which is filled anew at each call, so draw the result
// before asking for another.
const Geometry& FrameDrawer::GeometryOf(const Item& item) {
    const auto skinned = item.renderer.As<SkinnedMeshRenderer>();
    if (!skinned)
        return _copies.GeometryOf(item.mesh);
    _skinned.Upload(Skin(*skinned), item.mesh->Triangles());
    return _skinned;
}

} // namespace Zendra::Gl
