#pragma once

#include "engine/camera/virtual_camera.h"

namespace Zendra {

enum class BlendStyle { Cut, EaseInOut, Linear };

struct CameraBlend {
    BlendStyle style = BlendStyle::EaseInOut;
    float seconds = 1;
};

/// The blend between two virtual cameras, named by their objects. An empty name stands for any.
struct CustomCameraBlend {
    std::string from;
    std::string to;
    CameraBlend blend;
};

/// Moves the camera on its object as the foremost virtual camera moves, and blends when another comes to the fore.
/// While there is none the camera stays where it is, and the next one is cut to.
class CameraBrain final : public Component {
public:
    /// Raised each time a brain has had its turn. Subscriptions last for one boot.
    static Callback<>& OnAnyUpdated();

    const Ref<VirtualCamera>& LiveCamera() const { return _live; }
    bool IsBlending() const { return _blend.style != BlendStyle::Cut && _blendedSeconds < _blend.seconds; }

    /// The engine calls it in every frame, after the late calls.
    void Drive();

    CameraBlend defaultBlend;
    /// The first that fits is taken in place of the default.
    std::vector<CustomCameraBlend> customBlends;

private:
    static const Registration registered;

    void OnEnable() override;
    void OnDisable() override;
    void SwitchTo(const Ref<VirtualCamera>& next);

    Ref<VirtualCamera> _live;
    CameraState _shown;
    /// Goes on moving during the blend. Absent when a blend was interrupted: the next leaves from a still `_from`.
    Ref<VirtualCamera> _outgoing;
    CameraState _from;
    CameraBlend _blend = {BlendStyle::Cut};
    float _blendedSeconds = 0;
};

} // namespace Zendra
