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
    if (started)
        co_await started;
}

Routine ToIEnumerator(LazySequence<Routine> started) {
    for (const Routine& routine : started) {
        if (routine)
            co_await routine;
    }
}

} // namespace Quarnel::ConvertUtils
