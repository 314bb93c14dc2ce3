/*
 * Holds one picture cache, which DownloadSprite hands to FetchPicture for its lookups and which a
 * startup hook empties before the splash screen.
 */
#include "ui/widgets/sprite_ext.h"

#include "ui/widgets/picture_cache.h"

namespace Ostwick::UI::SpriteExt {
namespace {

// Declared ahead of the hook, since objects in one source file are constructed in order.
PictureCache _texturesCache;

const StartupHook initialize(StartupPhase::BeforeSplashScreen, &StaticInitialize);
const auto registered = StaticClass("Ostwick.UI.SpriteExt")
                            .Method("StaticInitialize", &StaticInitialize)
                            .Method("DownloadSprite", &DownloadSprite);

} // namespace

void StaticInitialize() {
    _texturesCache->clear();
}

Routine DownloadSprite(std::string url, Callback<Ref<Sprite>> callback, bool withWriteSpriteToCache) {
    return FetchPicture(_texturesCache, std::move(url), std::move(callback), withWriteSpriteToCache);
}

} // namespace Ostwick::UI::SpriteExt
