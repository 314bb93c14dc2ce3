#pragma once

#include "engine/scene/component.h"

namespace Zendra {

enum class LightKind { Directional, Point };

/// A directional light shines along its forward axis; a point light fades to nothing at its range.
class Light final : public Component {
public:
    /// In order of enabling. Not to be walked across a callback.
    static const std::vector<Ref<Light>>& AllEnabled();

    LightKind kind = LightKind::Directional;
    Color color = Color::White;
    float intensity = 1;
    float range = 10;
    /// Only the first directional light can cast them.
    bool shadows = false;

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Zendra
