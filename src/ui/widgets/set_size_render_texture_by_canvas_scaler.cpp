#include "engine/camera/camera.h"
#include "engine/input/screen.h"
#include "engine/ui/image.h"
#include "foundation/prelude.h"
#include "shell/cameras/active_camera.h"

namespace Karvo::UI {
namespace {

using Packages::Quarnel::UI::ActiveCameraUI;

/// Shows a camera in a raw image, through a texture as large as its own rectangle is on the screen when it starts.
class SetSizeRenderTextureByCanvasScaler final : public Scriptlet {
public:
    /// Without a raw image or an active UI camera it makes none.
    void CreateRenderTexture() {
        if (!_rawImage)
            return;
        _rawImage->color = Color::White;
        if (!ActiveCameraUI::GetActiveCamera())
            return;
        const Rect pixels = GetScreenCoordinates(RectTransform::Of(*this));
        _renderTexture = New<RenderTexture>(WholePixels(pixels.width), WholePixels(pixels.height));
        _renderTexture->filterMode = FilterMode::Point;
        _camera->targetTexture = _renderTexture;
        _rawImage->texture = _renderTexture;
    }

    Rect GetScreenCoordinates(const Ref<RectTransform>& rectTransform) const {
        const Ref<Camera> camera = ActiveCameraUI::GetActiveCamera()->camera();
        const auto corners = rectTransform->WorldCorners();
        return Rect::FromMinMax(Vector2(camera->WorldToScreenPoint(corners[0])),
                                Vector2(camera->WorldToScreenPoint(corners[2])));
    }

    Resolution GetCurrentResolution() const { return Screen::CurrentResolution(); }

private:
    static const Registration registered;

    /// Truncates, but not for the rounding error of the way through the camera.
    static int WholePixels(float length) {
        constexpr float tolerancePixels = 0.01f;
        return Math::ToInt32(length + tolerancePixels);
    }

    void Start() override { CreateRenderTexture(); }

    Ref<Camera> _camera;
    Ref<RawImage> _rawImage;
    Ref<RenderTexture> _renderTexture;
};

using Sizer = SetSizeRenderTextureByCanvasScaler;

const Registration Sizer::registered = Class<Sizer>("Karvo.UI.SetSizeRenderTextureByCanvasScaler")
                                           .Field("_camera", &Sizer::_camera)
                                           .Field("_rawImage", &Sizer::_rawImage)
                                           .State("_renderTexture", &Sizer::_renderTexture)
                                           .Method("CreateRenderTexture", &Sizer::CreateRenderTexture)
                                           .Method("GetScreenCoordinates", &Sizer::GetScreenCoordinates)
                                           .Method("GetCurrentResolution", &Sizer::GetCurrentResolution);

} // namespace
} // namespace Karvo::UI
