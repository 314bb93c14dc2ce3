#include "race/hud/image_ext.h"

#include "engine/web/web_request.h"

#include <map>

namespace Karvo::Vehicle::Code::ImageExt {
namespace {

/// The entry of an address that is being downloaded is empty.
PerBoot<std::map<std::string, Ref<Sprite>>> texturesCache;

const auto registered = StaticClass("Karvo.Vehicle.Code.ImageExt").Method("LoadByUrl", &LoadByUrl);

bool IsDownloading(const std::string& url) {
    const auto entry = texturesCache->find(url);
    return entry != texturesCache->end() && !entry->second.IsAssigned();
}

/// Holds an address's empty entry, and takes it back however the download ends without a picture.
class Reservation {
public:
    explicit Reservation(std::string url) : _url(std::move(url)) { texturesCache->try_emplace(_url); }
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;
    ~Reservation() {
        if (texturesCache.Exists() && IsDownloading(_url))
            texturesCache->erase(_url);
    }

private:
    std::string _url;
};

/// Logs why there is none.
Ref<Sprite> PictureOf(const WebRequest& request) {
    if (!request.Succeeded()) {
        Log::Info(request.ErrorText());
        return nullptr;
    }
    try {
        const Ref<Texture> texture = Texture::Decode(request.Body());
        return Sprite::Create(texture, {Vector2(), texture->Size()});
    } catch (const Error& error) {
        Log::Info(error.what());
        return nullptr;
    }
}

} // namespace

void LoadByUrl(const Ref<Image>& image, std::string url, const Ref<Scriptlet>& host) {
    if (!url.empty())
        host->StartCoroutine(
            LoadPhoto(std::move(url), [image](const Ref<Sprite>& picture) { image->sprite = picture; }));
}

Routine LoadPhoto(std::string url, Callback<Ref<Sprite>> callback) {
    if (texturesCache->contains(url)) {
        while (IsDownloading(url))
            co_await NextFrame();
        const Ref<Sprite> picture = texturesCache->contains(url) ? texturesCache->at(url) : nullptr;
        callback(picture);
        co_return;
    }

    const Reservation reservation(url);
    const Ref<WebRequest> request = WebRequest::Get(url);
    co_await request;
    if (const Ref<Sprite> picture = PictureOf(*request)) {
        (*texturesCache)[url] = picture;
        callback(picture);
    }
}

} // namespace Karvo::Vehicle::Code::ImageExt
