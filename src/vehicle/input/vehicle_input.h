#pragma once

#include "foundation/prelude.h"

namespace Karvo::Vehicle {

/// One tick of input: the sum over the sources of a tag, not clamped. Its updater reuses it for every tick.
class VehicleInputData final : public Object {
public:
    float backwardThrotlle = 0;
    float brake = 0;
    float forwardThrottle = 0;
    bool jump = false;
    /// Negative to the left.
    float tilt = 0;

    void Clear() { *this = {}; }
    /// Clamps the tilt to [-1, 1] and the rest to [0, 1].
    void Normalize();
};

class IVehicleInputSource {
public:
    virtual ~IVehicleInputSource() = default;

    /// Read at every use, so it may change while the source is registered.
    virtual const std::string& SourceTag() const = 0;
    /// Adds its input to what the record holds.
    virtual void UpdateInput(const Ref<VehicleInputData>& inputData) = 0;
};

class IVehicleInputListener {
public:
    virtual ~IVehicleInputListener() = default;

    /// The record may be kept: it always holds the latest tick.
    virtual void ApplyVehicleInput(const Ref<VehicleInputData>& inputData) = 0;
};

/// The registry of input sources.
namespace VehicleInput {

void Initialize();
/// A source that is added twice counts twice.
void AddInputSource(const Ref<IVehicleInputSource>& source);
/// Removes all its entries.
void RemoveInputSource(const Ref<IVehicleInputSource>& source);
/// Asks the sources with that tag, in the order of adding.
void UpdateInput(const Ref<VehicleInputData>& inputData, std::string_view tag);

} // namespace VehicleInput
} // namespace Karvo::Vehicle
