/*
 * Turns a message into text for the log, without its secret members. The two functions call each
 * other, so a JSON string that holds JSON text is unwrapped first and then filtered like any other
 * node.
 */
#include "net/common/redaction.h"

namespace Karvo::Net {
namespace {

constexpr std::string_view TokenKey = "token";

bool IsSecret(std::string_view key) {
    // The first test is exact, the second finds its text anywhere in the key: "tokenCount" is
    // shown, "myAccessTokenId" is not.
    return key == TokenKey || Text::ContainsIgnoreCase(key, "accessToken");
}

} // namespace

std::string Redact(const JsonNode& data, int indent) {
    if (data.IsAbsent())
        return {};
    if (data.IsString())
        return JsonNode(RedactText(data.AsText())).ToString();
    if (!data.IsObject())
        return data.ToString(indent);

    // Fills a new object, because the caller goes on to use `data` after logging it.
    const JsonNode shown = JsonNode::NewObject();
    for (const auto& [key, value] : data.Members()) {
        if (!IsSecret(key))
            shown.Set(key, value);
    }
    return shown.ToString(indent);
}

std::string RedactText(std::string_view text, int indent) {
    try {
        return Redact(JsonNode::Parse(text), indent);
    } catch (const FormatError&) {
        return Text::ContainsIgnoreCase(text, TokenKey) ? fmt::format("({} bytes that are not JSON)", text.size())
                                                        : std::string(text);
    }
}

} // namespace Karvo::Net
