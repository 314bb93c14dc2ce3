/*
 * Lays a 200 m strip of triangles, drives a motorized bike of jointed bodies along it and records
 * how far it came, how much the rear wheel bumped and how far the hinges drifted. The ride is
 * repeated after a reboot and must end in exactly the same poses. A second test uses the same
 * strip, stretched in height, for rays, overlap spheres and fast falling shapes.
 */
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"
#include "support/engine_test.h"

namespace Zendra {
namespace {

// Must equal the radius of both wheels in the scene below, since on flat ground a wheel's centre
// rides at this height.
constexpr float wheelRadius = 0.35f;

// The quarter turn about Y points the bike's own Z axis along the track's X. The rear wheel hangs
// on Arm, which is hinged to the bike against a spring, and the front wheel on Fork, which slides
// on one. The rear motor is configured here but runs only once the ride switches it on.
constexpr std::string_view bikeScene = R"([{"name": "Bike", "position": [5, 0, 0], "rotation": [0, 90, 0],
  "components": [
    {"type": "Zendra.Rigidbody", "mass": 16, "fixedInertiaTensor": [2, 1, 1],
     "constraints": ["FreezePositionZ", "FreezeRotationY", "FreezeRotationZ"]},
    {"type": "Zendra.BoxCollider", "center": [0, 0.4, 0], "size": [0.24, 0.24, 0.6]}],
  "children": [
    {"name": "Rider", "position": [0, 1.2, 0], "components": [
      {"type": "Zendra.Rigidbody", "mass": 12}, {"type": "Zendra.SphereCollider", "radius": 0.25},
      {"type": "Zendra.ConfigurableJoint", "connectedBody": {"object": "Bike"}, "yMotion": 0.3, "zMotion": 0.3,
       "yDrive": [2000, 150], "zDrive": [2000, 150], "angularXMotion": 29, "angularDrive": [500, 30]}]},
    {"name": "Arm", "position": [0, 0.45, -0.15], "components": [
      {"type": "Zendra.Rigidbody", "mass": 3},
      {"type": "Zendra.HingeJoint", "connectedBody": {"object": "Bike"}, "spring": [1200, 60], "limits": 20}]},
    {"name": "Fork", "position": [0, 0.75, 0.55], "rotation": [-20.6, 0, 0], "components": [
      {"type": "Zendra.Rigidbody", "mass": 3},
      {"type": "Zendra.ConfigurableJoint", "connectedBody": {"object": "Bike"}, "yMotion": 0.18,
       "yDrive": [4000, 200]}]},
    {"name": "Rear", "position": [0, 0.35, -0.7], "components": [
      {"type": "Zendra.Rigidbody", "mass": 3, "maxAngularVelocity": 100},
      {"type": "Zendra.SphereCollider", "radius": 0.35, "material": {"friction": 1.2}},
      {"type": "Zendra.HingeJoint", "connectedBody": {"object": "Bike/Arm"}, "motor": [2100, 60, true]}]},
    {"name": "Front", "position": [0, 0.35, 0.7], "components": [
      {"type": "Zendra.Rigidbody", "mass": 3, "maxAngularVelocity": 100},
      {"type": "Zendra.SphereCollider", "radius": 0.35, "material": {"friction": 0.5}},
      {"type": "Zendra.HingeJoint", "connectedBody": {"object": "Bike/Fork"}}]}]}])";

/// Flat for 60 m, then a hill, a drop and a run-out.
float TrackHeight(float x) {
    // The hill is half a cosine wave: 0 at 60, 0.75 at 75 and 1.5 just before 90, where the ground
    // drops at once to 0.5.
    return x < 60 ? 0 : x < 90 ? 0.75f * (1 - std::cos((x - 60) * Math::Pi / 30)) : 0.5f;
}

class MeshTrackTest : public Testing::EngineTest {
protected:
    struct Ride {
        float distance = 0;
        float worstBump = 0;
        float worstDrift = 0;
        std::vector<BodyPose> finish;
    };

    static Ref<GameObject> LayTrack() {
        MeshData data;
        for (int row = 0; row <= 400; ++row) {
            const float x = static_cast<float>(row) / 2;
            data.vertices.insert(data.vertices.end(), {{x, TrackHeight(x), -3}, {x, TrackHeight(x), 3}});
            // Row n owns vertices 2n and 2n + 1, and the first row has none before it to join. Row
            // 1 adds (0, 1, 2) and (2, 1, 3). Both are wound the same way, so their normals agree;
            // swapping two indices would turn one face over.
            if (const int at = 2 * row; row > 0)
                data.triangles.insert(data.triangles.end(), {at - 2, at - 1, at, at, at - 1, at + 1});
        }
        const auto track = GameObject::Create("Track");
        const auto collider = track->AddComponent<MeshCollider>();
        collider->SetSharedMesh(New<Mesh>(std::move(data)));
        collider->material = New<PhysicsMaterial>();
        collider->material->friction = 1;
        return track;
    }

