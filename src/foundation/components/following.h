#pragma once

#include "foundation/components/degree.h"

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
    void Awake() override { Init(); }
    void LateUpdate() override;
    void ReleaseReferences() override { _filters.clear(); }

    std::vector<std::pair<Ref<DegreeFilter>, Ref<Transform>>> _filters;
};

} // namespace Quarnel::Following
