/*
 * Holds small components that set up or push the rigidbody on their object, and one that switches
 * the object off by quality. Most act once, in Start. The steady forces are the exception: the
 * base class finds the body in Awake and checks it in every physics step, and a subclass only says
 * in Apply how the force is given.
 */
#include "engine/physics/rigidbody.h"
#include "engine/render/quality.h"
#include "foundation/prelude.h"

namespace Karvo::Levels {
namespace {

/// Pushes the body on its object in every step in which that is awake.
class SteadyForce : public Scriptlet {
public:
    Vector3 force;
    ForceMode forceMode = ForceMode::Force;

private:
    static const Registration registered;

    virtual void Apply(Rigidbody& body) const = 0;

    void Awake() final { _body = GetComponent<Rigidbody>(); }

    void FixedUpdate() final {
        // A sleeping body is passed over, so the force does not itself disturb a body that
        // SleepOnStart or Freeze has put to sleep. Without a body the component does nothing.
        if (_body && !_body->IsSleeping())
            Apply(*_body);
    }

    Ref<Rigidbody> _body;
};

const Registration SteadyForce::registered = Class<SteadyForce>()
                                                 .Field("force", &SteadyForce::force)
                                                 .Field("forceMode", &SteadyForce::forceMode)
                                                 .State("_body", &SteadyForce::_body);

// The force is along the world's axes.
class AdditionalForce final : public SteadyForce {
    void Apply(Rigidbody& body) const override { body.AddForce(force, forceMode); }
};

// The force is along the body's own axes, so it turns with the body.
class AdditionalRelativeForce final : public SteadyForce {
    void Apply(Rigidbody& body) const override { body.AddRelativeForce(force, forceMode); }
};

/// As `SleepOnStart`, but it does without a body.
class Freeze final : public Scriptlet {
    void Start() override {
        if (const auto body = GetComponent<Rigidbody>())
            body->Sleep();
    }
};

class SleepOnStart final : public Scriptlet {
    // The body must be there, as it is used unchecked.
    void Start() override { GetComponent<Rigidbody>()->Sleep(); }
};

/// Keeps its body from turning about some of its axes.
class InertiaTensor final : public Scriptlet {
public:
    /// Bits.
    enum class Dimension { None = 0, X = 1, Y = 2, Z = 4 };

    Dimension locks = Dimension::None;

private:
    void Start() override {
        const Ref<Rigidbody> body = GetComponent<Rigidbody>();
        Vector3 inertia = body->InertiaTensor();
        for (int axis = 0; axis < 3; ++axis) {
            // Axis 0, 1 or 2 tests bit 1, 2 or 4. Locks of 5 make X and Z infinite, so that no
            // torque can speed up a turn about them, while Y keeps the value read from the body.
            if (static_cast<int>(locks) & (1 << axis))
                inertia[axis] = Math::Infinity;
        }
        body->SetInertiaTensor(inertia);
    }
};

class MaxAngularVelocity final : public Scriptlet {
public:
    /// In radians a second.
    float maxAngularVelocity = 7;

private:
    void Start() override { GetComponent<Rigidbody>()->SetMaxAngularVelocity(maxAngularVelocity); }
};

/// Deactivates its object unless the quality's level-of-detail bias is above its own.
class MinimumLod final : public Scriptlet {
public:
    float minimumLodBias = 0;

private:
    // The comparison is strict and made only once: with a minimum of 1, a bias of 1 deactivates
    // the object and 1.5 keeps it. A later change of quality is not followed here.
    void Start() override { GetGameObject()->SetActive(Quality::LodBias() > minimumLodBias); }
};

using Dimension = InertiaTensor::Dimension;

// The two force classes list no fields here, because SteadyForce registers those they share.
const Registration registeredSettings[] = {
    Class<AdditionalForce>("Karvo.Levels.AdditionalForce"),
    Class<AdditionalRelativeForce>("Karvo.Levels.AdditionalRelativeForce"),
    Class<Freeze>("Karvo.Levels.Freeze"),
    Class<SleepOnStart>("Karvo.Levels.SleepOnStart"),
    Enum<Dimension>("Karvo.Levels.InertiaTensor.Dimension",
                    {{"None", Dimension::None}, {"X", Dimension::X}, {"Y", Dimension::Y}, {"Z", Dimension::Z}}),
    Class<InertiaTensor>("Karvo.Levels.InertiaTensor").Field("locks", &InertiaTensor::locks),
    Class<MaxAngularVelocity>("Karvo.Levels.MaxAngularVelocity")
        .Field("maxAngularVelocity", &MaxAngularVelocity::maxAngularVelocity),
    Class<MinimumLod>("Karvo.Levels.MinimumLod").Field("minimumLodBias", &MinimumLod::minimumLodBias),
};

} // namespace
} // namespace Karvo::Levels
