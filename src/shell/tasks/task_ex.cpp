#include "shell/tasks/task_ex.h"

namespace Quarnel::TaskEx {
namespace {

// The typed forms are templates over the task's result.
const auto registered =
    StaticClass("Quarnel.TaskEx")
        .Method("Catch", &Catch)
        .Method("CatchR", &CatchR<void>)
        .Method("AsIEnumerator", +[](Task<> task) -> Routine { return AsIEnumerator(std::move(task)); });

} // namespace
} // namespace Quarnel::TaskEx
