/*
 * Reads a request's body as text and the path out of its URL. BodyText asks DeclaredCharset for
 * the character set named in the content type and has ICU convert from it, or returns the bytes as
 * they are when there is none.
 */
#include "engine/core/reflection.h"
#include "engine/core/text.h"
#include "engine/web/http_listener.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

namespace Zendra {
namespace {

/// Null when the content type names no character set that we know.
const char* DeclaredCharset(std::string_view contentType) {
    constexpr std::string_view prefix = "charset=";
    for (const std::string& piece : Text::Split(Text::ToLower(contentType), ';')) {
        if (const std::string parameter = Text::Trim(piece); parameter.starts_with(prefix)) {
            // Through the table of aliases: the library would look for any other name among the files.
            UErrorCode status = U_ZERO_ERROR;
            // Quotes are removed, so that a quoted name finds the same entry as a bare one.
            return ucnv_getAlias(Text::Replace(parameter.substr(prefix.size()), "\"", "").c_str(), 0, &status);
        }
    }
    return nullptr;
}

const Registration registered[] = {
    Class<HttpListenerRequest>("Zendra.HttpListenerRequest")
        .State("method", &HttpListenerRequest::method)
        .State("url", &HttpListenerRequest::url),
    Class<HttpListenerContext>("Zendra.HttpListenerContext").Property("request", &HttpListenerContext::Request),
};

} // namespace

std::string HttpListenerRequest::BodyText() const {
    const char* charset = DeclaredCharset(contentType);
    if (!charset)
        return body;
    std::string text;
    return icu::UnicodeString(body.data(), static_cast<int32_t>(body.size()), charset).toUTF8String(text);
}

std::string UrlPath(std::string_view url) {
    constexpr std::string_view schemeEnd = "://";
    // Cut off first, so that a slash in the query is not taken for the path: host?next=/a gives a
    // single slash.
    url = url.substr(0, url.find_first_of("?#"));
    if (url.starts_with('/'))
        return std::string(url);
    const size_t scheme = url.find(schemeEnd);
    // The search starts behind the scheme, whose own slashes would otherwise be found first.
    const size_t path = url.find('/', scheme == std::string_view::npos ? 0 : scheme + schemeEnd.size());
    return std::string(path == std::string_view::npos ? "/" : url.substr(path));
}

} // namespace Zendra
