/*
 * Rebuilds a row of step markers from scratch on each update, choosing one of three prefabs by the
 * step's place relative to the current one.
 */
#include "foundation/prelude.h"
#include "foundation/scene/transform_utils.h"

namespace Quarnel::UI {
namespace {

/// A row of steps: those passed, perhaps the next one, and those still to come.
class UISteppedProgress final : public Scriptlet {
public:
    // With count 5, current 2 and the next step available, steps 0 and 1 are passed, 2 is next,
    // and 3 and 4 are future; if it is not available, 2 is future too. A current at or above count
    // marks the whole row passed, and a count of 0 leaves it empty.
    void UpdateView(int count, int current, bool nextStepAvailable) {
        TransformUtils::DestroyChildren(_container);
        for (int step = 0; step < count; ++step) {
            const bool isNext = step == current && nextStepAvailable;
            Instantiate(step < current ? _passedStepPrefab : isNext ? _nextStepPrefab : _futureStepPrefab, _container);
        }
    }

private:
    static const Registration registered;

    Ref<GameObject> _passedStepPrefab;
    Ref<GameObject> _nextStepPrefab;
    Ref<GameObject> _futureStepPrefab;
    Ref<Transform> _container;
};

const Registration UISteppedProgress::registered =
    Class<UISteppedProgress>("Quarnel.UI.UISteppedProgress")
        .Field("_passedStepPrefab", &UISteppedProgress::_passedStepPrefab)
        .Field("_nextStepPrefab", &UISteppedProgress::_nextStepPrefab)
        .Field("_futureStepPrefab", &UISteppedProgress::_futureStepPrefab)
        .Field("_container", &UISteppedProgress::_container)
        .Method("UpdateView", &UISteppedProgress::UpdateView);

} // namespace
} // namespace Quarnel::UI
