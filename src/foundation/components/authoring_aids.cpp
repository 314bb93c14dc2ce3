#include "foundation/components/list_game_objects.h"

namespace Quarnel::Utils {
namespace {

// The mirrors only keep settings for editing, and remove themselves when the game runs.

struct PointMirror final : Scriptlet {
    void Start() override { Destroy(this); }

    Ref<Transform> source;
};

struct SuperPointMirror final : Scriptlet {
    void Start() override { Destroy(this); }

    Ref<Transform> source;
    Vector3 vectorPosition = {1, 1, -1};
    Vector3 vectorRotation = {1, 1, -1};
    bool mirrorRotationByAngleLoop360 = false;
};

const Registration registered[] = {
    Class<ListGameObjects>("Quarnel.Utils.ListGameObjects").Field("items", &ListGameObjects::items),
    Class<PointMirror>("Quarnel.Utils.PointMirror").Field("source", &PointMirror::source),
    Class<SuperPointMirror>("Quarnel.Utils.SuperPointMirror")
        .Field("source", &SuperPointMirror::source)
        .Field("vectorPosition", &SuperPointMirror::vectorPosition)
        .Field("vectorRotation", &SuperPointMirror::vectorRotation)
        .Field("mirrorRotationByAngleLoop360", &SuperPointMirror::mirrorRotationByAngleLoop360),
};

} // namespace
} // namespace Quarnel::Utils
