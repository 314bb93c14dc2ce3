#pragma once

#include "engine/camera/camera.h"
#include "engine/render/gl/flat_drawer.h"
#include "engine/render/renderer.h"

namespace Zendra::Gl {

/// Draws the scenes as they stand: each camera with its stack, and then what is on the screen.
class FrameDrawer {
public:
    /// The framebuffer has the size of the screen.
    void Draw(unsigned framebuffer);
    /// Draws its cameras first, unless it is asked in the middle of a frame.
    std::vector<Color32> Read(const Ref<RenderTexture>& texture);

private:
    struct Destination {
        unsigned framebuffer;
        Rect pixels;
    };

    /// One material slot of a mesh, a particle system or a draw list.
    struct Item {
        Ref<Renderer> renderer;
        Ref<Material> material;
        Ref<Mesh> mesh;
        Matrix4 localToWorld;
        size_t firstIndex = 0;
        size_t indexCount = 0;
        const DrawList* list = nullptr;
        int sortingOrder = 0;
        float distance = 0;

        bool IsOpaque() const { return mesh && material->blending == Blending::Opaque; }
    };

    void DrawStack(const Ref<Camera>& base, unsigned screen, std::span<const DrawList> lists);
    void DrawCamera(const Ref<Camera>& camera, const Destination& destination, bool isBase,
                    std::span<const DrawList> lists);
    /// Clears the whole screen to black, once a frame, when the first thing is drawn on it.
    void ClearScreenIfDue(unsigned framebuffer);
    void DrawShadowMap(View& view, LayerMask layers, Quaternion sunRotation);
    void DrawItem(const View& view, const Item& item);
    /// What the view may see of the renderers on those layers.
    std::vector<Item> Gather(const View& view, LayerMask layers) const;
    void AddSlots(std::vector<Item>& items, Item item) const;
    Look LookOf(const Item& item);
    const Geometry& GeometryOf(const Item& item);

    Shading _shading;
    AssetCopies _copies;
    FlatDrawer _flat{_shading, _copies};
    Geometry _skinned;
    /// Until it is cleared. A clear of its own, followed by a shadow map, would be a pass of the driver's for it
    /// alone; made with the first camera's, it costs nothing.
    std::optional<Destination> _unclearedScreen;
    std::optional<Target> _shadowMap;
    Ref<Material> _plain = New<Material>();
    bool _inCameraCall = false;
};

} // namespace Zendra::Gl
