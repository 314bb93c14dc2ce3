#pragma once

#include "engine/render/texture.h"
#include "foundation/prelude.h"

namespace Ostwick::UI::SpriteExt {

void StaticInitialize();

/// The routine, not yet started, that hands `callback` the picture at `url`: from the cache, from a download that is
/// under way, or from one of its own. When its own download fails it only logs that; when another's fails or is
/// abandoned, `callback` gets none.
Routine DownloadSprite(std::string url, Callback<Ref<Sprite>> callback, bool withWriteSpriteToCache);

} // namespace Ostwick::UI::SpriteExt
