/*
 * Actions, routines, tasks and content operations are wrapped as routines here, so that a caller
 * can wait for each of them in the same way.
 */
#include "foundation/convert_utils.h"

namespace Quarnel::ConvertUtils {
namespace {

const auto registered =
    StaticClass("Quarnel.ConvertUtils").Method("ToVector3", &ToVector3).Method("ToVector2", &ToVector2);

} // namespace

Routine ToIEnumerator(Callback<> action) {
    action();
    co_return;
}

Routine ToIEnumerator(Routine started) {
    // An empty routine is skipped, not awaited.
    if (started)
        co_await started;
}

Routine ToIEnumerator(LazySequence<Routine> started) {
    for (const Routine& routine : started) {
        if (routine)
            co_await routine;
    }
}

Routine ToIEnumerator(Task<> operation) {
    // The test for an empty task comes first, so it is never asked whether it has completed.
    while (operation && !operation.IsCompleted())
        co_await NextFrame();
}

Routine ToIEnumerator(AnyContentHandle operation) {
    while (!operation.IsDone())
        co_await NextFrame();
}

} // namespace Quarnel::ConvertUtils
