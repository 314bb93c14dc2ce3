/*
 * Spawns a box prop from JSON for the tests of track objects, starts it, and supplies balls to
 * send at it. Gravity is zeroed for the whole fixture, so a ball does not fall on its way to the
 * prop.
 */
#pragma once

#include "engine/physics/physics.h"
#include "foundation/prelude.h"
#include "support/engine_test.h"

#include <fmt/format.h>

namespace Karvo::Levels {

/// Sets weightless balls on the objects of a track scene.
class LevelTest : public Testing::EngineTest {
protected:
    LevelTest() {
        Physics::SetGravity({});
        AddContent("Sound", R"({"asset": {"type": "Ostwick.ApplicationCore.AudioAsset", "_minDelayForNextPlay": 99}})");
        AddContent("Puff", R"({"template": {"name": "Puff",
            "components": [{"type": "Zendra.ParticleSystem", "duration": 0.2, "burst": 3, "lifetime": 0.2}]}})");
    }

    /// A started object "Prop" at the origin: a box 4 wide, and then these components.
    Ref<GameObject> Prop(std::string_view components, std::string_view children = "") {
        // The doubled braces come out of the formatter as single ones. The children fill the first
        // slot, and the components the second, after the box.
        const auto prop = Spawn(fmt::format(R"({{"name": "Prop", "children": [{}],
            "components": [{{"type": "Zendra.BoxCollider", "size": [4, 4, 4]}}, {}]}})",
                                            children, components));
        // Start runs here, so a test can use the prop at once without stepping a frame first.
        ComponentCalls::Run(ComponentCalls::Start);
        return prop;
    }

    static Ref<Rigidbody> Ball(Vector3 position, Vector3 velocity = {}) {
        const auto ball = GameObject::Create("Ball");
        ball->GetTransform()->SetPosition(position);
        ball->AddComponent<SphereCollider>();
        const auto body = ball->AddComponent<Rigidbody>();
        body->SetVelocity(velocity);
        return body;
    }

    static std::ptrdiff_t CountNamed(const std::string& name) {
        return std::ranges::count(SceneManager::FindComponents<Transform>(), name, &Transform::Name);
    }
};

} // namespace Karvo::Levels
