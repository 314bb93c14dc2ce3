#pragma once

#include "foundation/prelude.h"

namespace Karvo::UI {

/// Gives its canvas a sorting order, and a distance from the camera that agrees with it: higher is nearer.
class SetZLikeOrderLayer final : public Scriptlet {
public:
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    float ConvertLayerToZ(int layer) const;

private:
    static const Registration registered;

    void Awake() override { SetLayer(_layer); }

    int _layer = 0;
    /// The distance of layer 0.
    float _maxZ = 0.11f;
};

/// A canvas inside a view that moves under the UI root when it starts.
class UniqueCanvas final : public Scriptlet {
    void Start() override;
};

} // namespace Karvo::UI
