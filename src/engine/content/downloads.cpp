/*
 * Reads catalogs from the web or the content folder, and brings the remote files they list into a
 * cache. ReadCatalog reads all entries before it registers the first with Content, whose Locate
 * later tells Needs where each key lives. Needs walks from key to key through the JSON documents
 * it can read, and Download hands it each document that arrives, so the list of missing files can
 * grow while it is worked off.
 */
#include "engine/content/downloads.h"

#include "engine/content/content.h"
#include "engine/core/files.h"
#include "engine/core/hooks.h"
#include "engine/core/text.h"
#include "engine/scene/application.h"
#include "engine/web/web_request.h"

#include <deque>

namespace Zendra {
namespace {

constexpr int catalogTimeoutSeconds = 30;
constexpr int fileTimeoutSeconds = 600;
// 1 GiB, the largest size a catalog may state for a file. The stated size is in turn the limit
// given to the request.
constexpr int64_t maxFileBytes = int64_t{1} << 30;
constexpr size_t sha256Digits = 64;

std::filesystem::path CacheFolder() {
    return Application::Options().dataFolder / "cache";
}

/// A cached file is named by its hash and checked at every read; only the drafts of a killed download stay behind.
const StartupHook removeDraftsOfKilledDownloads(StartupPhase::BeforeSplashScreen, [] {
    // With no data folder the path would be plain "cache", relative to the working directory, so
    // nothing is removed then.
    if (!Application::Options().dataFolder.empty())
        Files::RemoveDrafts(CacheFolder());
});

bool IsAddress(std::string_view path) {
    return path.starts_with("http://") || path.starts_with("https://");
}

std::string BodyOf(const Ref<WebRequest>& request, std::string_view url) {
    if (!request->Succeeded())
        throw ContentError(fmt::format("{}: {}", url, request->ErrorText()));
    return request->Body();
}

// Works on single bytes, so "a b.png" becomes "a%20b.png" and a UTF-8 "é" becomes "%C3%A9". The
// slash stays as it is, which keeps folders in the name, and a percent sign is itself escaped.
std::string EscapedForUrl(std::string_view name) {
    std::string escaped;
    for (const unsigned char byte : name) {
        const bool isPlain =
            byte < 0x80 && (std::isalnum(byte) || std::string_view("-._~/").find(byte) != std::string_view::npos);
        escaped += isPlain ? std::string(1, static_cast<char>(byte)) : fmt::format("%{:02X}", byte);
    }
    return escaped;
}

/// A file is cached under its hash, so a catalog can name no place of its own and versions never overwrite each other.
ContentLocation ReadRemoteEntry(ContentReader& reader, const std::string& key, const JsonNode& entry,
                                std::string_view catalogUrl) {
    reader.RequireKeys(entry, {"file", "size", "sha256"});
    const std::filesystem::path cache = CacheFolder();
    const std::string name = reader.Read(entry, "file", std::string());
    const std::filesystem::path confined = Files::Confine(cache, name);
    // Files lie beside their catalog. The query goes first, as a slash in it would mislead rfind:
    // "/packs/catalog.json?from=a/b" gives "/packs/", and the file "a b.png" then
    // "/packs/a%20b.png".
    const std::string_view address = catalogUrl.substr(0, catalogUrl.find_first_of("?#"));
    const ContentLocation::Remote remote{std::string(address.substr(0, address.rfind('/') + 1)) + EscapedForUrl(name),
                                         reader.Read(entry, "size", int64_t{-1}),
                                         Text::ToLower(reader.Read(entry, "sha256", std::string()))};
    // A "size" that is left out reads as -1 and so fails here.
    if (remote.size < 0 || remote.size > maxFileBytes)
        reader.Fail(fmt::format("Expected a \"size\" of 0 to {} bytes.", maxFileBytes));
    if (remote.sha256.size() != sha256Digits ||
        remote.sha256.find_first_not_of("0123456789abcdef") != std::string::npos)
        reader.Fail("Expected a \"sha256\" of 64 hexadecimal digits.");
    // The extension is kept because Scan and the later load choose by it how to treat the file.
    return {key, cache / (remote.sha256 + confined.extension().string()), remote};
}

/// Finds the remote files that some keys need and the device lacks, following {"asset": key} from file to file.
class Needs {
public:
    explicit Needs(const std::vector<std::string>& keys) : _toVisit(keys.begin(), keys.end()) { Visit(); }

    std::deque<ContentLocation> missing;
    /// Of all that were ever found missing.
    int64_t totalBytes = 0;

