#include "ui/widgets/sprite_ext.h"

#include "engine/web/web_request.h"

#include <unordered_map>

namespace Ostwick::UI::SpriteExt {
namespace {

/// An absent sprite marks a download that is under way.
PerBoot<std::unordered_map<std::string, Ref<Sprite>>> texturesCache;

const StartupHook initialize(StartupPhase::BeforeSplashScreen, &StaticInitialize);
const auto registered = StaticClass("Ostwick.UI.SpriteExt").Method("DownloadSprite", &DownloadSprite);

bool IsInFlight(const std::string& url) {
    const auto entry = texturesCache->find(url);
    return entry != texturesCache->end() && !entry->second.IsAssigned();
}

/// Marks a download for as long as its routine lives, in whatever way that ends.
class InFlightMarker {
public:
    explicit InFlightMarker(std::string url) : _url(std::move(url)) { texturesCache->emplace(_url, nullptr); }
    InFlightMarker(const InFlightMarker&) = delete;
    InFlightMarker& operator=(const InFlightMarker&) = delete;
    ~InFlightMarker() {
        if (texturesCache.Exists() && IsInFlight(_url))
            texturesCache->erase(_url);
    }

private:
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

void StaticInitialize() {
    texturesCache->clear();
}

Routine DownloadSprite(std::string url, Callback<Ref<Sprite>> callback, bool withWriteSpriteToCache) {
    if (texturesCache->contains(url)) {
        while (IsInFlight(url))
            co_await NextFrame();
        callback(texturesCache->contains(url) ? texturesCache->at(url) : nullptr);
        co_return;
    }

    std::optional<InFlightMarker> marker;
    if (withWriteSpriteToCache)
        marker.emplace(url);
    const Ref<WebRequest> request = WebRequest::Get(url);
    co_await request;
    if (const Ref<Sprite> sprite = ReadSprite(*request)) {
        if (withWriteSpriteToCache)
            (*texturesCache)[url] = sprite;
        callback(sprite);
    }
}

} // namespace Ostwick::UI::SpriteExt