    Ride RideTrack() {
        LayTrack();
        const auto bike = LoadScene(bikeScene)->RootObjects().front();
        for (int crate = 0; crate < 4; ++crate) {
            Spawn(R"({"components": [{"type": "Zendra.Rigidbody", "mass": 0.5},
                                     {"type": "Zendra.BoxCollider", "size": [0.5, 0.5, 0.5]}]})")
                ->GetTransform()
                ->SetPosition({130, 0.75f + static_cast<float>(crate) / 2, 0.3f});
        }
        // Lets the suspension settle before the motor pulls, so that the start does not disturb
        // the measurements.
        StepSeconds(0.5f);
        const auto rear = bike->GetTransform()->Find("Rear");
        rear->GetComponent<HingeJoint>()->SetUseMotor(true);

        Ride ride;
        for (int frame = 0; frame < 900 && rear->Position().x < 140; ++frame) {
            Step();
            // This stretch is flat and ends before the hill, so any departure from the wheel
            // radius comes from the seams between triangles, one row every half metre.
            if (rear->Position().x > 25 && rear->Position().x < 58)
                ride.worstBump = std::max(ride.worstBump, std::abs(rear->Position().y - wheelRadius));
            for (const auto& hinge : bike->GetComponentsInChildren<HingeJoint>()) {
                // The anchor on the connected body and the hinge's own position should be one
                // point in the world, so their distance shows how far the joint has been pulled
                // apart.
                const Vector3 anchor = hinge->ConnectedBody()->GetTransform()->TransformPoint(hinge->ConnectedAnchor());
                ride.worstDrift =
                    std::max(ride.worstDrift, Vector3::Distance(anchor, hinge->GetTransform()->Position()));
            }
        }
        ride.distance = bike->GetTransform()->Position().x;
        // Takes in the crates as well as the bike's parts, so the repeat also covers the collision
        // with the stack.
        for (const auto& body : SceneManager::FindComponents<Rigidbody>())
            ride.finish.push_back({body->Position(), body->Rotation()});
        return ride;
    }
};

TEST_F(MeshTrackTest, ABikeCrossesSeamsSmoothlyHoldsTogetherAndRepeatsExactly) {
    const Ride ride = RideTrack();
    EXPECT_GT(ride.distance, 140);
    EXPECT_LT(ride.worstBump, 0.001f);
    EXPECT_LT(ride.worstDrift, 0.005f);
    Reboot();
    // Compared without tolerance: a difference in the last bit, or in the order of the bodies,
    // fails.
    EXPECT_TRUE(RideTrack().finish == ride.finish);
}

TEST_F(MeshTrackTest, AMeshStopsRaysAndEveryShape) {
    LayTrack()->GetTransform()->SetLocalScale({1, 2, 1});
    // Doubling the height puts the run-out at 1 instead of 0.5, so a hit at 1 shows that the scale
    // reaches the collider.
    const auto hit = Physics::Raycast({{150.2f, 10'000, 1}, Vector3::Down});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-3f);
    // From a height of 1.5, a radius of 0.4 reaches down to 1.1 and misses the surface at 1, while
    // 0.6 reaches 0.9 and touches it.
    EXPECT_EQ(Physics::OverlapSphere({150, 1.5f, 0}, 0.4f).size(), 0U);
    EXPECT_EQ(Physics::OverlapSphere({150, 1.5f, 0}, 0.6f).size(), 1U);

    // Each fragment completes the type name left open in the scene text. All three shapes are half
    // a unit high from centre to underside, so one resting height serves them all.
    for (const std::string collider : {R"(BoxCollider")", R"(CapsuleCollider", "direction": "Z")",
                                       R"(MeshCollider"}, {"type": "Zendra.MeshFilter", "mesh": "Cube")"}) {
        const auto object = Spawn(R"({"position": [20, 3, 0], "components": [
            {"type": "Zendra.Rigidbody", "velocity": [0, -60, 0]}, {"type": "Zendra.)" +
                                  collider + "}]}");
        StepSeconds(2);
        EXPECT_NEAR(object->GetTransform()->Position().y, 0.5f, 0.02f) << collider;
        // Clears the track at once, so the next shape does not land on this one.
        DestroyImmediate(object);
    }
}

} // namespace
} // namespace Zendra
