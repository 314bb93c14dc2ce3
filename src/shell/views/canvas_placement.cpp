/*
 * Turns a layer number into a camera distance and gives both to the canvas, so that sorting and
 * depth agree. The stored layer is applied on `Awake` and again at each `SetLayer`; a separate
 * component moves its canvas under the UI root.
 */
#include "shell/views/canvas_placement.h"

#include "shell/cameras/plane_distance_rect_transform_component.h"
#include "shell/windows/ui_manager.h"

namespace Karvo::UI {
namespace {

constexpr float TopLayer = 32767;
constexpr float TopLayerDistance = 0.01f;

const auto registeredCanvas = Class<UniqueCanvas>("Karvo.UI.UniqueCanvas");

} // namespace

const Registration SetZLikeOrderLayer::registered =
    Class<SetZLikeOrderLayer>("Karvo.UI.SetZLikeOrderLayer")
        .Field("_layer", &SetZLikeOrderLayer::_layer)
        .Field("_maxZ", &SetZLikeOrderLayer::_maxZ)
        .Property("Layer", &SetZLikeOrderLayer::Layer, &SetZLikeOrderLayer::SetLayer)
        .Method("ConvertLayerToZ", &SetZLikeOrderLayer::ConvertLayerToZ);

void SetZLikeOrderLayer::SetLayer(int layer) {
    _layer = layer;
    const float distance = ConvertLayerToZ(layer);
    if (const auto plane = GetComponent<Packages::Quarnel::UI::PlaneDistanceRectTransformComponent>()) {
        plane->SetDistance(distance);
        plane->Execute();
    }
    if (const auto canvas = GetComponent<Canvas>()) {
        canvas->planeDistance = distance;
        canvas->sortingOrder = layer;
    }
}

// Falls in a straight line from `_maxZ` at layer 0 to 0.01 at layer 32767. With `_maxZ` at 0.11,
// layer 16384 gives about 0.1 * 0.5 + 0.01 = 0.06.
float SetZLikeOrderLayer::ConvertLayerToZ(int layer) const {
    return (_maxZ - TopLayerDistance) * ((TopLayer - static_cast<float>(layer)) / TopLayer) + TopLayerDistance;
}

void UniqueCanvas::Start() {
    // Without a UI manager the canvas stays under its present parent.
    if (const auto root = Quarnel::UIManager::Instance())
        GetTransform()->SetParent(root->GetTransform(), false);
}

} // namespace Karvo::UI
