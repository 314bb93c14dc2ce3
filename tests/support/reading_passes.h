#pragma once

#include "engine/zendra.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zendra::Testing {

/// The node "node" of this type, with each input read through a "Test.Pass" named as the port, so that the log shows
/// the order of the reads. Each pair is a port and what its pass is given (nothing: none).
///
/// "Test.Pass" (value; value) gives its input as it is, and logs "read " and what it gave each time it is read.
std::string ReadingThroughPasses(std::string_view type, const std::vector<std::pair<std::string, std::string>>& inputs);

/// How "Test.Pass" shows what it gave, until the engine shuts down. Otherwise none is "none", and anything else its
/// text.
void DescribePassesWith(std::function<std::string(const Value&)> describe);

} // namespace Zendra::Testing
