#include "ui/widgets/picture_cache.h"

#include "engine/web/web_request.h"

namespace Ostwick::UI {
namespace {

bool IsInFlight(PictureCache& cache, const std::string& url) {
    const auto entry = cache->find(url);
    return entry != cache->end() && !entry->second.IsAssigned();
}

/// Marks a download for as long as its routine lives, in whatever way that ends.
class InFlightMarker {
public:
    InFlightMarker(PictureCache& cache, std::string url) : _cache(cache), _url(std::move(url)) {
        _cache->emplace(_url, nullptr);
    }
    InFlightMarker(const InFlightMarker&) = delete;
    InFlightMarker& operator=(const InFlightMarker&) = delete;
    ~InFlightMarker() {
        if (_cache.Exists() && IsInFlight(_cache, _url))
            _cache->erase(_url);
    }

private:
    PictureCache& _cache;
    std::string _url;
};

/// Absent, with the reason logged, when the reply is no picture.
Ref<Sprite> ReadSprite(const WebRequest& request) {
    if (!request.Succeeded()) {
        Log::Info(request.ErrorText());
        return nullptr;
    }
    try {
        return Texture::Decode(request.Body())->WholeSprite();
    } catch (const Error& error) {
        Log::Info(error.what());
        return nullptr;
    }
}

} // namespace

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the caches are statics, kept for the process
Routine FetchPicture(PictureCache& cache, std::string url, Callback<Ref<Sprite>> callback, bool keep) {
    if (cache->contains(url)) {
        while (IsInFlight(cache, url))
            co_await NextFrame();
        callback(cache->contains(url) ? cache->at(url) : nullptr);
        co_return;
    }

    std::optional<InFlightMarker> marker;
    if (keep)
        marker.emplace(cache, url);
    const Ref<WebRequest> request = WebRequest::Get(url);
    co_await request;
    if (const Ref<Sprite> sprite = ReadSprite(*request)) {
        if (keep)
            (*cache)[url] = sprite;
        callback(sprite);
    }
}

} // namespace Ostwick::UI
