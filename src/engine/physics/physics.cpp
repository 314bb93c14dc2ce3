/*
 * Gives game code and scripts a static way into the physics world, and sets that world up at boot.
 * The functions of Physics hold no state and pass each call on to PhysicsWorld::Instance(). The
 * startup hook loads the settings asset, if the catalog has one, and its Apply() goes through the
 * same functions as any other caller.
 */
#include "engine/physics/physics.h"

#include "engine/content/library.h"
#include "engine/core/hooks.h"
#include "engine/physics/physics_world.h"

namespace Zendra {
namespace {

/// No layer of the one set collides with any of the other.
struct LayerSeparation {
    LayerMask layers;
    LayerMask from;
};

/// Applied at boot when the catalog lists one under `Key`.
class PhysicsSettings final : public Asset {
public:
    static constexpr std::string_view Key = "PhysicsSettings";

    // Overwrites gravity, but only ever switches layer pairs off. Applying other settings later
    // does not bring back a pair that an earlier call separated.
    void Apply() const {
        Physics::SetGravity(gravity);
        for (const LayerSeparation& separation : separations) {
            for (int first = 0; first < LayerMask::LayerCount; ++first) {
                for (int second = 0; second < LayerMask::LayerCount; ++second) {
                    // With `layers` {3} and `from` {5, 6} this separates 3 from 5 and 3 from 6,
                    // while 5 and 6 still collide. A layer that is in both masks no longer
                    // collides with itself.
                    if (separation.layers.Contains(first) && separation.from.Contains(second))
                        Physics::SetLayersCollide(first, second, false);
                }
            }
        }
    }

    // Apply() sets this even if the asset leaves it alone, so the default then replaces whatever
    // gravity was set before.
    Vector3 gravity = Physics::DefaultGravity;
    std::vector<LayerSeparation> separations;
};

const StartupHook loadSettings(StartupPhase::BeforeSplashScreen, [] {
    // Without the asset nothing is applied, and the world keeps the gravity and layers that it
    // starts with.
    if (Content::HasKey(PhysicsSettings::Key))
        Content::LoadNow(PhysicsSettings::Key).Cast<PhysicsSettings>()->Apply();
});

// Raycast is bound through a lambda, so that scripts pass an origin, a direction and a plain
// integer mask instead of a Ray and a LayerMask. The plus sign makes the lambda an ordinary
// function pointer.
const Registration registrations[] = {
    Class<LayerSeparation>("Zendra.LayerSeparation")
        .Field("layers", &LayerSeparation::layers)
        .Field("from", &LayerSeparation::from),
    Class<PhysicsSettings>("Zendra.PhysicsSettings")
        .Field("gravity", &PhysicsSettings::gravity)
        .Field("separations", &PhysicsSettings::separations)
        .Method("Apply", &PhysicsSettings::Apply),
    Class<RaycastHit>("Zendra.RaycastHit")
        .Field("collider", &RaycastHit::collider)
        .Field("point", &RaycastHit::point)
        .Field("normal", &RaycastHit::normal)
        .Field("distance", &RaycastHit::distance),
    StaticClass("Zendra.Physics")
        .Property("gravity", &Physics::Gravity, &Physics::SetGravity)
        .Method("LayersCollide", &Physics::LayersCollide)
        .Method("SetLayersCollide", &Physics::SetLayersCollide)
        .Method(
            "Raycast", +[](Vector3 origin, Vector3 direction, float maxDistance,
                           int layers) { return Physics::Raycast({origin, direction}, maxDistance, layers); })
        .Method("OverlapSphere", &Physics::OverlapSphere),
};

} // namespace

Vector3 Physics::Gravity() {
    return PhysicsWorld::Instance().Gravity();
}

void Physics::SetGravity(Vector3 gravity) {
    PhysicsWorld::Instance().SetGravity(gravity);
}

bool Physics::LayersCollide(int first, int second) {
    return PhysicsWorld::Instance().LayersCollide(first, second);
}

void Physics::SetLayersCollide(int first, int second, bool collide) {
    PhysicsWorld::Instance().SetLayersCollide(first, second, collide);
}

// Empty when the ray hits nothing, so test the result before reading it.
std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layers) {
    return PhysicsWorld::Instance().Raycast(ray, maxDistance, layers);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vector3 center, float radius, LayerMask layers) {
    return PhysicsWorld::Instance().OverlapSphere(center, radius, layers);
}

} // namespace Zendra
