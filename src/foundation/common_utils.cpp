#include "foundation/common_utils.h"

namespace Quarnel::CommonUtils {
namespace {

// The rest is templates over the arguments and values.
const auto registered = StaticClass("Quarnel.CommonUtils")
                            .Property("safeAndSlow", &safeAndSlow)
                            .Method("SafeInvoke", static_cast<bool (*)(const Callback<>&)>(&SafeInvoke))
                            .Method(
                                "SafeMethod", +[](const Callback<>& callback) { SafeMethod(callback); })
                            .Method("SafeMethod", &SafeMethod);

} // namespace
} // namespace Quarnel::CommonUtils
