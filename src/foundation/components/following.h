#pragma once

#include "foundation/components/degree.h"

#include <unordered_map>

namespace Quarnel::Following {

/// Marks a part that follows the source's part of the same name.
class DegreeFilter final : public Scriptlet {
public:
    Degree::Axis axes = Degree::Axis::None;
};

/// Makes the marked parts below it copy the local poses of another hierarchy, late in every frame.
class Following final : public Scriptlet {
public:
    /// Pairs the parts that are active now. Of two source parts with one name the later counts.
    void Init();
    void SetSource(Ref<Transform> transform);

    Ref<Transform> source;
    /// Follows `source` itself, whatever its name.
    Ref<DegreeFilter> root;

private:
    static const Registration registered;

    void Awake() override { Init(); }
    void LateUpdate() override;

    /// Each marked part with the source part that it follows.
    std::unordered_map<Ref<DegreeFilter>, Ref<Transform>> _filters;
};

} // namespace Quarnel::Following
