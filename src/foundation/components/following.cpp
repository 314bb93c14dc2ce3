/*
 * Marked parts are paired with source parts of the same name once, and the flagged pose components
 * are then copied across those pairs in each late update. Init builds the map and LateUpdate only
 * reads it, so a part that is added or renamed later has no effect until Init runs again, directly
 * or through SetSource.
 */
#include "foundation/components/following.h"

#include "foundation/collections/array_utils.h"

namespace Quarnel::Following {
namespace {

const auto registered = Class<DegreeFilter>("Quarnel.Following.DegreeFilter").Field("axes", &DegreeFilter::axes);

} // namespace

const Registration Following::registered = Class<Following>("Quarnel.Following.Following")
                                               .Field("source", &Following::source)
                                               .Field("root", &Following::root)
                                               .State("_filters", &Following::_filters)
                                               .Method("Init", &Following::Init)
                                               .Method("SetSource", &Following::SetSource);

void Following::Init() {
    _filters.clear();
    if (!source)
        return;
    const auto parts = ArrayUtils::ToUniqueDictionary(source->GetComponentsInChildren<Transform>(), &Transform::Name);
    for (const Ref<DegreeFilter>& filter : GetComponentsInChildren<DegreeFilter>()) {
        // A marked part without a namesake in the source gets no entry, and its pose is left
        // alone.
        if (const Ref<Transform> part = ArrayUtils::GetValue(parts, filter->Name()))
            _filters.insert_or_assign(filter, part);
    }
    // Comes after the matching by name, so that it replaces a pair that `root` may have got there.
    if (root)
        _filters.insert_or_assign(root, source);
}

void Following::SetSource(Ref<Transform> transform) {
    source = std::move(transform);
    Init();
}

void Following::LateUpdate() {
    for (const auto& [filter, part] : _filters) {
        if (filter && part)
            Degree::Copy(filter->axes, part, filter->GetTransform());
    }
}

} // namespace Quarnel::Following
