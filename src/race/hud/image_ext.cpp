/*
 * Loads pictures from web addresses through one shared cache and hands them to an image or a
 * callback.
 */
#include "race/hud/image_ext.h"

#include "ui/widgets/picture_cache.h"

namespace Karvo::Vehicle::Code::ImageExt {
namespace {

Ostwick::UI::PictureCache texturesCache;

const auto registered =
    StaticClass("Karvo.Vehicle.Code.ImageExt").Method("LoadByUrl", &LoadByUrl).Method("LoadPhoto", &LoadPhoto);

} // namespace

void LoadByUrl(const Ref<Image>& image, std::string url, const Ref<Scriptlet>& host) {
    // The callback holds its own reference to the image, because the routine goes on after this
    // call has returned.
    if (!url.empty())
        host->StartCoroutine(
            LoadPhoto(std::move(url), [image](const Ref<Sprite>& picture) { image->sprite = picture; }));
}

Routine LoadPhoto(std::string url, Callback<Ref<Sprite>> callback) {
    return Ostwick::UI::FetchPicture(texturesCache, std::move(url), std::move(callback), true);
}

} // namespace Karvo::Vehicle::Code::ImageExt