    // Takes the bytes from memory, since Download has not written the file yet when it calls this.
    void Arrived(const ContentLocation& location, std::string_view bytes) {
        Scan(location, [&] { return std::string(bytes); });
        Visit();
    }

private:
    void Visit() {
        for (; !_toVisit.empty(); _toVisit.pop_front()) {
            const auto location = Content::HasRemoteContent() ? Content::Locate(_toVisit.front()) : std::nullopt;
            // Goes by file, not by key: two keys for one file count once, and documents that refer
            // to each other do not keep the walk going for ever.
            if (!location || !_seen.insert(location->file).second)
                continue;
            if (location->IsOnDevice()) {
                Scan(*location, [&] { return location->Read(); });
            } else {
                // What a missing file refers to is unknown until Arrived scans it.
                missing.push_back(*location);
                // NOLINTNEXTLINE(bugprone-unchecked-optional-access): only remote files are missing
                totalBytes += location->remote->size;
            }
        }
    }

    void Scan(const ContentLocation& location, const std::function<std::string()>& read) {
        JsonNode document;
        try {
            if (location.file.extension() == ".json")
                document = JsonNode::Parse(read());
        } catch (const Error&) {
            // The load that follows says what is wrong with the file.
            return;
        }
        Collect(document);
    }

    // Looks at every depth. An "asset" key also heads a whole document, where its value is an
    // object; only a text is taken as a key, and the object is searched like any other node.
    void Collect(const JsonNode& json) {
        if (!json.IsObject() && !json.IsArray())
            return;
        if (const JsonNode key = json.Find("asset"); key.IsString())
            _toVisit.push_back(key.AsText());
        for (const JsonNode& element : json.Elements())
            Collect(element);
    }

    std::deque<std::string> _toVisit;
    std::set<std::filesystem::path> _seen;
};

} // namespace

Task<Value> ReadCatalog(std::string path) {
    std::filesystem::path file;
    std::string text;
    if (IsAddress(path)) {
        const auto request = WebRequest::Send({.url = path, .timeoutSeconds = catalogTimeoutSeconds});
        co_await request;
        text = BodyOf(request, path);
    } else {
        file = Files::Confine(Application::Options().contentFolder, path);
        text = Files::Read(file);
    }

    ContentReader reader(path);
    JsonNode catalog;
    // The empty step adds nothing to the place, but turns a parse error into a ContentError that
    // names the catalog.
    reader.At("", [&] { catalog = JsonNode::Parse(text); });
    reader.RequireKeys(catalog, {"entries"});
    std::vector<ContentLocation> locations;
    reader.At("entries", [&] {
        reader.ForEachMember(catalog.Find("entries"), [&](const std::string& key, const JsonNode& entry) {
            if (file.empty())
                locations.push_back(ReadRemoteEntry(reader, key, entry, path));
            else
                locations.push_back(
                    {key, Files::Confine(file.parent_path(), reader.Read(entry, TypeOf<std::string>()).ToString())});
        });
    });

    const auto locator = New<ResourceLocator>();
    for (const ContentLocation& location : locations) {
        locator->keys.push_back(location.primaryKey);
        Content::AddLocation(location);
    }
    co_return locator;
}

// Can be less than Download fetches in the end, because files not yet here may refer to more.
int64_t DownloadSize(const std::vector<std::string>& keys) {
    return Needs(keys).totalBytes;
}

Task<> Download(std::vector<std::string> keys, Ref<ContentOperation> operation) {
    Needs needs(keys);
    // Points into `operation`, which the coroutine holds by value, so it stays valid across each
    // wait.
    DownloadStatus& status = operation->download;
    std::vector<std::pair<std::filesystem::path, std::string>> arrived;
    for (; !needs.missing.empty(); needs.missing.pop_front()) {
        const ContentLocation location = needs.missing.front();
        // NOLINTNEXTLINE(bugprone-unchecked-optional-access): only remote files are missing
        const ContentLocation::Remote& remote = *location.remote;
        // Set again for each file, since the last one may have added to it: with files of 10 and
        // 20 bytes the total is 30, and 35 once the first turns out to need another of 5.
        status.totalBytes = needs.totalBytes;
        const int64_t before = status.downloadedBytes;
        const auto request =
            WebRequest::Send({.url = remote.url, .timeoutSeconds = fileTimeoutSeconds, .maxBytes = remote.size});
        while (!request->IsCompleted()) {
            co_await NextFrame();
            status.downloadedBytes = before + request->DownloadedBytes();
        }
        std::string bytes = BodyOf(request, remote.url);
        if (!remote.Matches(bytes))
            throw ContentError(fmt::format("{}: The download does not match the SHA-256 in its catalog.", remote.url));
        needs.Arrived(location, bytes);
        arrived.emplace_back(location.file, std::move(bytes));
    }
    // Reached only when the last file has arrived and matched. Until then the bytes stay in
    // memory, so a failed download leaves the cache as it was.
    for (const auto& [file, bytes] : arrived)
        Files::Replace(file, bytes);
}

} // namespace Zendra
