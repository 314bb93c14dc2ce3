/*
 * Builds the JSON text of a node whose inputs each come through a pass node, and defines that pass
 * node, which logs each value as it hands it on. The description of a value comes from
 * `describePassed` if a test has set it, else from a default.
 */
#include "support/reading_passes.h"

#include <fmt/format.h>

namespace Zendra::Testing {
namespace {

PerBoot<std::function<std::string(const Value&)>> describePassed;

std::string Describe(const Value& value) {
    if (const auto& describe = *describePassed)
        return describe(value);
    return value.IsNone() ? "none" : value.ToString();
}

class PassNode final : public Unit {
    void Definition() override {
        auto value = ValueInput<Value>("value", Value());
        ValueOutput("value", [=](Flow& flow) {
            const Value given = flow.Get(value);
            Log::Info("read " + Describe(given));
            return given;
        });
    }
};

const Registration registered[] = {Node<PassNode>("Test.Pass")};

} // namespace

std::string ReadingThroughPasses(std::string_view type,
                                 const std::vector<std::pair<std::string, std::string>>& inputs) {
    std::vector<std::string> links;
    std::vector<std::string> passes;
    for (const auto& [port, given] : inputs) {
        // Port "a" given "3" yields the link "a.value" and a pass "a" whose "value" is 3. The
        // given text goes in as raw JSON, so a string needs its own quotes.
        links.push_back(fmt::format(R"("{}": {{"from": "{}.value"}})", port, port));
        passes.push_back(fmt::format(R"("{}": {{"type": "Test.Pass", "inputs": {{{}}}}})", port,
                                     given.empty() ? "" : R"("value": )" + given));
    }
    // The result has no outer braces; the caller puts it inside a "nodes" object.
    return fmt::format(R"("node": {{"type": "{}", "inputs": {{{}}}}}, {})", type, Text::Join(links, ", "),
                       Text::Join(passes, ", "));
}

void DescribePassesWith(std::function<std::string(const Value&)> describe) {
    *describePassed = std::move(describe);
}

} // namespace Zendra::Testing
